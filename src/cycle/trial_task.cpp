/*
 * Runs a trial-balance exercise in two parts: the player fills the sheet row by row from each
 * account's ledger, then works through drills that each show a trial balance spoilt by a posting
 * error. Taps, Tab and keys set the chosen cell, the account, the reveal answer and two typed
 * figures; Confirm hands them to judge_row or judge_drill, which record the answers and either
 * mark the mistakes or move on. Row and Drill count what is done. accounts_ and SheetRows describe
 * the sheet on show, so they are rebuilt for each drill, after Drilling and Drill are set.
 */
#include "cycle/trial_task.h"

#include <algorithm>
#include <cstdlib>

#include "host/clock.h"
#include "host/input.h"
#include "host/logging.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"

using books::Money;
using books::Side;

namespace {
host::TextLabel& text_of(host::Object& o, const char* child) { return o.child_or_throw(child).component<host::TextLabel>(); }
// The order follows the cell constants, since cell() uses AccountCell, DebitCell or CreditCell as
// the index.
const char* const kCellNames[] = {"Account", "Debit", "Credit"};
// The total row is told from an account's row by this text alone, so no account of a chart may
// bear the same name.
const char* const kTotals = "合計";
const char* column_word(int c) { return c == TrialTask::DebitCell ? "借方" : "貸方"; }
}  // namespace

// While building, the rows are those of the right trial balance. In a drill they are the accounts
// found in the right or in the erring one, in chart order, so an account that the error added or
// removed still has a row to be picked. The total row comes last in both.
std::vector<std::string> TrialTask::sheet_accounts() const {
    std::vector<std::string> names;
    if (!Drilling) {
        for (const books::TrialRow& r : cycle_->trial.rows) names.push_back(r.account);
    } else {
        const books::TrialBalance& wrong = drill().trial;
        for (const books::ChartAccount& a : case_->chart) {
            auto has = [&](const books::TrialBalance& tb) {
                return std::any_of(tb.rows.begin(), tb.rows.end(), [&](auto& r) { return r.account == a.name; });
            };
            if (has(cycle_->trial) || has(wrong)) names.push_back(a.name);
        }
    }
    names.push_back(kTotals);
    return names;
}

std::string TrialTask::account_name() const {
    return Account < 0 ? "" : case_->chart[static_cast<std::size_t>(Account)].name;
}

// Gives -1 for a name not on the sheet, which includes the empty name account_name() returns while
// no account is chosen.
int TrialTask::sheet_row_of(const std::string& account) const {
    const auto it = std::find(accounts_.begin(), accounts_.end(), account);
    return it == accounts_.end() ? -1 : static_cast<int>(it - accounts_.begin());
}

// A drill with no account chosen scrolls as if the first row were in focus; show() uses the
// unclamped -1 instead, so that no row is highlighted then.
int TrialTask::focus_row() const { return Drilling ? std::max(sheet_row_of(account_name()), 0) : Row; }

// Keeps the focus row near the middle of the window without scrolling past either end. With 10
// visible rows and a sheet of 25, focus row 12 gives 7 and focus row 24 gives 19, held to 15. A
// sheet shorter than the window stays at 0.
int TrialTask::first_visible() const {
    const int room = static_cast<int>(Rows.size());
    return std::clamp(focus_row() - room / 2, 0, std::max(0, SheetRows - room));
}

host::Object& TrialTask::cell(std::size_t visible, int c) const { return Rows[visible]->child_or_throw(kCellNames[c]); }

void TrialTask::start() {
    drills_ = books::error_drills(*case_);
    Drills = static_cast<int>(drills_.size());
    accounts_ = sheet_accounts();
    SheetRows = static_cast<int>(accounts_.size());
    Title->text = "試算表　" + case_->title;
    // Tabs stand in chart order, so a tab's position is also the account's index in the chart, as
    // tab_pressed() takes it. Tabs beyond the chart are switched off.
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        const bool used = i < case_->chart.size();
        Tabs[i]->set_active(used);
        if (used) text_of(*Tabs[i], "Text").text = case_->chart[i].name;
    }
    started_ = 0;
    Notice->text = "右邊是這一列科目的分類帳。把它的餘額填入借方或貸方（空白表示 0），按「確定」；最後一列是合計。";
    show();
}

