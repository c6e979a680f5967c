/*
 * Runs the stage where the player builds a journal entry from account chips and typed amounts.
 * first_frame() loads the chart and the entries, and show_next_entry() lays out one of them. Each
 * frame, follow_chips() turns a chip's new place into the chosen amount box, which the digit keys
 * then fill in amounts_. Submit() reads the board through written_lines(), may ask about an
 * unbalanced entry, and passes the lines to score_written(), which shows the result; CloseResult()
 * goes on to the next entry or ends the stage. OpenAnswer is true while input counts, and current_
 * must stay on the answered entry until the result closes.
 */
#include "compose/compose_stage.h"

#include <algorithm>

#include "entry/entry_check.h"
#include "flow/counters.h"
#include "host/assets.h"
#include "host/audio.h"
#include "host/clock.h"
#include "host/input.h"
#include "host/logging.h"
#include "host/notices.h"
#include "host/object.h"
#include "host/random_draw.h"
#include "host/registry.h"
#include "host/resources.h"
#include "host/scenes.h"
#include "learn/learning.h"
#include "tables/accounts.h"
#include "tables/sheets.h"

namespace {
// What this stops game time for (host/game_clock.h).
const char* const kUnbalancedReason = "unbalanced entry";
// Held from score_written() until CloseResult(), apart from the reason above, which lasts as long
// as the unbalanced window is open.
const char* const kResultReason = "composed entry result";
}  // namespace

