/*
 * Takes the player through a case's entries one at a time, each in two stages: the rows are judged
 * as an entry, then as balances after posting. Posting tells the stages apart: it decides which
 * cells are open, what Confirm() judges and what resume() must rebuild. Key and pointer handlers
 * change Row, Chosen, Open and lines_, and frame() redraws from them through show(). A right entry
 * passes from judge_entry() to judge_posting(), which updates balances_ with post(), advances
 * Entry and calls start_entry() or finish(). start() has to run before the rest, as it fills
 * balances_ and Entries.
 */
#include "cycle/adjusting_task.h"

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
const char* side_word(Side s) { return s == Side::Debit ? "借方" : "貸方"; }
// Indexed by AdjustingTask::Cell, so the order must follow that enum: cell(r, DebitCell) looks up
// name 1, "Debit".
const char* const kCellNames[] = {"Account", "Debit", "Credit", "Balance"};
}  // namespace

// An unchosen account (-1) reads as "", which judge_entry() reports as a row with no account.
std::string AdjustingTask::account_on(int row) const {
    const int a = lines_[static_cast<std::size_t>(row)].account;
    return a < 0 ? "" : case_->chart[static_cast<std::size_t>(a)].name;
}

host::Object& AdjustingTask::cell(int row, int c) const { return Rows[static_cast<std::size_t>(row)]->child_or_throw(kCellNames[c]); }

void AdjustingTask::start() {
    Entries = static_cast<int>(entries().size());
    // The signed balances before any entry of this task: closing starts from the adjusted ledgers,
    // adjusting from the unadjusted ones. post() adds to them from here on.
    for (const books::Ledger& l : closing() ? cycle_->adjusted_ledgers : cycle_->ledgers) balances_[l.account] = l.balance();
    Title->text = std::string(word()) + "　" + case_->title;
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        const bool used = i < case_->chart.size();
        Tabs[i]->set_active(used);
        if (used) text_of(*Tabs[i], "Text").text = case_->chart[i].name;
    }
    // Must come before start_entry() and show(): a running task reads adjustment(), which would
    // index an empty list.
    if (Entries == 0) {
        Notice->text = closing() ? "這個案例沒有要結清的科目。" : "這個案例沒有期末調整。";
        finish(false);
        return;
    }
    start_entry();
    Notice->text = "選一列的「會計科目」格，點右邊的科目寫進去，再在借方或貸方填金額；整筆填好按「確定」。";
    // rows() is capped by the scene's Rows, so a longer entry cannot be written in full. If
    // several are too long, the notice names the last of them.
    for (const books::Entry& e : entries())
        if (e.lines.size() > Rows.size())
            Notice->text = "第 " + std::to_string(e.no) + " 筆" + entry_word() + "有 " + std::to_string(e.lines.size()) + " 列，超過畫面的 " +
                           std::to_string(Rows.size()) + " 列，只能寫到前 " + std::to_string(Rows.size()) + " 列。";
    show();
}

// The entry on show (twice its number, and one more while it is being posted), and each row's
// account, figures and balance side.
cycle::Kept AdjustingTask::snapshot() const {
    cycle::Kept k;
    // Entry 2 gives 4 while it is being written and 5 while it is being posted; resume() undoes
    // this with / 2 and % 2.
    k.step = Entry * 2 + (Posting ? 1 : 0);
    for (int r = 0; r < rows(); ++r) {
        const Line& l = lines_[static_cast<std::size_t>(r)];
        const std::string n = std::to_string(r);
        if (l.account >= 0) k.cells["a" + n] = std::to_string(l.account);
        // Row 0 has the keys d0, c0 and b0 for debit, credit and balance. Empty figures are left
        // out.
        for (int f = 0; f < 3; ++f)
            if (!l.figures[f].empty()) k.cells[std::string(1, "dcb"[f]) + n] = l.figures[f].typed();
        if (Posting) k.cells["s" + n] = std::to_string(l.balance_side);
    }
    if (missed_entry_) k.cells["missed"] = "1";
    return k;
}