// The sheet row being built, or (past the built sheet's rows) the drill on show; the figures,
// the account chosen and the answer given.
cycle::Kept TrialTask::snapshot() const {
    cycle::Kept k;
    // One number covers both parts: with 12 built rows, step 5 is the sheet row at index 5 and
    // step 15 is the drill at index 3. resume() takes it apart the same way.
    k.step = Drilling ? built_rows() + Drill : Row;
    for (int f = 0; f < 2; ++f)
        if (!figures_[f].empty()) k.cells["c" + std::to_string(f)] = figures_[f].typed();
    if (Account >= 0) k.cells["account"] = std::to_string(Account);
    if (Reveal != NoAnswer) k.cells["reveal"] = std::to_string(Reveal);
    if (missed_) k.cells["missed"] = "1";
    if (built_first_try_ > 0) k.cells["built"] = std::to_string(built_first_try_);
    return k;
}

// Relies on Drills and SheetRows as start() fills them. A step outside both parts, or an account
// index outside the chart, is refused with false.
bool TrialTask::resume(const cycle::Kept& kept) {
    if (kept.step < 0 || kept.step >= built_rows() + Drills) return false;
    if (kept.step < built_rows()) {
        Row = kept.step;
    } else {
        // Row takes the built sheet's length before start_drill() replaces SheetRows with the
        // length of the drill's own sheet.
        Row = SheetRows;
        Drilling = true;
        Drill = kept.step - built_rows();
        // Must come before the kept answers are put back, because it clears the account, the
        // reveal answer, the figures and the missed flag.
        start_drill();
        const std::string account = kept.cell("account");
        if (!account.empty()) {
            const int index = std::atoi(account.c_str());
            if (index < 0 || index >= static_cast<int>(case_->chart.size())) return false;
            Account = index;
        }
        const std::string reveal = kept.cell("reveal");
        // "1" is Hides and any other kept number Reveals, matching the positions of the two words
        // in judge_drill().
        if (!reveal.empty()) Reveal = reveal == "1" ? Hides : Reveals;
    }
    // In a drill the figures belong to the chosen account, so without one they are not restored.
    if (!Drilling || Account >= 0)
        for (int f = 0; f < 2; ++f) figures_[f].digits(kept.cell("c" + std::to_string(f)));
    missed_ = kept.cell("missed") == "1";
    built_first_try_ = std::max(0, std::atoi(kept.cell("built").c_str()));
    started_ = kept.seconds;
    show();
    return true;
}

void TrialTask::frame(bool moved) {
    // The focus ring chooses the cell it moves onto (Tab); a tap chooses as well.
    const host::Object* focus = host::focused_object();
    const int top = first_visible(), row = focus_row();
    // Runs only when the focus has moved. Otherwise a focus resting on the debit cell would undo,
    // a frame later, a tap that chose the credit cell. Only cells of the row in focus count.
    for (std::size_t v = 0; moved && !Finished && v < Rows.size(); ++v)
        if (top + static_cast<int>(v) == row)
            for (int c : {DebitCell, CreditCell})
                if (focus == &cell(v, c)) Chosen = c;
    if (!Finished) show();
}

// While building, only the current row answers. In a drill, pressing another account's row first
// switches to that account, and a pressed figure cell becomes the chosen one without confirming;
// the total row does nothing.
void TrialTask::cell_pressed(int visible, int c) {
    if (Finished) return;
    const int row = first_visible() + visible;
    if (row >= SheetRows) return;
    if (Drilling) {
        const std::string& name = accounts_[static_cast<std::size_t>(row)];
        if (name == kTotals) return;
        // Turns the sheet row's name into a chart index, for the two differ when the sheet leaves
        // accounts out. The search succeeds because a drill's sheet takes its names from the
        // chart.
        const int index = static_cast<int>(std::find_if(case_->chart.begin(), case_->chart.end(),
                                                        [&](auto& a) { return a.name == name; }) - case_->chart.begin());
        if (index != Account) {
            tab_pressed(index);
            if (c != AccountCell) Chosen = c;
            return;
        }
    } else if (row != Row) {
        return;
    }
    // Chosen has to stay on the debit or credit cell, since the typing methods index figures_ by
    // Chosen - DebitCell.
    if (c == AccountCell) return;
    // Enter on the cell the focus ring chose confirms.
    if (Chosen == c && host::focused_object() == &cell(static_cast<std::size_t>(visible), c)) return Confirm();
    // Set after the test above; set before it, the first press on a focused cell would confirm at
    // once instead of just choosing it.
    Chosen = c;
}

