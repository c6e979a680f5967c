/*
 * Each frame a judge turns the place of one dragged item into a verdict in BingoIsTrue. The table
 * rows are fetched once on the first frame; after that the current question number picks the row,
 * and the row's status plus the line suffix gives the expected cell tag. The home cell is handled
 * apart, since only the last line of a four-line entry can be right there. Field names and
 * registrations for the six judge classes follow.
 */
#include "entry/line_judge.h"

#include "host/object.h"
#include "host/registry.h"

namespace entry {

namespace {
host::Object& parent_of(const host::Object& item) {
    if (host::Object* parent = item.parent()) return *parent;
    throw host::Failure(host::FailureKind::MissingObject, "the cell (parent) of " + item.path());
}
}  // namespace

template <class Controller, int Line>
void LineJudge<Controller, Line>::first_frame() {
    // The pool must be filled before pool_rows() reads its table.
    QuestionDataPool::f_InitPool();
    rows = Stage::pool_rows();
}

template <class Controller, int Line>
void LineJudge<Controller, Line>::every_frame() {
    static const std::string suffix = line_suffix(Line);
    ParentCell = host::ObjectRef::to(parent_of(object()));
    const auto& row = row_numbered<Stage>(rows, Controller::f_QuestionNumber);
    StatusJOrD = status_of<Stage>(row, Line) + suffix;
    const std::string& cell_tag = ParentCell->tag();
    if (cell_tag != kHomeTag) {
        BingoIsTrue = cell_tag == StatusJOrD ? 1 : 2;
        return;
    }
    BingoIsTrue = verdict_at_home();
}

template <class Controller, int Line>
int LineJudge<Controller, Line>::verdict_at_home() const {
    if constexpr (Stage::kLastLineMayBeEmpty && Line == Stage::kLines - 1) {
        const auto& row = row_numbered<Stage>(rows, Controller::f_QuestionNumber);
        return item_of<Stage>(row, Line) == kNoAccount ? 1 : 0;
    } else {
        return 0;
    }
}

template <class C>
void describe_judge(host::ClassBuilder<C>& c) {
    c.field(C::Stage::kRowsField, member_of<C>(&C::rows));
    c.field("BingoIsTrue", member_of<C>(&C::BingoIsTrue));
    c.field("BorrowTag", member_of<C>(&C::BorrowTag));
    c.field("LoanTag", member_of<C>(&C::LoanTag));
    c.field("StatusJOrD", member_of<C>(&C::StatusJOrD));
    c.field("ParentCell", member_of<C>(&C::ParentCell));
    c.slot(kJudgeSlot);
}

namespace {
const host::Registration<RightOrWrongFor01> k01("RightOrWrongFor01", [](auto& c) { describe_judge(c); });
const host::Registration<RightOrWrongFor02> k02("RightOrWrongFor02", [](auto& c) { describe_judge(c); });
const host::Registration<RightOrWrongFor_002_01> k002_01("RightOrWrongFor_002_01", [](auto& c) { describe_judge(c); });
const host::Registration<RightOrWrongFor_002_02> k002_02("RightOrWrongFor_002_02", [](auto& c) { describe_judge(c); });
const host::Registration<RightOrWrongFor_002_03> k002_03("RightOrWrongFor_002_03", [](auto& c) { describe_judge(c); });
const host::Registration<RightOrWrongFor_002_04> k002_04("RightOrWrongFor_002_04", [](auto& c) { describe_judge(c); });
}  // namespace

// The member bodies live in this source file, so a judge for another controller or line needs its
// own instantiation here.
template class LineJudge<QuestionDataController, 0>;
template class LineJudge<QuestionDataController, 1>;
template class LineJudge<QuestionDataController_002_01, 0>;
template class LineJudge<QuestionDataController_002_01, 1>;
template class LineJudge<QuestionDataController_002_01, 2>;
template class LineJudge<QuestionDataController_002_01, 3>;

}  // namespace entry