bool AdjustingTask::resume(const cycle::Kept& kept) {
    // An entry number past the end would leave adjustment() nothing to index: with 3 entries, step
    // 6 means entry 3 and is turned down.
    if (kept.step < 0 || kept.step / 2 >= Entries) return false;
    // Entry itself is the loop counter because adjustment() reads it. Each earlier entry is posted
    // again on the opening balances, so balances_ stand as they did when the state was kept.
    for (Entry = 0; Entry < kept.step / 2; ++Entry) post(adjustment());
    start_entry();
    std::vector<std::string> accounts;
    for (int r = 0; r < rows(); ++r) {
        Line& l = lines_[static_cast<std::size_t>(r)];
        const std::string n = std::to_string(r);
        const std::string a = kept.cell("a" + n);
        if (!a.empty()) {
            l.account = std::atoi(a.c_str());
            // The index comes from kept text, so it is checked before account_on() uses it on the
            // chart.
            if (l.account < 0 || l.account >= static_cast<int>(case_->chart.size())) return false;
        }
        // digits() appends, so this relies on start_entry() having just emptied the figures.
        for (int f = 0; f < 3; ++f) l.figures[f].digits(kept.cell(std::string(1, "dcb"[f]) + n));
        l.balance_side = kept.cell("s" + n) == "1" ? 1 : 0;
        accounts.push_back(account_on(r));
    }
    // judge_posting() looks up the ledger row of each row's account, so the posting stage is
    // restored only when every line of the entry has a row of its own.
    if (kept.step % 2 == 1) {
        // Posting follows a right entry: its rows hold the entry's accounts, each once.
        for (const books::Posting& p : adjustment().lines) {
            const auto it = std::find(accounts.begin(), accounts.end(), p.account);
            if (it == accounts.end()) return false;
            it->clear();
        }
        Posting = true;
        Chosen = BalanceCell;
    }
    missed_entry_ = kept.cell("missed") == "1";
    // Replaces the start time set by start_entry(), so the cells judged next are timed from the
    // kept seconds.
    entry_started_ = kept.seconds;
    show();
    return true;
}

// Debits add and credits subtract, so a positive balance is a debit one: 11,000 after a credit of
// 3,500 becomes 7,500. An account not met before starts at 0.
void AdjustingTask::post(const books::Entry& e) {
    for (const books::Posting& p : e.lines) balances_[p.account] += p.side == Side::Debit ? p.amount : -p.amount;
}

void AdjustingTask::start_entry() {
    for (Line& l : lines_) l = Line{};
    Posting = false;
    // Either stage can set this flag and only a new entry clears it, so FirstTry counts an entry
    // only when both confirmations were right at once.
    missed_entry_ = false;
    entry_started_ = Seconds;
    Row = 0;
    Chosen = AccountCell;
}

void AdjustingTask::frame(bool moved) {
    // The focus ring chooses the cell it moves onto (Tab); a tap chooses as well.
    const host::Object* focus = host::focused_object();
    // Finished is tested before rows(), since Entry may then equal Entries. Only cells open in the
    // present stage can be chosen: balance cells while posting, the other three before.
    for (int r = 0; moved && !Finished && r < rows(); ++r)
        for (int c = 0; c < kCells; ++c)
            if (focus == &cell(r, c) && (c == BalanceCell) == Posting) Row = r, Chosen = c;
    // The key and pointer handlers leave the drawing to this call, made on every frame until the
    // task ends; finish() draws the final state itself.
    if (!Finished) show();
}

void AdjustingTask::cell_pressed(int row, int c) {
    if (Finished || row >= rows() || (c == BalanceCell) != Posting) return;
    // Enter on the cell the focus ring chose confirms the entry.
    if (Row == row && Chosen == c && host::focused_object() == &cell(row, c)) return Confirm();
    Row = row;
    Chosen = c;
}

void AdjustingTask::tab_pressed(int index) {
    if (Finished || index >= static_cast<int>(case_->chart.size())) return;
    // Set before the Posting check, so a tab still shows its balance during posting while the
    // row's account stays as judged.
    Open = index;
    if (Posting) return;
    Line& l = lines_[static_cast<std::size_t>(Row)];
    l.account = index;
    l.wrong[AccountCell] = false;
    // Moves on to an amount so that the next digits have somewhere to go; an amount cell already
    // chosen stays chosen.
    if (Chosen == AccountCell) Chosen = DebitCell;
}