// The typed figures and the marks belong to the former account and go with it, while the reveal
// answer stays. Choosing the same account again returns early and so keeps what was typed.
void TrialTask::tab_pressed(int index) {
    if (Finished || !Drilling || index >= static_cast<int>(case_->chart.size())) return;
    if (index == Account) return;
    Account = index;
    for (cycle::Figure& f : figures_) f.clear();
    for (bool& w : wrong_) w = false;
    Chosen = DebitCell;
}

// Changing the answer takes its mark away until the next Confirm; the missed flag stays, so the
// drill no longer counts as right at the first try.
void TrialTask::answer(int reveal) {
    if (Finished || !Drilling) return;
    Reveal = reveal;
    wrong_reveal_ = false;
}

void TrialTask::type(const std::string& digits) {
    if (Finished) return;
    if (Drilling && Account < 0) {
        Notice->text = "先點右邊的科目（或它在試算表的一列），再輸入改正後的金額。";
        return;
    }
    figures_[Chosen - DebitCell].digits(digits);
    // wrong_ is indexed by the cell constant itself and has a place for the account cell, whereas
    // figures_ holds just the two amounts. Typing clears the mark of the edited cell alone.
    wrong_[Chosen] = false;
}

void TrialTask::Backspace() {
    if (Finished) return;
    figures_[Chosen - DebitCell].backspace();
    wrong_[Chosen] = false;
}

void TrialTask::ClearCell() {
    if (Finished) return;
    figures_[Chosen - DebitCell].clear();
    wrong_[Chosen] = false;
}

void TrialTask::Confirm() {
    if (Finished) return;
    if (Drilling) judge_drill();
    else judge_row();
}

