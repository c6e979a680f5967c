// entry/line_judge.h — the line judges: is the item of one entry line in the right cell?
//
// A judge sits on a line item (a DragItem) and every frame looks at the cell that holds it,
// which is the item's parent: the home cell is tagged "Unanswered", the debit and credit cells
// of line N "J_0N" and "D_0N". BingoIsTrue is 0 while the item is at home, 1 in the cell whose
// tag is the row's status letter joined to the line's suffix, 2 in any other cell. The fourth
// line of a four-line entry without a fourth account ("無") counts as right while at home.
//
// The verdict is worked out afresh every frame from the current question number of the
// stage's controller (a static field; the judge holds no reference to the controller). Judges
// run in an earlier execution slot than the scorers, so a scorer always reads verdicts of the
// current frame. Failures: an item without a parent stops at once (nothing changes); a number
// with no row stops after ParentCell is updated.
#pragma once

#include <string>

#include "entry/question_controller.h"
#include "host/component.h"
#include "host/refs.h"

namespace entry {

// What the scorers read from any judge.
class LineVerdict : public host::Component {
public:
    int BingoIsTrue = 0;
};

// Runs before the default slot, where the scorers' slot comes after it.
inline constexpr int kJudgeSlot = -1;

template <class Controller, int Line>
class LineJudge : public LineVerdict {
public:
    using Stage = typename Controller::Stage;

    typename Stage::Rows rows;  // the scene field named Project_001Data / Stage3_Level2Data
    std::string BorrowTag = "J";
    std::string LoanTag = "D";
    std::string StatusJOrD;
    host::ObjectRef ParentCell;

    void first_frame() override;
    void every_frame() override;

private:
    int verdict_at_home() const;
};

}  // namespace entry

class RightOrWrongFor01 : public entry::LineJudge<QuestionDataController, 0> {};
class RightOrWrongFor02 : public entry::LineJudge<QuestionDataController, 1> {};
class RightOrWrongFor_002_01 : public entry::LineJudge<QuestionDataController_002_01, 0> {};
class RightOrWrongFor_002_02 : public entry::LineJudge<QuestionDataController_002_01, 1> {};
class RightOrWrongFor_002_03 : public entry::LineJudge<QuestionDataController_002_01, 2> {};
class RightOrWrongFor_002_04 : public entry::LineJudge<QuestionDataController_002_01, 3> {};