void AdjustingTask::type(const std::string& digits) {
    if (Finished) return;
    // figure() subtracts DebitCell to index the figures: debit, credit and balance give 0, 1 and
    // 2, but the account cell would give -1 and has to stop here.
    if (Chosen == AccountCell) {
        Notice->text = "科目格要點右邊的科目；金額請先點借方、貸方或餘額格。";
        return;
    }
    figure(Row, Chosen).digits(digits);
    lines_[static_cast<std::size_t>(Row)].wrong[Chosen] = false;
}

void AdjustingTask::Backspace() {
    if (Finished) return;
    Line& l = lines_[static_cast<std::size_t>(Row)];
    if (Chosen == AccountCell) l.account = -1;
    else figure(Row, Chosen).backspace();
    // An edited cell loses its mark until the next Confirm() judges it again.
    l.wrong[Chosen] = false;
}

void AdjustingTask::ClearCell() {
    if (Finished) return;
    Line& l = lines_[static_cast<std::size_t>(Row)];
    if (Chosen == AccountCell) l.account = -1;
    else figure(Row, Chosen).clear();
    l.wrong[Chosen] = false;
}

void AdjustingTask::ToggleSide() {
    if (Finished || !Posting) return;
    Line& l = lines_[static_cast<std::size_t>(Row)];
    // Figures hold digits without a sign, so the side is kept apart as 0 (借) or 1 (貸), and this
    // flips it.
    l.balance_side = 1 - l.balance_side;
    l.wrong[BalanceCell] = false;
}

std::string AdjustingTask::question() const {
    return std::string(word()) + " 第 " + std::to_string(adjustment().no) + " 筆（" + adjustment().text + "）";
}

std::string AdjustingTask::basis() const {
    return closing() ? books::closing_basis(*case_, adjustment()) : books::adjustment_basis(*case_, *cycle_, adjustment());
}

const books::LedgerRow* AdjustingTask::posted_row(const std::string& account) const {
    return closing() ? books::closed_row(*cycle_, adjustment(), account) : books::adjusted_row(*cycle_, adjustment(), account);
}

void AdjustingTask::Confirm() {
    if (Finished) return;
    if (Posting) judge_posting();
    else judge_entry();
}

