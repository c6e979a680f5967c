// entry/entry_result_view.h — what the next-question window and the fourth line show.
//
// EntryResultView (two-line stage) and EntryResultView_002_01 (four-line stage) sit on the
// next-question window. When the scorer opens the window they fill it in: "答對了！" or
// "答錯了！" in the right or wrong colour, and the correct entry in textbook form (debit lines
// first, "借：科目 金額", then the credit lines indented, "貸：科目 金額"), each line in the
// wrong colour when the player put that line's account anywhere but its place, and beside each
// line in words what the player did with it (Marks, never the colour alone): ✓ 正確, × 借貸方向錯了
// (its own row, the other side) or × 這個科目放到別的分錄行了 (a cell of another row). They read the
// verdicts the judges worked out in that same frame and the row of the current question,
// which changes only when the window closes.
//
// FollowActive keeps an object's activity equal to another's every frame. The fourth line's
// item must stay active (its judge runs while the line is hidden), so its visible face follows
// AnswerField_04 instead of living inside it.
#pragma once

#include <string>
#include <vector>

#include "entry/entry_scoring.h"
#include "flow/palette.h"
#include "host/component.h"
#include "host/geometry.h"
#include "host/refs.h"
#include "host/ui.h"

namespace entry {

// One line of the correct entry as the window shows it, "借：現金　$500,000".
std::string answer_line_text(const std::string& status, const std::string& account, const std::string& amount);

// Where the player put a line's account, in words: verdict 1 is its cell; 2 is the other side
// of its row, or a cell of another row.
std::string placement_words(int verdict, bool in_own_row);

template <class Scorer, class Controller>
class ResultView : public host::Component {
public:
    host::ComponentRef<Scorer> ScorerScript;
    host::ComponentRef<Controller> ControllerScript;
    host::ComponentRef<host::TextLabel> Verdict;
    host::ComponentRef<host::TextLabel> Hint;
    std::vector<host::ComponentRef<host::TextLabel>> AnswerLines;
    std::vector<host::ComponentRef<host::TextLabel>> Marks;  // beside each answer line
    host::Colour TextColour = palette::kBodyText;
    host::Colour RightColour = palette::kRight;
    host::Colour WrongColour = palette::kWrong;

    void enabled() override;

private:
    void show_verdict(bool right);
    void show_answer();
    void record_answer() const;
};

}  // namespace entry

class EntryResultView : public entry::ResultView<ScoringJudgment, QuestionDataController> {};
class EntryResultView_002_01
    : public entry::ResultView<ScoringJudgment_002_01, QuestionDataController_002_01> {};

class FollowActive : public host::Component {
public:
    host::ObjectRef Source;
    host::ObjectRef Target;

    void every_frame() override;
};
