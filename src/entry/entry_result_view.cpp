#include "entry/entry_result_view.h"

#include "entry/entry_question.h"
#include "host/object.h"
#include "host/registry.h"
#include "learn/learning.h"
#include "learn/reasons.h"

namespace entry {

std::string answer_line_text(const std::string& status, const std::string& account, const std::string& amount) {
    // A credit line is indented under the debits, as a journal writes it.
    const std::string side = status == "J" ? "借：" : "　　貸：";
    return side + account + "　" + amount;
}

std::string placement_words(int verdict, bool in_own_row) {
    if (verdict == 1) return "✓ 正確";
    return in_own_row ? "× 借貸方向錯了" : "× 這個科目放到別的分錄行了";
}

namespace {
// True when the line's item lies in a cell of its own row (or at home).
template <class Scorer>
bool in_own_row(const Scorer& scorer, int line) {
    const auto m = Scorer::Lines::lines()[static_cast<std::size_t>(line)];
    const host::Object* cell = (scorer.*m.item)->parent();
    return cell == &*(scorer.*m.debit) || cell == &*(scorer.*m.credit) || cell == &*(scorer.*m.home);
}
}  // namespace

template <class Scorer, class Controller>
void ResultView<Scorer, Controller>::enabled() {
    show_verdict(ScorerScript->all_lines_right());
    show_answer();
    record_answer();
}

template <class Scorer, class Controller>
void ResultView<Scorer, Controller>::record_answer() const {
    using Stage = typename Controller::Stage;
    const Scorer& scorer = *ScorerScript;
    const auto& row = row_numbered<Stage>(ControllerScript->rows, Controller::f_QuestionNumber);
    std::string given;
    std::vector<std::string> reasons;
    for (int line = 0; line < Stage::kLines; ++line) {
        const std::string& account = item_of<Stage>(row, line);
        const int verdict = scorer.verdict(line);
        if (account == kNoAccount || verdict == 0) continue;
        const auto members = Scorer::lines()[static_cast<std::size_t>(line)];
        const host::Object* cell = (scorer.*members.item)->parent();
        const bool own_row = cell == &*(scorer.*members.debit) || cell == &*(scorer.*members.credit);
        // A chip in another line's cell is judged by where it lies: its side is that cell's.
        const bool debit = own_row ? (status_of<Stage>(row, line) == "J") == (verdict == 1)
                                   : cell && cell->tag().rfind("J", 0) == 0;
        if (!given.empty()) given += "；";
        given += (debit ? "借：" : "貸：") + account;
        if (verdict == 2)
            reasons.push_back(own_row ? learn::entry_line_reason(account, debit) : account + "：這個科目放到別的分錄行了");
    }
    learn::answered(entry_question<Stage>(row), given, learn::outcome_of(scorer.all_lines_right()), std::move(reasons));
}

template <class Scorer, class Controller>
void ResultView<Scorer, Controller>::show_verdict(bool right) {
    Verdict->text = right ? "答對了！" : "答錯了！";
    Verdict->colour = right ? RightColour : WrongColour;
    Hint->text = right ? "每一個科目都放對了，繼續加油！" : "正確的分錄如下，右邊是你每一行的放法：";
}

template <class Scorer, class Controller>
void ResultView<Scorer, Controller>::show_answer() {
    using Stage = typename Controller::Stage;
    const Scorer& scorer = *ScorerScript;
    const auto& row = row_numbered<Stage>(ControllerScript->rows, Controller::f_QuestionNumber);
    std::size_t shown = 0;
    // Debit lines first, then credit lines, each in the order of the table.
    for (const char* side : {"J", "D"}) {
        for (int line = 0; line < Stage::kLines; ++line) {
            const std::string& account = item_of<Stage>(row, line);
            if (account == kNoAccount || status_of<Stage>(row, line) != side || shown >= AnswerLines.size()) continue;
            const int verdict = scorer.verdict(line);
            if (shown < Marks.size()) {
                host::TextLabel& mark = *Marks[shown];
                mark.text = placement_words(verdict, in_own_row(scorer, line));
                mark.colour = verdict == 1 ? RightColour : WrongColour;
            }
            host::TextLabel& label = *AnswerLines[shown++];
            label.text = answer_line_text(side, account, amount_of<Stage>(row, line));
            label.colour = verdict == 1 ? TextColour : WrongColour;
        }
    }
    for (; shown < AnswerLines.size(); ++shown) {
        AnswerLines[shown]->text.clear();
        if (shown < Marks.size()) Marks[shown]->text.clear();
    }
}

// The member templates are defined in this source file, so both pairings used by the header's
// classes are instantiated here.
template class ResultView<ScoringJudgment, QuestionDataController>;
template class ResultView<ScoringJudgment_002_01, QuestionDataController_002_01>;

template <class C>
void describe_view(host::ClassBuilder<C>& c) {
    c.field("ScorerScript", member_of<C>(&C::ScorerScript));
    c.field("ControllerScript", member_of<C>(&C::ControllerScript));
    c.field("Verdict", member_of<C>(&C::Verdict)).field("Hint", member_of<C>(&C::Hint));
    c.field("AnswerLines", member_of<C>(&C::AnswerLines)).field("Marks", member_of<C>(&C::Marks));
    c.field("TextColour", member_of<C>(&C::TextColour));
    c.field("RightColour", member_of<C>(&C::RightColour)).field("WrongColour", member_of<C>(&C::WrongColour));
}

namespace {
const host::Registration<EntryResultView> kView("EntryResultView", [](auto& c) { describe_view(c); });
const host::Registration<EntryResultView_002_01> kView002("EntryResultView_002_01", [](auto& c) { describe_view(c); });
}  // namespace

}  // namespace entry

void FollowActive::every_frame() { Target->set_active(Source->active_self()); }

namespace {
// After the controllers (default slot), so the face follows the field in the same frame.
const host::Registration<FollowActive> kFollowActive("FollowActive", [](auto& c) {
    c.field("Source", &FollowActive::Source).field("Target", &FollowActive::Target);
    c.slot(2);
});
}  // namespace