// Pairs each row with an unused line of the same account, then compares both amounts. Any reason
// collected keeps the entry open for another try; with none, the same rows go on to posting.
void AdjustingTask::judge_entry() {
    const books::Entry& e = adjustment();
    const std::string basis = this->basis();
    const std::string no = std::to_string(e.no) + ".";
    const double seconds = Seconds - entry_started_;
    auto record = [&](const std::string& account, const char* cell, Money given, Money expected, const std::string& reason) {
        // A cell that is blank and should be blank is not recorded, so the empty credit of a debit
        // line does not count as a right answer.
        if (given == 0 && expected == 0) return;
        this->record(no + account + "#" + cell, question() + "：「" + account + "」的" + (cell[0] == 'd' ? "借方" : "貸方"),
                     cycle::money_or_blank(given), cycle::money_or_blank(expected), word(), reason, given == expected, seconds);
    };
    std::vector<std::string> reasons;
    // A line is used up by the row that matches it, so when an entry has an account once, a second
    // row with that account finds no line and is told so.
    std::vector<bool> used(e.lines.size(), false);
    for (int r = 0; r < rows(); ++r) {
        Line& l = lines_[static_cast<std::size_t>(r)];
        const std::string account = account_on(r);
        const Money debit = l.figures[0].value(), credit = l.figures[1].value();
        const std::string at = "第 " + std::to_string(r + 1) + " 列：";
        std::size_t match = e.lines.size();
        for (std::size_t i = 0; i < e.lines.size(); ++i)
            if (!used[i] && e.lines[i].account == account) match = i;
        for (bool& w : l.wrong) w = false;
        if (match == e.lines.size()) {
            l.wrong[AccountCell] = true;
            const bool twice = std::any_of(e.lines.begin(), e.lines.end(), [&](auto& p) { return p.account == account; });
            const std::string reason = account.empty() ? at + "還沒有選科目"
                                       : twice        ? at + "「" + account + "」在這筆分錄只記一次"
                                                      : at + "這筆" + entry_word() + "不記「" + account + "」";
            reasons.push_back(reason);
            // A repeated account is not recorded again: its cells were already judged under the
            // same key on the row that took the line.
            if (!account.empty() && !twice) {
                record(account, "debit", debit, 0, reason);
                record(account, "credit", credit, 0, reason);
            }
            continue;
        }
        used[match] = true;
        const books::Posting& p = e.lines[match];
        const Money want_debit = p.side == Side::Debit ? p.amount : 0, want_credit = p.side == Side::Credit ? p.amount : 0;
        l.wrong[DebitCell] = debit != want_debit;
        l.wrong[CreditCell] = credit != want_credit;
        std::string reason;
        if (l.wrong[DebitCell] || l.wrong[CreditCell]) {
            const books::ChartAccount& a = *case_->account(account);
            // An amount on the side that should be empty brings up the rule; otherwise only the
            // amount is called wrong. With 3,500 due in debit, 3,500 in credit gets the rule,
            // while 3,000 in debit gets the amount message.
            const bool other_side = (p.side == Side::Debit ? credit : debit) != 0;
            if (!other_side) reason = at + "「" + account + "」的金額不對";
            else if (closing()) reason = at + books::closing_rule(*case_, e, p);
            else reason = at + books::account_rule(a) + "；這筆調整使它" + (p.side == a.normal ? "增加" : "減少") + "，記在" + side_word(p.side);
            reasons.push_back(reason);
        }
        record(account, "debit", debit, want_debit, l.wrong[DebitCell] ? reason : "");
        record(account, "credit", credit, want_credit, l.wrong[CreditCell] ? reason : "");
    }
    // The lines left out are missed cells too.
    for (std::size_t i = 0; i < e.lines.size(); ++i)
        if (!used[i]) record(e.lines[i].account, e.lines[i].side == Side::Debit ? "debit" : "credit", 0, e.lines[i].amount, basis);
    // A line left out adds no reason itself. Where there are as many rows as lines, it means some
    // row matched nothing and gave one.
    if (!reasons.empty()) {
        missed_entry_ = true;
        std::string text;
        // At most three reasons go into the notice; the other wrong cells still show their marks.
        for (std::size_t i = 0; i < reasons.size() && i < 3; ++i) text += "× " + reasons[i] + "\n";
        Notice->text = text + "依據：" + basis;
        for (int r = 0; r < rows(); ++r)
            for (int c = 0; c < BalanceCell; ++c)
                if (lines_[static_cast<std::size_t>(r)].wrong[c]) {
                    Row = r, Chosen = c;
                    // Ends the outer loop as well, so the choice rests on the first wrong cell
                    // from the top.
                    r = rows();
                    break;
                }
        return;
    }
    Posting = true;
    Row = 0;
    Chosen = BalanceCell;
    for (int r = 0; r < rows(); ++r) {
        const std::string account = account_on(r);
        const Money before = balances_[account];
        const books::ChartAccount& a = *case_->account(account);
        // The side starts where the balance stood before posting, or on the account's normal side
        // when that was 0. If the posting carries the balance across zero, the player has to turn
        // it.
        lines_[static_cast<std::size_t>(r)].balance_side = before != 0 ? (before > 0 ? 0 : 1) : (a.normal == Side::Debit ? 0 : 1);
    }
    // The + 3 steps over the full-width colon, three bytes in UTF-8, so only the text after the
    // last one is shown.
    Notice->text = "✓ 分錄正確：" + basis.substr(basis.rfind("：") + 3) + "。\n現在過帳：在每一列填入這個科目過帳後的餘額，按「確定」。";
}