namespace compose {

// Translates each account of the tables into the compose module's own form; the side that
// increases it is converted from one Side type to the other.
Chart load_chart() {
    Chart chart;
    const tables::AccountList list = tables::AccountList::load();
    for (const tables::Account& a : list.accounts())
        chart.add({a.name, a.category, a.contra, a.level,
                   a.increase_side() == tables::Side::Debit ? Side::Debit : Side::Credit, a.meaning, a.two_way});
    return chart;
}

// Joins the composable entries of both tables into one list. Each is later identified by its table
// and number together, as in asked() and Shown.
std::vector<Entry> load_entries() {
    const auto& resources = host::resources();
    std::vector<Entry> all;
    for (const char* table : {Project_001::kName, Stage3_Level2::kName}) {
        const std::string text = resources.read(std::string("ExcelData/") + table, ".csv");
        // A teacher's table with a wrong entry is refused whole, as the entry stages refuse it.
        if (resources.from_content(std::string("ExcelData/") + table, ".csv"))
            if (const auto problem = entry::first_entry_problem(table, text))
                throw TableRefused(*problem);
        auto some = read_entries(text, table);
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

}  // namespace compose

using compose::Side;

namespace {
// Writes an entry on one line for the learning record, in the order the lines come, with ／ between
// them and none before the first. asked() uses it for the expected entry and score_written() for
// the player's, so the two can be compared as text.
std::string entry_text(const std::vector<compose::Line>& lines) {
    std::string text;
    for (const compose::Line& l : lines)
        text += (text.empty() ? "" : "／") + std::string(l.side == Side::Debit ? "借 " : "貸 ") + l.account + " " +
                compose::format_amount(l.amount);
    return text;
}
}  // namespace

void ComposeEntry::first_frame() {
    try {
        chart_ = compose::load_chart();
        entries_ = compose::load_entries();
    } catch (const compose::TableRefused& refused) {
        host::notify_player_for_scene("自己做分錄的題目有誤，無法出題\n" + refused.problem + "\n請按「返回」離開");
        throw;
    } catch (const host::Failure&) {
        host::notify_player("題目表無法讀取，自己做分錄這次沒有題目");
        throw;
    }
    // From here on entries_ is not empty, which the draw below and entry() rely on.
    if (entries_.empty()) {
        host::notify_player("題目表裡沒有適合自己做分錄的題目");
        throw host::Failure(host::FailureKind::MissingRow, "ComposeEntry: no entry marked for composing");
    }
    // The run begins after the tables have proved usable, so a failed load leaves no run begun.
    learn::begin_run(host::scene_name());
    // Starts from the countdown's present value, so that every_frame() takes a later change, not
    // this one, for a time-out.
    seen_question_ = CountDownTimeScript->t;
    current_ = static_cast<std::size_t>(host::random_range(0, static_cast<int>(entries_.size()) - 1));
    show_next_entry();
}

// Describes the entry at current_. It is built anew when the entry is shown and again when it is
// answered, so both records agree as long as current_ has not moved in between.
learn::Question ComposeEntry::asked() const {
    const compose::Entry& e = entry();
    std::string reason;
    for (const compose::Line& l : e.lines) reason += (reason.empty() ? "" : "；") + chart_.reason(l);
    learn::Question q;
    q.kind = learn::QuestionKind::Entry;
    q.item = learn::entry_item(e.table, e.no);
    q.question = e.text;
    q.expected = entry_text(e.lines);
    q.category = "分錄";
    q.reason = reason;
    return q;
}

// Any entry but the one just shown (a table of one entry shows it again).
void ComposeEntry::draw_next() {
    // The step forward lies between 1 and the number of other entries, so it cannot come round to
    // the same one. With five entries, current_ at 3 and a draw of 2, the next is (3 + 1 + 2) % 5
    // = 1.
    const int others = static_cast<int>(entries_.size()) - 1;
    if (others < 1) return;
    current_ = (current_ + 1 + static_cast<std::size_t>(host::random_range(0, others - 1))) % entries_.size();
}

void ComposeEntry::show_next_entry() {
    // Must come first: it brings the chips back to their homes, so that the homes placed or
    // switched off below hold their own chips again.
    reset_lines();
    const compose::Entry& e = entry();
    Shown = e.table + "#" + std::to_string(e.no);
    QuestionTitle->text = e.text;
    learn::asking(asked());
    const auto chips = compose::palette(e, chart_, [](int lo, int hi) { return host::random_range(lo, hi); });
    // The palette is centred on the canvas, whatever the number of chips.
    const float spacing = Homes.size() > 1 ? Homes[1]->position().x - Homes[0]->position().x : 0;
    for (std::size_t i = 0; i < Chips.size(); ++i) {
        const bool used = i < chips.size();
        Homes[i]->set_active(used);
        if (!used) continue;
        const host::Vec3 at = Homes[i]->position();
        // Spreads the used homes evenly about x = 640. With four chips and a spacing of 100 the
        // offsets are -150, -50, 50 and 150, which gives 490, 590, 690 and 790.
        Homes[i]->set_position({640 + spacing * (static_cast<float>(i) - static_cast<float>(chips.size() - 1) / 2), at.y, at.z});
        auto& face = Chips[i]->child_or_throw("Face").component<host::TextLabel>();
        face.text = chips[i];
    }
}

// Empties the board for a new entry. The chips move first, then follow_chips() records their homes
// as the places last seen, so that the next move onto a line is noticed as a change. The choice is
// cleared last, so no amount box stays chosen from the entry before.
void ComposeEntry::reset_lines() {
    for (std::size_t i = 0; i < Chips.size(); ++i) move_chip(*Chips[i], *Homes[i]);
    amounts_ = {};
    last_parents_.clear();
    follow_chips();
    choose_amount(std::nullopt);
    Notice->text = "點一個科目，再點借方或貸方的格子（也可以直接拖曳）；點金額格，再按數字鍵。";
}

void ComposeEntry::move_chip(host::Object& chip, host::Object& cell) {
    chip.component<host::DragItem>();
    cell.component<host::DropCell>().accept(chip.component<host::DragItem>());
}

// Reads the account from the label of the chip lying in the cell, which show_next_entry() filled
// with the account's name. A destroyed child may still be listed and is passed over; a cell
// without a chip gives nullopt.
std::optional<std::string> ComposeEntry::account_in(const host::Object& cell) const {
    for (host::Object* child : cell.children())
        if (!child->destroyed() && child->find_component<host::DragItem>())
            return child->child_or_throw("Face").component<host::TextLabel>().text;
    return std::nullopt;
}

// Collects the debit lines, then the credit lines, pairing the account in cell i with amount i of
// the same side. A row without a chip is left out even if an amount was typed there, whereas
// show_totals() adds up every amount.
std::vector<compose::Line> ComposeEntry::written_lines() const {
    std::vector<compose::Line> lines;
    for (Side side : {Side::Debit, Side::Credit}) {
        const auto& row = side == Side::Debit ? DebitCells : CreditCells;
        for (std::size_t i = 0; i < row.size() && i < kLinesPerSide; ++i)
            if (auto account = account_in(*row[i]))
                lines.push_back({*account, side, amounts_[static_cast<std::size_t>(side)][i]});
    }
    return lines;
}

void ComposeEntry::every_frame() {
    // Comes before the amounts are drawn, so a chip dropped since the last frame has its line
    // chosen in this one.
    follow_chips();
    if (CountDownTimeScript->t != seen_question_) {
        // The countdown ran out: that entry is lost, the next one comes. The countdown has kept
        // the time-out for the entry on show (learn::asking).
        seen_question_ = CountDownTimeScript->t;
        // While a result is on show the change is merely noted: the result window still belongs to
        // the entry at current_, and CloseResult() draws the next.
        if (OpenAnswer) {
            draw_next();
            show_next_entry();
        }
    }
    show_amounts();
    show_totals();
    const host::DragItem* held = host::selected_item();
    // The chip picked up or tapped is matched by object, not by text, and gets the chosen colour
    // until the selection ends.
    for (const host::ObjectRef& chip : Chips)
        chip->child_or_throw("Face").component<host::Image>().colour =
            held && &held->object() == &*chip ? ChosenChipColour : ChipColour;
}

// The kit moves chips (a drag, or a tap on the chip and then on a cell); a chip that has just
// landed on a line chooses that line's amount for the number pad.
void ComposeEntry::follow_chips() {
    // After reset_lines() the list is empty and this fills it with blank ids, so each chip counts
    // as moved once.
    last_parents_.resize(Chips.size());
    for (std::size_t c = 0; c < Chips.size(); ++c) {
        const host::Object* parent = Chips[c]->parent();
        const host::ObjectId now = parent ? parent->id() : host::ObjectId{};
        // A chip that has stayed where it was chooses nothing. Without this test each chip lying
        // on a line would choose that line again every frame and undo the player's tap on another
        // amount box.
        if (now == last_parents_[c]) continue;
        last_parents_[c] = now;
        for (Side side : {Side::Debit, Side::Credit})
            for (std::size_t i = 0; i < cells(side).size(); ++i)
                if (parent == &*cells(side)[i]) choose_amount(Place{side, static_cast<int>(i)});
    }
}

void ComposeEntry::target_pressed(const std::string& kind, int index) {
    // A press on the palette leaves the chosen amount as it is; the other kinds name their side by
    // how they begin, and whatever does not begin with "debit" is taken as credit.
    if (!OpenAnswer || kind == "palette") return;
    choose_amount(Place{kind.starts_with("debit") ? Side::Debit : Side::Credit, index});
}

// Keeps at most one amount box chosen and recolours all of them, so the former one loses its mark.
// nullopt leaves none chosen.
void ComposeEntry::choose_amount(std::optional<Place> place) {
    chosen_amount_ = place;
    for (Side side : {Side::Debit, Side::Credit})
        for (std::size_t i = 0; i < amount_boxes(side).size(); ++i) {
            const bool chosen = place && place->side == side && place->index == static_cast<int>(i);
            amount_boxes(side)[i]->component<host::Image>().colour = chosen ? ChosenColour : BoxColour;
        }
}

void ComposeEntry::digit(const std::string& digits) {
    if (!OpenAnswer) return;
    follow_chips();  // a chip placed in this same frame has chosen its line already
    if (!chosen_amount_) {
        Notice->text = "先點一行的金額格，再按數字。";
        return;
    }
    std::int64_t& amount = amounts_[static_cast<std::size_t>(chosen_amount_->side)][static_cast<std::size_t>(chosen_amount_->index)];
    // Each character is appended on its own: 12 followed by "00" becomes 120, then 1200. The limit
    // is tested before each digit, so an amount can reach twelve digits and no more. From
    // 10,000,000,000 the key "000" adds one zero and drops the other two.
    for (char d : digits)
        if (amount < 100'000'000'000LL) amount = amount * 10 + (d - '0');
}

// Drops the last digit by whole division: 1250 becomes 125, and 5 becomes 0. The chips are
// followed first, so that a key pressed right after a drop acts on the new line.
void ComposeEntry::Backspace() {
    follow_chips();
    if (chosen_amount_ && OpenAnswer)
        amounts_[static_cast<std::size_t>(chosen_amount_->side)][static_cast<std::size_t>(chosen_amount_->index)] /= 10;
}

// Sets the chosen amount to 0, which show_amounts() shows as the empty box's label.
void ComposeEntry::ClearAmount() {
    follow_chips();
    if (chosen_amount_ && OpenAnswer)
        amounts_[static_cast<std::size_t>(chosen_amount_->side)][static_cast<std::size_t>(chosen_amount_->index)] = 0;
}

void ComposeEntry::show_amounts() {
    for (Side side : {Side::Debit, Side::Credit})
        for (std::size_t i = 0; i < amount_boxes(side).size() && i < kLinesPerSide; ++i) {
            const std::int64_t a = amounts_[static_cast<std::size_t>(side)][i];
            auto& text = amount_boxes(side)[i]->child_or_throw("Text").component<host::TextLabel>();
            // Zero stands for "nothing typed", so a typed 0 looks the same as an empty box.
            text.text = a > 0 ? compose::format_amount(a) : "金額";
            text.colour = a > 0 ? TextColour : host::Colour{95, 90, 82, 255};
        }
}

void ComposeEntry::show_totals() {
    std::int64_t debit = 0, credit = 0;
    // Index 0 must be the debit side and 1 the credit side, matching the Side values by which the
    // other methods index amounts_.
    for (std::size_t i = 0; i < kLinesPerSide; ++i) debit += amounts_[0][i], credit += amounts_[1][i];
    DebitTotal->text = "借方合計 " + compose::format_amount(debit);
    CreditTotal->text = "貸方合計 " + compose::format_amount(credit);
    // Two empty sides are equal too, so a total above zero is required. Debit 500 against credit
    // 300 shows a gap of 200, which is kept positive whichever side is larger.
    const bool balanced = debit == credit && debit > 0;
    const std::int64_t gap = debit > credit ? debit - credit : credit - debit;
    Balance->text = balanced                  ? "✓ 借貸平衡"
                    : debit == 0 && credit == 0 ? "× 還沒有金額"
                                                : "× 尚未平衡（相差 " + compose::format_amount(gap) + "）";
    Balance->colour = balanced ? RightColour : WrongColour;
}

// Passes three gates before scoring: input must be open with no question pending, both sides need
// an account, and the totals must agree above zero. Failing the second gives a notice; failing the
// third asks the player, and SubmitAnyway() or KeepEditing() takes over.
void ComposeEntry::Submit() {
    if (!OpenAnswer || UnbalancedWindow->active_self()) return;
    const auto lines = written_lines();
    const bool both_sides = std::any_of(lines.begin(), lines.end(), [](auto& l) { return l.side == Side::Debit; }) &&
                            std::any_of(lines.begin(), lines.end(), [](auto& l) { return l.side == Side::Credit; });
    if (!both_sides) {
        Notice->text = "借方和貸方至少各要放一個科目，才能送出。";
        return;
    }
    // A typo in an amount should not cost a heart unasked.
    const std::int64_t debit = compose::total(lines, Side::Debit), credit = compose::total(lines, Side::Credit);
    // Equal totals reach this branch when both are zero, which is why the text below distinguishes
    // a missing amount from a gap.
    if (debit != credit || debit == 0) {
        const std::int64_t gap = debit > credit ? debit - credit : credit - debit;
        UnbalancedText->text = debit == credit ? "還沒有輸入金額，仍要送出嗎？"
                                               : "借貸不平衡，相差 " + compose::format_amount(gap) + "，仍要送出嗎？";
        UnbalancedWindow->set_active(true);
        host::stop_time(kUnbalancedReason);
        return;
    }
    score_written(lines);
}

void ComposeEntry::KeepEditing() {
    // With the window closed there is no stop of this kind to release, so a stray call does
    // nothing.
    if (!UnbalancedWindow->active_self()) return;
    UnbalancedWindow->set_active(false);
    host::release_time(kUnbalancedReason);
}

void ComposeEntry::SubmitAnyway() {
    if (!UnbalancedWindow->active_self()) return;
    // Closes the window and releases its stop first, so that the result's stop is the one left
    // after scoring. The lines are then read from the board again.
    KeepEditing();
    if (OpenAnswer) score_written(written_lines());
}

std::string ComposeEntry::line_reason(const compose::Diagnosis& d) const {
    // A wrong account has both a given and an expected line to compare, and the chart can say why
    // the one does not fit. Other faults may lack one of the two and are described without the
    // chart.
    if (d.fault == compose::Fault::WrongAccount) return chart_.mismatch(d.given->account, d.expected->account);
    return compose::describe(d);
}

// Scores the lines against the entry at current_ and settles everything that follows from it: a
// point or a bad point, the sound, the learning record and the count. Input closes before the
// result shows, so a second Submit() cannot score the same entry twice.
void ComposeEntry::score_written(const std::vector<compose::Line>& lines) {
    const compose::Verdict verdict = compose::score(entry().lines, lines);
    if (verdict.right) {
        host::log_line("答對");
        flow::add_score_point();
        YesAudio->component<host::AudioSource>().play();
    } else {
        host::log_line("答錯");
        HPPointScript->bad_point = HPPointScript->bad_point + 1;
        NoAudio->component<host::AudioSource>().play();
    }
    std::vector<std::string> wrong_lines;
    for (const compose::Diagnosis& d : verdict.lines)
        if (d.fault != compose::Fault::None) wrong_lines.push_back(line_reason(d));
    learn::answered(asked(), entry_text(lines), learn::outcome_of(verdict.right), std::move(wrong_lines));
    // Right and wrong answers both count towards the ten of a stage; an entry lost to the
    // countdown does not pass here and is not counted.
    AnsFrequency = AnsFrequency + 1;
    OpenAnswer = false;
    choose_amount(std::nullopt);
    host::stop_time(kResultReason);
    show_result(verdict);
}

void ComposeEntry::show_result(const compose::Verdict& verdict) {
    ResultWindow->set_active(true);
    ResultVerdict->text = verdict.right ? "✓ 答對了！" : "× 答錯了！";
    ResultVerdict->colour = verdict.right ? RightColour : WrongColour;
    // Row i shows the player's line beside its diagnosis, so DiagnosisLines needs at least as many
    // labels as GivenLines. Every row is cleared first, or text from a longer earlier answer would
    // remain.
    for (std::size_t i = 0; i < GivenLines.size(); ++i) {
        GivenLines[i]->text.clear();
        DiagnosisLines[i]->text.clear();
        if (i >= verdict.lines.size()) continue;
        const compose::Diagnosis& d = verdict.lines[i];
        // A diagnosis may have no given line, for which the left label stays blank while the
        // diagnosis still appears.
        if (d.given)
            GivenLines[i]->text = std::string(d.given->side == Side::Debit ? "借　" : "貸　") + d.given->account + "　" +
                                  compose::format_amount(d.given->amount);
        DiagnosisLines[i]->text = compose::describe(d);
        DiagnosisLines[i]->colour = d.fault == compose::Fault::None ? RightColour : WrongColour;
    }
    // The right entry as a journal writes it: debits first, credits indented under them.
    std::vector<compose::Line> answer = entry().lines;
    // Stable, so lines of one side keep the order of the table: credit A, debit B, debit C becomes
    // B, C, A.
    std::stable_partition(answer.begin(), answer.end(), [](const auto& l) { return l.side == Side::Debit; });
    for (std::size_t i = 0; i < AnswerLines.size(); ++i) {
        const bool used = i < answer.size();
        AnswerLines[i]->text = used ? (answer[i].side == Side::Debit ? "借：" : "　　貸：") + answer[i].account + "　" +
                                          compose::format_amount(answer[i].amount)
                                    : "";
        ReasonLines[i]->text = used ? chart_.reason(answer[i]) : "";
        // A line the player wrote with another account says why that account does not fit.
        if (!used) continue;
        // Replaces the general reason just set when this very line was the one expected in place
        // of the player's account.
        for (const compose::Diagnosis& d : verdict.lines)
            if (d.fault == compose::Fault::WrongAccount && d.expected == answer[i])
                ReasonLines[i]->text = chart_.mismatch(d.given->account, d.expected->account);
    }
    NextLabel->text = AnsFrequency >= 10 ? "完成" : "下一題";
}

void ComposeEntry::CloseResult() {
    // Input is open again once the result has been closed, so a repeated press cannot skip an
    // entry.
    if (OpenAnswer) return;
    ResultWindow->set_active(false);
    host::release_time(kResultReason);
    // After the tenth answer the next scene is asked for without drawing an entry, and OpenAnswer
    // stays false, so the digits and Submit() do nothing until it comes.
    if (AnsFrequency >= 10) {
        // The stage-clear scene's results panel ends the run and shows it.
        host::load_scene("S4_StageClear");
        return;
    }
    draw_next();
    show_next_entry();
    CountDownTimeScript->RestTimeInt();
    // Opened last, when the new entry is laid out and the countdown has been reset.
    OpenAnswer = true;
}

void ComposeTarget::pointer_pressed() { Stage->target_pressed(Kind, Index); }

namespace {
const host::Registration<ComposeEntry> kComposeEntry("ComposeEntry", [](auto& c) {
    using C = ComposeEntry;
    c.field("HPPointScript", &C::HPPointScript).field("CountDownTimeScript", &C::CountDownTimeScript);
    c.field("QuestionTitle", &C::QuestionTitle).field("Chips", &C::Chips).field("Homes", &C::Homes);
    c.field("DebitCells", &C::DebitCells).field("CreditCells", &C::CreditCells);
    c.field("DebitAmounts", &C::DebitAmounts).field("CreditAmounts", &C::CreditAmounts);
    c.field("DebitTotal", &C::DebitTotal).field("CreditTotal", &C::CreditTotal).field("Balance", &C::Balance);
    c.field("Notice", &C::Notice).field("YesAudio", &C::YesAudio).field("NoAudio", &C::NoAudio);
    c.field("ResultWindow", &C::ResultWindow).field("ResultVerdict", &C::ResultVerdict);
    c.field("GivenLines", &C::GivenLines).field("DiagnosisLines", &C::DiagnosisLines).field("AnswerLines", &C::AnswerLines).field("ReasonLines", &C::ReasonLines);
    c.field("NextLabel", &C::NextLabel);
    c.field("UnbalancedWindow", &C::UnbalancedWindow).field("UnbalancedText", &C::UnbalancedText);
    c.field("TextColour", &C::TextColour).field("RightColour", &C::RightColour).field("WrongColour", &C::WrongColour);
    c.field("BoxColour", &C::BoxColour).field("ChosenColour", &C::ChosenColour);
    c.field("ChipColour", &C::ChipColour).field("ChosenChipColour", &C::ChosenChipColour);
    c.field("AnsFrequency", &C::AnsFrequency).field("OpenAnswer", &C::OpenAnswer).field("Shown", &C::Shown);
    c.routine("Submit", &C::Submit).routine("CloseResult", &C::CloseResult);
    c.routine("SubmitAnyway", &C::SubmitAnyway).routine("KeepEditing", &C::KeepEditing);
    c.routine("Digit0", &C::Digit0).routine("Digit1", &C::Digit1).routine("Digit2", &C::Digit2);
    c.routine("Digit3", &C::Digit3).routine("Digit4", &C::Digit4).routine("Digit5", &C::Digit5);
    c.routine("Digit6", &C::Digit6).routine("Digit7", &C::Digit7).routine("Digit8", &C::Digit8);
    c.routine("Digit9", &C::Digit9).routine("Digit00", &C::Digit00).routine("Digit000", &C::Digit000);
    c.routine("Backspace", &C::Backspace).routine("ClearAmount", &C::ClearAmount);
    // The chart and the entries are static and outlast a single stage. Emptying them here keeps
    // one content folder's tables from staying in memory when another is read; first_frame() loads
    // both again.
    c.on_reset([] {
        ComposeEntry::entries_.clear();
        ComposeEntry::chart_ = {};
    });
});
const host::Registration<ComposeTarget> kComposeTarget("ComposeTarget", [](auto& c) {
    c.field("Stage", &ComposeTarget::Stage).field("Kind", &ComposeTarget::Kind).field("Index", &ComposeTarget::Index);
});
}  // namespace