// Compares both columns with the right trial balance, records them and moves on only when both
// agree. A debit balance of 8,000 typed on the credit side makes two mistakes: debit expects 8,000
// and has 0, credit expects 0 and has 8,000.
void TrialTask::judge_row() {
    const std::string name = accounts_[static_cast<std::size_t>(Row)];
    const bool totals = name == kTotals;
    const books::TrialBalance& tb = right_trial();
    const books::TrialRow want = totals ? books::TrialRow{kTotals, tb.debit_total, tb.credit_total} : books::trial_row(tb, name);
    // started_ is reset only when the row is passed, so a second attempt's time includes the
    // first.
    const double seconds = Seconds - started_;
    std::vector<std::string> reasons;
    for (int c : {DebitCell, CreditCell}) {
        const Money expected = c == DebitCell ? want.debit : want.credit, given = figures_[c - DebitCell].value();
        wrong_[c] = expected != given;
        std::string why;
        if (wrong_[c] && totals) {
            why = std::string("合計是本欄各科目餘額的加總：") + column_word(c) + "合計 " + books::format_money(expected) +
                  "；借貸兩欄合計相等，試算表才平衡";
        } else if (wrong_[c]) {
            // The reason is built from the ledger, where a balance above 0 is a debit one. With a
            // balance of 8,000, a wrong debit cell is told to be filled in, and a wrong credit
            // cell that the balance is on the debit side and its own column stays blank.
            const books::Ledger& l = *cycle_->ledger(name);
            const Money b = l.balance();
            why = "「" + name + "」帳上借方合計 " + books::format_money(l.debits) + "，貸方合計 " + books::format_money(l.credits) +
                  "，餘額 " + books::balance_text(b) + "：" +
                  ((b > 0) == (c == DebitCell) ? std::string("填入") + column_word(c) + "欄"
                                               : std::string("餘額在") + (b > 0 ? "借方" : "貸方") + "，" + column_word(c) + "欄空白");
            // An account with no balance has neither column to point to, so this replaces the text
            // made above.
            if (!(want.debit || want.credit)) why = "「" + name + "」沒有餘額";
        }
        if (wrong_[c]) reasons.push_back(column_word(c) + std::string("：") + why);
        // A column that is rightly blank leaves no record, so a correct row with a balance on one
        // side adds one entry to the history, not two.
        if (expected == 0 && given == 0) continue;
        record(name + "#" + column_word(c), "試算表 " + name + " 的" + column_word(c), cycle::money_or_blank(given),
               cycle::money_or_blank(expected), "試算表", why, !wrong_[c], seconds);
    }
    if (!reasons.empty()) {
        missed_ = true;
        std::string text;
        for (const std::string& r : reasons) text += (text.empty() ? "× " : "\n× ") + r;
        Notice->text = text;
        // Puts the choice on the first wrong column, so typing goes on where the mending is
        // needed.
        Chosen = wrong_[DebitCell] ? DebitCell : CreditCell;
        return;
    }
    // missed_ is set by any failed Confirm on this row, so a row mended later adds nothing. This
    // count covers the built rows alone; FirstTry goes on through the drills.
    built_first_try_ += missed_ ? 0 : 1;
    FirstTry += missed_ ? 0 : 1;
    missed_ = false;
    Notice->text = totals ? "✓ 試算表借貸合計都是 " + books::format_money(tb.debit_total) + "，平衡。接著是過帳錯誤的練習。"
                          : "✓ 「" + name + "」這一列正確。";
    ++Row;
    started_ = Seconds;
    for (cycle::Figure& f : figures_) f.clear();
    Chosen = DebitCell;
    if (Row >= SheetRows) start_drills();
}

void TrialTask::start_drills() {
    // Without drills the task ends here with Drilling still false, and finish() then takes the
    // number of built rows from Row.
    if (Drills == 0) return finish(false);
    Drilling = true;
    start_drill();
}

// Expects Drilling to be true and Drill to point at an existing drill, because sheet_accounts()
// reads drill() to make the new sheet.
void TrialTask::start_drill() {
    Account = -1;
    Reveal = NoAnswer;
    wrong_reveal_ = false;
    missed_ = false;
    for (cycle::Figure& f : figures_) f.clear();
    for (bool& w : wrong_) w = false;
    Chosen = DebitCell;
    started_ = Seconds;
    accounts_ = sheet_accounts();
    SheetRows = static_cast<int>(accounts_.size());
}