void AdjustingTask::judge_posting() {
    const books::Entry& e = adjustment();
    const double seconds = Seconds - entry_started_;
    std::vector<std::string> reasons;
    for (int r = 0; r < rows(); ++r) {
        Line& l = lines_[static_cast<std::size_t>(r)];
        const std::string account = account_on(r);
        // The expected balance comes from the derived ledger row, not from balances_, which lacks
        // this entry until post() below.
        const books::LedgerRow& row = *posted_row(account);
        // Undoes the posting to explain the result: 7,500 after a credit of 3,500 gives 7,500 -
        // (-3,500) = 11,000.
        const Money before = row.balance - (row.side == Side::Debit ? row.amount : -row.amount);
        // The side supplies the sign, so 500 on 貸 is -500. A blank counts as 0 on either side,
        // which is right for an account that ends at zero.
        const Money given = (l.balance_side == 0 ? 1 : -1) * l.figures[2].value();
        l.wrong[BalanceCell] = given != row.balance;
        std::string reason;
        if (l.wrong[BalanceCell]) {
            reason = "「" + account + "」過帳前餘額 " + books::balance_text(before) + "，" + side_word(row.side) + " " +
                     books::format_money(row.amount) + "，得 " + books::balance_text(row.balance) + "（" +
                     books::account_rule(*case_->account(account)) + "）";
            reasons.push_back(reason);
        }
        record(std::to_string(e.no) + "." + account + "#balance", question() + "：「" + account + "」過帳後的餘額",
               l.figures[2].empty() ? "" : books::balance_text(given), books::balance_text(row.balance), word(), reason,
               !l.wrong[BalanceCell], seconds);
    }
    if (!reasons.empty()) {
        missed_entry_ = true;
        std::string text;
        for (const std::string& r : reasons) text += (text.empty() ? "× " : "\n× ") + r;
        Notice->text = text;
        for (int r = 0; r < rows(); ++r)
            if (lines_[static_cast<std::size_t>(r)].wrong[BalanceCell]) {
                Row = r;
                break;
            }
        return;
    }
    // Reached only when every balance is right, so failed tries leave balances_ alone and the
    // entry is posted once.
    post(e);
    FirstTry += missed_entry_ ? 0 : 1;
    Notice->text = "✓ 第 " + std::to_string(e.no) + " 筆" + entry_word() + "已過帳。";
    ++Entry;
    // Entry and FirstTry are raised before this, so finish() counts the last entry too.
    if (Entry >= Entries) return finish(false);
    start_entry();
}

// Entry is the number of entries posted, so one still open at the time limit goes into neither
// count: 5 posted with 3 right first time gives 3 and 2.
void AdjustingTask::finish(bool by_time) {
    if (Finished) return;
    end(by_time, std::string(word()) + "完成！",
        "完成 " + std::to_string(Entry) + " / " + std::to_string(Entries) + " 筆" + entry_word() + "，一次就正確 " +
            std::to_string(FirstTry) + " 筆；用時 " + cycle::clock_text(Seconds),
        FirstTry, Entry - FirstTry,
        std::string(word()) + (by_time ? "時間到" : "完成") + "：" + std::to_string(Entry) + " 筆，一次正確 " +
            std::to_string(FirstTry) + " 筆");
    show();
}

