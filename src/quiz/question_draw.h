// quiz/question_draw.h — the question draw shared by the six table-driven controllers.
//
// Each controller class keeps its own static draw state (count, previous number, current
// number) and its own bound (a question total in V). The first draw of a visit is one plain
// uniform draw from 1 to the bound; every later draw counts itself, draws again while the
// number equals the previous one, logs "第<count>個不重複的隨機數：<number>" and becomes the
// current question.
//
// A bound below 2 cannot give a number other than the previous one: the draw then gives 1
// rather than loop forever. With a bound of 0 (a table without rows) the caller's next step
// meets no row with that number and stops under the failure rules.
#pragma once

namespace quiz {

struct DrawState {
    int& count;     // f_numCount
    int& previous;  // f_getRangeNum...
    int& current;   // f_QuestionNumber
};

void first_draw(DrawState state, int bound);
void next_draw(DrawState state, int bound);

}  // namespace quiz