// Judges the account, then whether a trial balance reveals the error, and the corrected figures
// only if the account is right. Each part has its own history entry, under the error's kind and
// the part's name.
void TrialTask::judge_drill() {
    const books::ErrorDrill& d = drill();
    const std::string kind = books::posting_error_word(d.kind);
    const std::string question = "試算表找錯 第 " + std::to_string(d.entry) + " 筆（" + case_->journal[static_cast<std::size_t>(d.entry - 1)].text + "）";
    const double seconds = Seconds - started_;
    const std::string name = account_name();
    std::string affected;
    for (const std::string& a : d.affected) affected += (affected.empty() ? "" : "、") + a;
    std::vector<std::string> reasons;
    // Naming any one of the affected accounts is enough. The record then expects the player's own
    // choice; after a miss it expects the whole list.
    const bool found = std::find(d.affected.begin(), d.affected.end(), name) != d.affected.end();
    wrong_[AccountCell] = !found;
    const std::string account_reason = name.empty() ? "還沒有選出有錯的科目" : d.cause + "：餘額有錯的是「" + affected + "」";
    if (!found) reasons.push_back(account_reason);
    cycle::record_cell({case_->id, "trial-error", kind + "#account", question + "：餘額有錯的科目", name, found ? name : affected,
                        "試算表", found ? "" : account_reason, found, seconds});
    const int want_reveal = d.revealed() ? Reveals : Hides;
    wrong_reveal_ = Reveal != want_reveal;
    const char* reveal_words[] = {"能發現", "無法發現"};
    if (wrong_reveal_) reasons.push_back(d.reveal);
    cycle::record_cell({case_->id, "trial-error", kind + "#reveal", question + "：試算表能否發現這個錯誤",
                        Reveal == NoAnswer ? "" : reveal_words[Reveal], reveal_words[want_reveal], "試算表",
                        wrong_reveal_ ? d.reveal : "", !wrong_reveal_, seconds});
    if (found) {
        // right holds the figures the player should give, shown those of the erring trial balance,
        // which are used only to explain the correction.
        const books::TrialRow right = books::trial_row(right_trial(), name), shown = books::trial_row(d.trial, name);
        const Money balance = right.debit - right.credit;
        for (int c : {DebitCell, CreditCell}) {
            const Money expected = c == DebitCell ? right.debit : right.credit, given = figures_[c - DebitCell].value();
            wrong_[c] = expected != given;
            const std::string why = wrong_[c] ? "「" + name + "」試算表上是 " + books::balance_text(shown.debit - shown.credit) +
                                                    "，改正後應為 " + books::balance_text(balance) + "（" + d.cause + "）"
                                              : "";
            if (wrong_[c]) reasons.push_back(std::string(column_word(c)) + "：" + why);
            cycle::record_cell({case_->id, "trial-error", kind + "#" + column_word(c), question + "：改正後「" + name + "」的" + column_word(c),
                                cycle::money_or_blank(given), cycle::money_or_blank(expected), "試算表", why, !wrong_[c], seconds});
        }
    }
    if (!reasons.empty()) {
        missed_ = true;
        std::string text;
        // The limit cuts nothing off: a wrong account leaves at most two reasons, itself and the
        // reveal answer, and a right one at most three, the reveal answer and both columns.
        for (std::size_t i = 0; i < reasons.size() && i < 3; ++i) text += (i ? "\n× " : "× ") + reasons[i];
        Notice->text = text;
        if (found) Chosen = wrong_[DebitCell] ? DebitCell : CreditCell;
        return;
    }
    FirstTry += missed_ ? 0 : 1;
    Notice->text = "✓ " + d.cause + "。\n" + d.reveal + "。";
    ++Drill;
    // After the last drill Drill equals Drills and points at none, so this returns before
    // start_drill() would read it.
    if (Drill >= Drills) return finish(false);
    start_drill();
}

// Counts completed items only: a row or drill on show when the time runs out is left out. With 12
// rows, 5 drills and 14 right at the first try, 17 are done and 3 are passed on as missed.
void TrialTask::finish(bool by_time) {
    if (Finished) return;
    // In the drills SheetRows is the length of the drill's sheet, so the built rows are asked for
    // separately.
    const int built = Drilling ? built_rows() : Row;
    const int done = built + Drill;
    end(by_time, "試算表完成！",
        "試算表 " + std::to_string(built) + " 列、找錯 " + std::to_string(Drill) + " / " + std::to_string(Drills) +
            " 題，一次就正確 " + std::to_string(FirstTry) + " 項；用時 " + cycle::clock_text(Seconds),
        FirstTry, done - FirstTry,
        std::string(by_time ? "試算表時間到" : "試算表完成") + "：" + std::to_string(built) + " 列、找錯 " +
            std::to_string(Drill) + " 題，一次正確 " + std::to_string(FirstTry) + " 項");
    show();
}

