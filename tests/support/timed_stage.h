// tests/support/timed_stage.h — a small timed stage for tests of the spine and the control.
//
// A health meter with its four pictures, a countdown with its label and time-up panel (closed by
// TimeUP), and a button "Canvas/Right answer" bound to the countdown's ToQ.
#pragma once

namespace test {

inline const char* kTimedStage = R"({"objects": [{"name": "Canvas", "position": [640, 360], "size": [1280, 720], "children": [
  {"name": "HP", "components": [{"class": "HPPoint", "H1": "Canvas/HP/H1", "H2": "Canvas/HP/H2", "H3": "Canvas/HP/H3", "H4": "Canvas/HP/H4"}],
   "children": [{"name": "H1", "active": false}, {"name": "H2", "active": false}, {"name": "H3", "active": false}, {"name": "H4"}]},
  {"name": "Label", "components": [{"class": "TextLabel"}]},
  {"name": "Quiz", "components": [{"class": "CountDownTime", "HPPointScript": "Canvas/HP", "AnsTime": "Canvas/Label", "MorvANE": "Canvas/TimeUp"}]},
  {"name": "Right answer", "position": [640, 600], "size": [200, 80],
   "components": [{"class": "Image"}, {"class": "Button", "calls": [{"path": "Canvas/Quiz", "class": "CountDownTime", "routine": "ToQ"}]}]},
  {"name": "TimeUp", "active": false, "components": [{"class": "TimeUP", "Morvane": "Canvas/TimeUp"}]}
]}]})";

}  // namespace test
