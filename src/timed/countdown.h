// timed/countdown.h — the per-question countdown of a timed stage, and the time-up closer.
//
// CountDownTime shows the seconds left in AnsTime, ticking once a second of scaled time. At 0
// it shows the time-up panel MorvANE, charges a miss to HPPointScript and moves to the next
// question; ToQ (bound to a control) ends a question as answered right. After the twentieth
// question it loads "S4_StageClear". Answer handlers elsewhere restart the countdown with
// TimeInt = SecCountDown + 1 (RestTimeInt). Each question draws a slot not drawn before in
// this visit; when every slot is marked the marks are cleared and the draw goes on.
//
// The player's timer setting (flow/player_settings.h) applies here, for every stage with a
// countdown: the scene's SecCountDown is the standard length, lengthened when the countdown
// starts and at every tick; with the timer off the countdown never ticks down and AnsTime
// shows 不限時 (and AnsUnit, the "秒" beside it, and AnsCaption, the 倒數 before it, are hidden,
// so that the timer does not read 「倒數不限時」). Scoring is the same in every mode.
//
// The label shows the new question's seconds from the frame a restart or a time-out sets
// TimeInt to SecCountDown + 1 (the tick after it shows the same number): without that it kept
// the last question's final second until the next tick.
//
// TimeUP closes the time-up panel TimeToClose frames after it was shown (it counts every
// frame in which it is active, whatever the time scale). A stage that does more as the panel
// closes (the two-line entry stage's TimeUp_01 draws the next question) makes its closer from
// TimeUP and overrides on_close().
#pragma once

#include <vector>

#include "flow/health.h"
#include "host/refs.h"
#include "host/ui.h"

namespace host {
template <class C>
class ClassBuilder;  // host/registry.h, which the registering .cpp includes
}

class CountDownTime : public host::Component {
public:
    host::ComponentRef<HPPoint> HPPointScript;
    int RanNum = 0;
    int N = 30;
    static inline std::vector<bool> LastR;
    int t = 0;
    int TimeInt = 0;
    int SecCountDown = 20;
    host::ComponentRef<host::TextLabel> AnsTime;
    host::ObjectRef MorvANE;
    host::ObjectRef AnsUnit;  // optional
    host::ObjectRef AnsCaption;  // optional

    void created() override;
    void first_frame() override;
    void every_frame() override;
    void ToQ();
    void timer();
    void RestTimeInt();

private:
    void draw_next_slot();
    void show_fresh_seconds();
    // True when the timer is off (the label then says so).
    bool follow_timer_setting();
    int standard_seconds_ = -1;
};

class TimeUP : public host::Component {
public:
    int time_int = 0;
    int TimeToClose = 60;
    host::ObjectRef Morvane;

    void every_frame() override;

protected:
    // What a stage does as its panel closes, before the panel hides (nothing here).
    virtual void on_close() {}
};

// The fields of every time-up closer, for a registration (the class may be TimeUP or one made
// from it).
template <class C>
void describe_time_up(host::ClassBuilder<C>& c) {
    c.field("time_int", &C::time_int).field("TimeToClose", &C::TimeToClose).field("Morvane", &C::Morvane);
}