void TrialTask::show_ledger() {
    // The index is held to the last row, because Row may stand one past the end once the sheet is
    // complete.
    const std::string& name = accounts_[static_cast<std::size_t>(std::min(Row, SheetRows - 1))];
    const books::Ledger* l = cycle_->ledger(name);
    // All lines are hidden first, so a short ledger shows nothing left over from a longer one
    // before it.
    for (host::ObjectRef& r : LedgerRows) r->set_active(false);
    if (!l) {
        LedgerName->text = "合計：把借方、貸方兩欄各自加總";
        LedgerTotals->text = "";
        return;
    }
    const books::ChartAccount& a = *case_->account(name);
    LedgerName->text = name + "　帳號 " + a.code;
    const std::size_t room = LedgerRows.size(), n = l->rows.size();
    const std::size_t first = n > room ? n - room : 0;
    for (std::size_t i = first; i < n; ++i) {
        const books::LedgerRow& r = l->rows[i];
        host::Object& o = *LedgerRows[i - first];
        o.set_active(true);
        text_of(o, "Date").text = case_->date_text(r.month, r.day);
        text_of(o, "Page").text = r.page == 0 ? "" : std::to_string(r.page);
        text_of(o, "Debit").text = r.side == Side::Debit ? books::format_money(r.amount) : "";
        text_of(o, "Credit").text = r.side == Side::Credit ? books::format_money(r.amount) : "";
        text_of(o, "Balance").text = books::balance_text(r.balance);
    }
    LedgerTotals->text = (first > 0 ? "（前 " + std::to_string(first) + " 列未列出）" : std::string()) + "借方合計 " +
                         books::format_money(l->debits) + "　貸方合計 " + books::format_money(l->credits);
}

void TrialTask::show_drill() {
    const books::ErrorDrill& d = drill();
    // Entry numbers count from 1 and the journal's positions from 0.
    const books::Entry& e = case_->journal[static_cast<std::size_t>(d.entry - 1)];
    DrillHeading->text = "找錯 " + std::to_string(Drill + 1) + " / " + std::to_string(Drills) + "：這筆分錄過帳時出了一個錯";
    std::string lines;
    for (const books::Posting& p : e.lines)
        lines += std::string(lines.empty() ? "" : "；") + (p.side == Side::Debit ? "借 " : "貸 ") + p.account + " " + books::format_money(p.amount);
    DrillEntry->text = "第 " + std::to_string(e.no) + " 筆　" + case_->date_text(e.month, e.day) + "　" + e.text + "\n" + lines;
    for (std::size_t i = 0; i < Tabs.size() && i < case_->chart.size(); ++i) {
        const bool open = static_cast<int>(i) == Account;
        Tabs[i]->component<host::Image>().colour = open ? OpenTabColour : TabColour;
        text_of(*Tabs[i], "Text").colour = open ? CellColour : TextColour;
    }
    for (int k : {Reveals, Hides}) {
        host::Object& b = k == Reveals ? *RevealYes : *RevealNo;
        const bool chosen = Reveal == k;
        // The chosen button has the open colour until a Confirm finds it wrong, then the wrong
        // fill and a cross; the other button keeps the plain colour.
        b.component<host::Image>().colour = chosen ? (wrong_reveal_ ? WrongFill : OpenTabColour) : TabColour;
        text_of(b, "Text").colour = chosen && !wrong_reveal_ ? CellColour : TextColour;
        text_of(b, "Text").text = std::string(chosen && wrong_reveal_ ? "× " : chosen ? "✓ " : "") + (k == Reveals ? "能發現" : "無法發現");
    }
}

