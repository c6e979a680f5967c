// timed/teacher_panels.h — a teacher's own question bank on the panel quizzes' panels.
//
// The panel scenes are made from the shipped bank. When the content folder holds its own
// ExcelData/QuestionBank.csv, a quiz's first frame refills its panels from that bank before
// the first draw: the topics are those of the scene's own panels (in the order the panels
// take them), the teacher's rows of those topics are dealt onto the panels one topic after
// another in bank order, and each filled panel gets the question, the four choices, the right
// choice bound to what the scene's right choice called (the quiz's ToQ) and the three others
// to what its wrong choices called (data.Bad and WrongChoice.Mark), and its PanelKey. The
// question and the choices shrink to fit their boxes. The quiz then draws only from the filled
// panels (its N becomes their count + 1).
//
// A teacher's bank that cannot be read, or holds no question of the quiz's topics, fills
// nothing: the player is told on screen and the quiz does not start.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "host/refs.h"

namespace timed {

// Nothing when the shipped bank is in use; otherwise the number of panels filled (0: none, the
// player has been told).
std::optional<int> refill_from_teacher_bank(std::span<host::ObjectRef> panels);

}  // namespace timed