void AdjustingTask::show() {
    Clock->text = clock_.text();
    // Holds the number within the total: after the last of 5 entries Entry is 5, and min(6, 5)
    // shows 5. With no entries it shows 1.
    Progress->text = "第 " + std::to_string(std::min(Entry + 1, std::max(Entries, 1))) + " / " + std::to_string(Entries) + " 筆";
    for (std::size_t i = 0; i < Tabs.size() && i < case_->chart.size(); ++i) {
        const bool open = static_cast<int>(i) == Open;
        Tabs[i]->component<host::Image>().colour = open ? OpenTabColour : TabColour;
        text_of(*Tabs[i], "Text").colour = open ? CellColour : TextColour;
    }
    if (Open >= 0) {
        const std::string& name = case_->chart[static_cast<std::size_t>(Open)].name;
        LedgerLine->text = "「" + name + "」目前餘額 " + books::balance_text(balances_[name]);
    } else {
        LedgerLine->text = "點右上的科目寫進選好的列，也看得到它目前的餘額";
    }
    SideButton->set_active(Posting && !Finished);
    // Must return before adjustment() is read, as Entry equals Entries after the last posting.
    if (Finished) {
        for (host::ObjectRef& r : Rows) r->set_active(false);
        return;
    }
    const books::Entry& e = adjustment();
    const books::Fact* fact = nullptr;
    // A fact belongs to the entry with the same line value. Closing entries get none and show only
    // their own text.
    for (const books::Fact& f : case_->facts)
        if (!closing() && f.line == e.line) fact = &f;
    FactHeading->text = "第 " + std::to_string(e.no) + " 筆" + entry_word() + (fact ? std::string("　") + books::fact_kind_word(fact->kind) : "");
    FactText->text = fact && fact->text != e.text ? fact->text + "\n" + e.text : e.text;
    for (int r = 0; r < static_cast<int>(Rows.size()); ++r) {
        host::Object& row = *Rows[static_cast<std::size_t>(r)];
        row.set_active(r < rows());
        if (r >= rows()) continue;
        const Line& l = lines_[static_cast<std::size_t>(r)];
        for (int c = 0; c < kCells; ++c) {
            host::Object& o = cell(r, c);
            const bool open = (c == BalanceCell) == Posting;
            auto& image = o.component<host::Image>();
            image.raycast = open;
            // Locked wins over wrong, and wrong over chosen, so a wrong cell keeps its fill even
            // while it is chosen.
            image.colour = !open ? LockedFill : l.wrong[c] ? WrongFill : Row == r && Chosen == c ? ChosenColour : CellColour;
            std::string shown = c == AccountCell ? account_on(r) : l.figures[c - DebitCell].shown();
            if (c == BalanceCell && Posting) shown = (l.balance_side == 0 ? "借 " : "貸 ") + shown;
            // The mark stands close to the figure: the cells are narrow.
            text_of(o, "Text").text = (l.wrong[c] ? "×" : "") + shown;
        }
    }
    if (Posting)
        text_of(*SideButton, "Text").text = std::string("第 ") + std::to_string(Row + 1) + " 列餘額在" +
                                            (lines_[static_cast<std::size_t>(Row)].balance_side == 0 ? "借" : "貸");
}

// Index is the tab for "tab" and the row otherwise. A Kind not named here falls through to the
// balance cell.
void AdjustingTarget::pointer_pressed() {
    if (Kind == "tab") return Task->tab_pressed(Index);
    const int c = Kind == "account" ? AdjustingTask::AccountCell
                  : Kind == "debit" ? AdjustingTask::DebitCell
                  : Kind == "credit" ? AdjustingTask::CreditCell
                                     : AdjustingTask::BalanceCell;
    Task->cell_pressed(Index, c);
}

namespace {
const host::Registration<AdjustingTask> kAdjustingTask("AdjustingTask", [](auto& c) {
    using C = AdjustingTask;
    C::register_common(c);
    c.field("FactHeading", &C::FactHeading).field("FactText", &C::FactText).field("LedgerLine", &C::LedgerLine);
    c.field("Tabs", &C::Tabs).field("Rows", &C::Rows).field("SideButton", &C::SideButton);
    c.field("LockedFill", &C::LockedFill).field("TabColour", &C::TabColour);
    c.field("OpenTabColour", &C::OpenTabColour);
    // Kind is a registered field, so one component serves both tasks: "closing" switches the
    // entries, opening balances and wording.
    c.field("Kind", &C::Kind).field("Entry", &C::Entry).field("Entries", &C::Entries).field("Posting", &C::Posting);
    c.field("Row", &C::Row).field("Chosen", &C::Chosen).field("Open", &C::Open);
    c.routine("Confirm", &C::Confirm).routine("ToggleSide", &C::ToggleSide);
    cycle::NumberPadKeys<AdjustingTask>::register_keys(c);
    c.routine("Backspace", &C::Backspace).routine("ClearCell", &C::ClearCell);
});
const host::Registration<AdjustingTarget> kAdjustingTarget("AdjustingTarget", [](auto& c) {
    c.field("Task", &AdjustingTarget::Task).field("Kind", &AdjustingTarget::Kind).field("Index", &AdjustingTarget::Index);
});
}  // namespace