void TrialTask::show() {
    Clock->text = clock_.text();
    // The minimum keeps the count within its range after the last item, when Drill equals Drills:
    // 5 / 5 and not 6 / 5.
    Progress->text = Drilling ? "找錯 " + std::to_string(std::min(Drill + 1, Drills)) + " / " + std::to_string(Drills)
                              : "第 " + std::to_string(std::min(Row + 1, SheetRows)) + " / " + std::to_string(SheetRows) + " 列";
    LedgerGroup->set_active(!Drilling && !Finished);
    DrillGroup->set_active(Drilling && !Finished);
    // Has to come before drill() is used below, since a finished task may have no drill left to
    // show.
    if (Finished) return;
    if (Drilling) show_drill();
    else show_ledger();
    const books::TrialBalance* shown = Drilling ? &drill().trial : &right_trial();
    const int top = first_visible(), focus = Drilling ? sheet_row_of(account_name()) : Row;
    for (std::size_t v = 0; v < Rows.size(); ++v) {
        host::Object& line = *Rows[v];
        const int row = top + static_cast<int>(v);
        line.set_active(row < SheetRows);
        if (row >= SheetRows) continue;
        const std::string& name = accounts_[static_cast<std::size_t>(row)];
        const bool current = row == focus;
        line.component<host::Image>().colour = current ? CurrentRowFill : BlankFill;
        const bool totals = name == kTotals;
        const books::TrialRow r = totals ? books::TrialRow{kTotals, shown->debit_total, shown->credit_total} : books::trial_row(*shown, name);
        host::Object& account = cell(v, AccountCell);
        account.component<host::Image>().colour = Drilling && current && wrong_[AccountCell] ? WrongFill : BlankFill;
        // Account cells take presses only in a drill, where they choose the account; the total row
        // is never a choice.
        account.component<host::Image>().raycast = Drilling && !totals;
        text_of(account, "Text").text = (Drilling && current && wrong_[AccountCell] ? "×" : "") + name;
        for (int c : {DebitCell, CreditCell}) {
            host::Object& o = cell(v, c);
            auto& image = o.component<host::Image>();
            // The open row shows the typed figures with their marks. In a drill with no account
            // chosen focus is -1, so no row is open and the erring figures show throughout.
            const bool open = current && !(Drilling && totals);
            image.raycast = open || (Drilling && !totals);
            if (open) {
                image.colour = wrong_[c] ? WrongFill : Chosen == c ? ChosenColour : CellColour;
                text_of(o, "Text").text = (wrong_[c] ? "×" : "") + figures_[c - DebitCell].shown();
            } else {
                image.colour = BlankFill;
                // Building, the rows done show their figures; drilling, the erring trial balance is shown whole.
                const bool figures = Drilling || row < Row;
                text_of(o, "Text").text = figures ? cycle::money_or_blank(c == DebitCell ? r.debit : r.credit) : "";
            }
        }
    }
}

void TrialTarget::pointer_pressed() {
    // Index means a chart position for a tab and a visible row for the rest. A kind other than
    // "tab", "account" and "debit" is taken as the credit cell.
    if (Kind == "tab") return Task->tab_pressed(Index);
    Task->cell_pressed(Index, Kind == "account" ? TrialTask::AccountCell : Kind == "debit" ? TrialTask::DebitCell : TrialTask::CreditCell);
}

namespace {
// The quoted names are separate from the C++ ones, so renaming a member leaves its registered name
// unchanged.
const host::Registration<TrialTask> kTrialTask("TrialTask", [](auto& c) {
    using C = TrialTask;
    C::register_common(c);
    c.field("Rows", &C::Rows).field("LedgerGroup", &C::LedgerGroup).field("LedgerName", &C::LedgerName);
    c.field("LedgerRows", &C::LedgerRows).field("LedgerTotals", &C::LedgerTotals).field("DrillGroup", &C::DrillGroup);
    c.field("DrillHeading", &C::DrillHeading).field("DrillEntry", &C::DrillEntry).field("Tabs", &C::Tabs);
    c.field("RevealYes", &C::RevealYes).field("RevealNo", &C::RevealNo);
    c.field("BlankFill", &C::BlankFill).field("CurrentRowFill", &C::CurrentRowFill).field("TabColour", &C::TabColour);
    c.field("OpenTabColour", &C::OpenTabColour);
    c.field("Drilling", &C::Drilling).field("Row", &C::Row).field("SheetRows", &C::SheetRows);
    c.field("Chosen", &C::Chosen).field("Drill", &C::Drill).field("Drills", &C::Drills).field("Account", &C::Account);
    c.field("Reveal", &C::Reveal);
    c.routine("Confirm", &C::Confirm);
    c.routine("AnswerReveals", &C::AnswerReveals).routine("AnswerHides", &C::AnswerHides);
    cycle::NumberPadKeys<TrialTask>::register_keys(c);
    c.routine("Backspace", &C::Backspace).routine("ClearCell", &C::ClearCell);
});
const host::Registration<TrialTarget> kTrialTarget("TrialTarget", [](auto& c) {
    c.field("Task", &TrialTarget::Task).field("Kind", &TrialTarget::Kind).field("Index", &TrialTarget::Index);
});
}  // namespace
