/*
 * Posts a case's journal to its ledgers one line at a time: the player puts the current line on an
 * account and types its amount and the new balance, and Confirm() judges them against the row the
 * derived cycle holds. start() flattens the journal into places_, so Line alone says how far the
 * play has come, while posted_ holds the rows shown so far, opening rows first. Drops, taps, focus
 * and pad keys change Target, Open, Chosen, figures_ and BalanceSide, and frame() redraws from
 * them. A wrong answer leaves Line where it is, and finish() ends the play after the last line or
 * at the clock's limit.
 */
#include "cycle/posting_task.h"

#include <algorithm>
#include <cstdlib>

#include "cycle/cycle_play.h"
#include "host/clock.h"
#include "host/input.h"
#include "host/logging.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"

using books::Side;

namespace {
const char* side_word(Side s) { return s == Side::Debit ? "借" : "貸"; }

std::string short_memo(const std::string& memo) {
    // Up to twelve characters of the memo, the way a ledger's narrow 摘要 column holds it.
    std::size_t at = 0;
    // Steps by whole UTF-8 characters, because a cut inside one would leave broken text. The first
    // byte gives the length: a Chinese character starting with 0xE6 takes 3 bytes, so a memo of 13
    // such characters (39 bytes) is cut at byte 36 and gets the "…".
    for (int n = 0; n < 12 && at < memo.size(); ++n) {
        const unsigned char c = static_cast<unsigned char>(memo[at]);
        at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    return at < memo.size() ? memo.substr(0, at) + "…" : memo;
}

// A missing child throws here, so a row or cell laid out without the expected name fails at once
// instead of staying blank.
host::TextLabel& text_of(host::Object& o, const char* child) { return o.child_or_throw(child).component<host::TextLabel>(); }
}  // namespace

// Valid only while Line is below Lines. After the last line is posted Line equals Lines, so
// callers check Finished first.
const books::Posting& PostingTask::posting() const {
    const Place& p = places_[static_cast<std::size_t>(Line)];
    return case_->journal[p.entry].lines[p.line];
}

// The row the core's own posting wrote for this line.
const books::LedgerRow& PostingTask::expected_row() const {
    // Entry number, side and amount together pick the row. The reference points into the cycle's
    // own ledger, so it stays good when Line moves on.
    const books::Posting& p = posting();
    const books::Ledger& ledger = *cycle_->ledger(p.account);
    for (const books::LedgerRow& r : ledger.rows)
        if (r.entry == entry().no && r.side == p.side && r.amount == p.amount) return r;
    // A journal line with no row means the case and its derived cycle disagree; there is no right
    // balance to judge against, so the task cannot go on.
    throw host::Failure(host::FailureKind::MissingRow, "PostingTask: no ledger row for entry " + std::to_string(entry().no));
}

void PostingTask::start() {
    for (std::size_t e = 0; e < case_->journal.size(); ++e)
        for (std::size_t l = 0; l < case_->journal[e].lines.size(); ++l) places_.push_back({e, l});
    Lines = static_cast<int>(places_.size());
    // Rows with entry 0 are the opening balances and are there from the beginning. The others are
    // left out until the player has posted their lines. resume() builds on this, so start() has to
    // run before it.
    for (const books::Ledger& l : cycle_->ledgers) {
        auto& rows = posted_[l.account];
        for (const books::LedgerRow& r : l.rows)
            if (r.entry == 0) rows.push_back(r);
    }
    Title->text = (Form == "T" ? "過帳（T字帳）　" : "過帳　") + case_->title;
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        // Tabs follow the chart's order, so a tab's index is also the account's index in Target
        // and Open; tabs beyond the chart are hidden.
        const bool used = i < case_->chart.size();
        Tabs[i]->set_active(used);
        if (used) text_of(*Tabs[i], "Text").text = case_->chart[i].name;
    }
    Notice->text = "把目前這一行拖到它的帳戶（或點一下這一行，再點帳戶），再填金額與餘額，按「確定」。";
    show();
}

// The line to post, the ledger it was put on, and what is typed into the new row.
cycle::Kept PostingTask::snapshot() const {
    cycle::Kept k;
    k.step = Line;
    // The balance side is kept only along with a target, since putting the line on a ledger sets
    // the side afresh.
    if (Target >= 0) k.cells["target"] = std::to_string(Target), k.cells["side"] = std::to_string(BalanceSide);
    for (int c = 0; c < 3; ++c)
        if (!figures_[c].empty()) k.cells["c" + std::to_string(c)] = figures_[c].typed();
    // Kept so that leaving and coming back does not turn a missed line into a first-try one.
    if (missed_line_) k.cells["missed"] = "1";
    return k;
}

bool PostingTask::resume(const cycle::Kept& kept) {
    // A step equal to Lines is refused too: it would leave no line to post.
    if (kept.step < 0 || kept.step >= Lines) return false;
    // The lines before it were posted right: their rows are the core's.
    for (Line = 0; Line < kept.step; ++Line) posted_[posting().account].push_back(expected_row());
    const std::string target = kept.cell("target");
    if (!target.empty()) {
        const int account = std::atoi(target.c_str());
        if (account < 0 || account >= static_cast<int>(case_->chart.size())) return false;
        // put_on() guesses the balance side from the rows already posted, so those rows must be
        // back first, and the side the player had chosen is restored after it.
        put_on(account);
        BalanceSide = kept.cell("side") == "1" ? 1 : 0;
        for (int c = 0; c < 3; ++c) figures_[c].digits(kept.cell("c" + std::to_string(c)));
    }
    missed_line_ = kept.cell("missed") == "1";
    // Seconds is set from the kept play only after resume() returns, so the line's starting time
    // is taken from the kept value itself.
    line_started_ = kept.seconds;
    show();
    return true;
}

void PostingTask::frame(bool moved) {
    // A drop is taken up first, so that choosing a cell in the same frame already finds a target.
    follow_chip();
    // The focus ring chooses the cell it moves onto (Tab); a tap chooses as well.
    const host::Object* focus = host::focused_object();
    for (int cell = 0; cell < 3 && moved; ++cell)
        if (focus == &*cell_object(cell)) choose(cell);
    show();
}

void PostingTask::follow_chip() {
    const host::Object* parent = Chip->parent();
    for (std::size_t i = 0; i < Tabs.size(); ++i)
        if (parent == &*Tabs[i]) {
            // The chip goes back home before the line is put on the ledger. If it stayed under the
            // tab, every later call would find it there and put the line on that account again.
            ChipHome->component<host::DropCell>().accept(Chip->component<host::DragItem>());
            put_on(static_cast<int>(i));
            return;
        }
}

void PostingTask::put_on(int account) {
    if (Finished) return;
    // Target must be set before choose(), which ignores cells while the line has no ledger. Open
    // follows it so that the new row is on screen.
    Target = Open = account;
    wrong_tab_ = -1;
    const books::Side side = posting().side;
    // A first cell is chosen only when there is none, so moving the line to another account keeps
    // the player's cell.
    if (Chosen < 0) choose(side == Side::Debit ? 0 : 1);
    // The balance is most often on the side it stood on before this line.
    const auto& rows = posted_[case_->chart[static_cast<std::size_t>(account)].name];
    // Balances are signed, debit above zero and credit below. A last balance of -500 starts the
    // side at 1 (貸); with no rows or a zero balance the account's normal side decides.
    const books::Money before = rows.empty() ? 0 : rows.back().balance;
    BalanceSide = before != 0 ? (before > 0 ? 0 : 1) : (case_->chart[static_cast<std::size_t>(account)].normal == Side::Debit ? 0 : 1);
}

void PostingTask::choose(int cell) {
    if (Finished || Target < 0) return;
    Chosen = cell;
}

void PostingTask::target_pressed(const std::string& kind, int index) {
    if (Finished) return;
    if (kind == "tab") {
        // A tab opens its ledger for reading only when no item is selected; with the line
        // selected, the press belongs to putting it on that account. Looking at another ledger
        // changes Open but leaves Target alone.
        if (!host::selected_item() && index < static_cast<int>(case_->chart.size())) Open = index;
        return;
    }
    // Any kind other than a tab, debit or credit counts as the balance cell.
    const int cell = kind == "debit" ? 0 : kind == "credit" ? 1 : 2;
    if (Target < 0) {
        Notice->text = "先把目前這一行放到它的帳戶，才能填金額。";
        return;
    }
    // Enter on the cell the focus ring chose confirms the row.
    if (Chosen == cell && host::focused_object() == &*cell_object(cell)) return Confirm();
    choose(cell);
}

void PostingTask::type(const std::string& digits) {
    if (Finished) return;
    // The line may have been dropped since the last frame, so the drop is taken up before Target
    // is checked; otherwise the first digit would be refused.
    follow_chip();
    if (Target < 0 || Chosen < 0) {
        Notice->text = "先把目前這一行放到它的帳戶，再點要填的格子。";
        return;
    }
    figure(Chosen).digits(digits);
    // The × describes the figure that was judged, so it goes as soon as that figure is edited.
    wrong_[Chosen] = false;
}

void PostingTask::Backspace() {
    if (!Finished && Chosen >= 0) figure(Chosen).backspace(), wrong_[Chosen] = false;
}

void PostingTask::ClearCell() {
    if (!Finished && Chosen >= 0) figure(Chosen).clear(), wrong_[Chosen] = false;
}

void PostingTask::ToggleSide() {
    if (Finished || Target < 0) return;
    BalanceSide = 1 - BalanceSide;
    // The side is part of the balance answer, so changing it clears the balance cell's mark and no
    // other.
    wrong_[2] = false;
}

void PostingTask::Confirm() {
    if (Finished) return;
    // As in type(), a drop made since the last frame counts before the row is judged.
    follow_chip();
    if (Target < 0) {
        Notice->text = "先把目前這一行拖到它的帳戶（或點一下這一行，再點帳戶）。";
        return;
    }
    const books::Posting& p = posting();
    const books::Entry& e = entry();
    const std::string date = case_->date_text(e.month, e.day);
    // The item names the entry and its line counted from 1: the first line of entry 3 gives
    // "3.1#", and the balance cell "3.1#balance".
    const std::string item = std::to_string(e.no) + "." + std::to_string(places_[static_cast<std::size_t>(Line)].line + 1) + "#";
    const std::string question = "過帳 " + date + " " + e.text + "：" + p.account + " " + side_word(p.side) + " " + books::format_money(p.amount);
    const books::ChartAccount& account = *case_->account(p.account);
    // Time runs from when this line came up, so a second try on it includes the time of the first.
    const double seconds = Seconds - line_started_;
    auto record = [&](const std::string& cell, const std::string& given, const std::string& expected, bool right,
                      const std::string& reason) {
        this->record(item + cell, question, given, expected, "過帳", reason, right, seconds);
    };
    const std::string& chosen = case_->chart[static_cast<std::size_t>(Target)].name;
    // The ledger is judged before any figure. On the wrong account only the "ledger" cell is
    // recorded, and the line comes off it for another choice while the figures typed stay.
    if (chosen != p.account) {
        const std::string reason = "這一行的科目是「" + p.account + "」，要過入「" + p.account + "」的分類帳，不是「" + chosen + "」";
        record("ledger", chosen, p.account, false, reason);
        wrong_tab_ = Target;
        Target = -1;
        Chosen = -1;
        missed_line_ = true;
        Notice->text = "× " + reason + "。";
        return;
    }
    record("ledger", chosen, p.account, true, "");

    const books::LedgerRow& row = expected_row();
    // Takes this line back out of the balance after it: 5,000 after a debit of 2,000 gives 3,000
    // before, and -1,000 after a credit of 2,000 gives 1,000.
    const books::Money before = row.balance - (p.side == Side::Debit ? p.amount : -p.amount);
    const std::string rule = books::account_rule(account);
    std::vector<std::string> reasons;
    bool all_right = true;
    for (int cell = 0; cell < 2; ++cell) {
        const Side column = cell == 0 ? Side::Debit : Side::Credit;
        const books::Money expected = p.side == column ? p.amount : 0;
        const books::Money given = figure(cell).value();
        // The column that should be blank and was left so is no answer, so it is neither recorded
        // nor marked.
        if (expected == 0 && given == 0) continue;
        const bool right = given == expected;
        std::string reason;
        if (!right) {
            const books::Money other = figure(1 - cell).value();
            // A wrong side is told apart from a wrong amount. For a debit of 500, typing 500 under
            // credit makes both columns wrong and explains the side in each; typing 600 under
            // debit explains the amount.
            if (expected == 0 || (given == 0 && other == p.amount))
                reason = rule + "；分錄中這一行記在" + (p.side == Side::Debit ? "借方" : "貸方") + "，過入" +
                         (p.side == Side::Debit ? "借方" : "貸方") + "欄";
            else
                reason = "金額要與分錄相同：" + books::format_money(p.amount);
        }
        record(cell == 0 ? "debit" : "credit", cycle::money_or_blank(given), cycle::money_or_blank(expected), right, reason);
        wrong_[cell] = !right;
        all_right = all_right && right;
        // A figure in the wrong column gives the same reason for both cells, and the notice should
        // say it once.
        if (!right && std::find(reasons.begin(), reasons.end(), reason) == reasons.end()) reasons.push_back(reason);
    }
    // Typed figures have no sign, so the side supplies it: 3,000 with 貸 becomes -3,000. A zero
    // balance matches on either side.
    const books::Money given_balance = (BalanceSide == 0 ? 1 : -1) * figure(2).value();
    const bool balance_right = given_balance == row.balance;
    const std::string balance_reason =
        balance_right ? ""
                      : "餘額＝上一筆餘額 " + books::balance_text(before) + "，" + (p.side == Side::Debit ? "借方" : "貸方") + " " +
                            books::format_money(p.amount) + "，得 " + books::balance_text(row.balance) + "（" + rule + "）";
    // A balance left empty is recorded as blank, not as a typed zero.
    record("balance", figure(2).empty() ? "" : books::balance_text(given_balance), books::balance_text(row.balance), balance_right,
           balance_reason);
    wrong_[2] = !balance_right;
    if (!balance_right) reasons.push_back(balance_reason);
    // Line does not move until every cell is right, so the rows in posted_ are always the cycle's
    // own and the next balance builds on a correct one.
    if (!all_right || !balance_right) {
        missed_line_ = true;
        std::string text;
        for (const std::string& r : reasons) text += (text.empty() ? "× " : "\n× ") + r;
        Notice->text = text + "。改好後再按「確定」。";
        return;
    }

    posted_[p.account].push_back(row);
    // Counted before missed_line_ is cleared for the next line; a wrong ledger or a wrong figure
    // earlier on this line both cost the first try.
    FirstTry += missed_line_ ? 0 : 1;
    missed_line_ = false;
    line_started_ = Seconds;
    for (cycle::Figure& f : figures_) f.clear();
    for (bool& w : wrong_) w = false;
    Target = -1;
    Chosen = -1;
    ++Line;
    // p and row refer to the case and the cycle, not to Line, so the message still names the line
    // just posted although Line has moved on.
    Notice->text = "✓ 正確：" + p.account + " " + side_word(p.side) + " " + books::format_money(p.amount) + "，餘額 " +
                   books::balance_text(row.balance) + "。";
    // The play must be finished in this same call: with Line equal to Lines, posting() has no
    // place to read, and Finished is what keeps show() from asking.
    if (Line >= Lines) finish(false);
}

void PostingTask::finish(bool by_time) {
    // The last line and the clock can both lead here; the check keeps the result from being
    // recorded twice.
    if (Finished) return;
    Target = -1;
    end(by_time, "過帳完成！",
        "已過帳 " + std::to_string(Line) + " / " + std::to_string(Lines) + " 行，一次就正確 " + std::to_string(FirstTry) +
            " 行；用時 " + cycle::clock_text(Seconds),
        FirstTry, Line - FirstTry,
        std::string(by_time ? "過帳時間到" : "過帳完成") + "：" + std::to_string(Line) + " 行，一次正確 " + std::to_string(FirstTry) + " 行");
}

void PostingTask::show() {
    Clock->text = clock_.text();
    Progress->text = "已過帳 " + std::to_string(Line) + " / " + std::to_string(Lines) + " 行";
    show_journal();
    show_ledger();
    auto& face = text_of(*Chip, "Face");
    // Must come before any use of posting() or entry(), which have no current line once the last
    // one is posted.
    if (Finished) {
        face.text = "全部過帳完成";
        EntryText->text.clear();
    } else {
        const books::Posting& p = posting();
        const books::Entry& e = entry();
        EntryText->text = case_->date_text(e.month, e.day) + "　" + e.text;
        face.text = Target >= 0 ? "已放到「" + case_->chart[static_cast<std::size_t>(Target)].name + "」：填金額與餘額"
                                : "▶ " + p.account + "　" + side_word(p.side) + " " + books::format_money(p.amount) + "　（拖到帳戶）";
    }
    for (std::size_t i = 0; i < Tabs.size() && i < case_->chart.size(); ++i) {
        const bool open = static_cast<int>(i) == Open;
        // The wrong tab's colour wins over the open one's. After a wrong drop the two are the same
        // tab, as put_on() also opened it.
        Tabs[i]->component<host::Image>().colour = static_cast<int>(i) == wrong_tab_ ? WrongFill : open ? OpenTabColour : TabColour;
        text_of(*Tabs[i], "Text").colour = open && static_cast<int>(i) != wrong_tab_ ? CellColour : TextColour;
    }
}

void PostingTask::show_journal() {
    const int rows = static_cast<int>(JournalRows.size());
    const int start = std::clamp(Line - 2, 0, std::max(0, Lines - rows));
    for (int i = 0; i < rows; ++i) {
        host::Object& row = *JournalRows[static_cast<std::size_t>(i)];
        const int at = start + i;
        row.set_active(at < Lines);
        if (at >= Lines) continue;
        const Place& place = places_[static_cast<std::size_t>(at)];
        const books::Entry& e = case_->journal[place.entry];
        const books::Posting& p = e.lines[place.line];
        const bool posted = at < Line;
        row.component<host::Image>().colour = at == Line && !Finished ? CurrentRowColour : RowColour;
        // The date stands only on an entry's first line, and credit accounts are indented, as in a
        // written journal.
        text_of(row, "Date").text = place.line == 0 ? case_->date_text(e.month, e.day) : "";
        text_of(row, "Account").text = (p.side == Side::Credit ? "　　" : "") + p.account;
        // The account code appears once the line is posted, so the reference column also shows how
        // far the posting has come.
        text_of(row, "Ref").text = posted ? case_->account(p.account)->code : "";
        text_of(row, "Debit").text = p.side == Side::Debit ? books::format_money(p.amount) : "";
        text_of(row, "Credit").text = p.side == Side::Credit ? books::format_money(p.amount) : "";
        for (const char* child : {"Date", "Account", "Ref", "Debit", "Credit"})
            text_of(row, child).colour = posted ? MutedColour : TextColour;
    }
}

void PostingTask::show_ledger() {
    if (Form == "T") return show_t_account();
    // The new row shows only in the ledger the line was put on. Opening another one hides it, but
    // the target and the typed figures remain.
    const bool pending = Target >= 0 && Target == Open && !Finished;
    NewRow->set_active(pending);
    if (Open < 0) {
        LedgerName->text = "點右上的帳戶可以打開它的分類帳";
        for (host::ObjectRef& r : LedgerRows) r->set_active(false);
        return;
    }
    const books::ChartAccount& account = case_->chart[static_cast<std::size_t>(Open)];
    LedgerName->text = account.name + "　帳號 " + account.code;
    const auto& rows = posted_[account.name];
    const std::size_t room = LedgerRows.size();
    // When the ledger outgrows the screen its latest rows are shown: 15 rows with room for 10
    // start at index 5, so the balance the player must build on stays in view.
    const std::size_t first = rows.size() > room ? rows.size() - room : 0;
    for (std::size_t i = 0; i < room; ++i) {
        host::Object& row = *LedgerRows[i];
        const std::size_t at = first + i;
        row.set_active(at < rows.size());
        if (at >= rows.size()) continue;
        const books::LedgerRow& r = rows[at];
        text_of(row, "Date").text = case_->date_text(r.month, r.day);
        text_of(row, "Memo").text = short_memo(r.memo);
        text_of(row, "Page").text = r.page == 0 ? "✓" : std::to_string(r.page);
        text_of(row, "Debit").text = r.side == Side::Debit ? books::format_money(r.amount) : "";
        text_of(row, "Credit").text = r.side == Side::Credit ? books::format_money(r.amount) : "";
        text_of(row, "Balance").text = books::balance_text(r.balance);
    }
    // Past this point the play is not finished, so entry() has a current line to read.
    if (!pending) return;
    const books::Entry& e = entry();
    text_of(*NewRow, "Date").text = case_->date_text(e.month, e.day);
    text_of(*NewRow, "Memo").text = short_memo(e.text);
    text_of(*NewRow, "Page").text = std::to_string(e.page);
    for (int cell = 0; cell < 3; ++cell) {
        host::Object& o = *cell_object(cell);
        // A wrong mark wins over the chosen colour, so a mistake stays visible even with the cell
        // chosen.
        o.component<host::Image>().colour = wrong_[cell] ? WrongFill : Chosen == cell ? ChosenColour : CellColour;
        text_of(o, "Text").text = (wrong_[cell] ? "× " : "") + figure(cell).shown();
    }
    text_of(*SideButton, "Text").text = BalanceSide == 0 ? "借" : "貸";
}

void PostingTask::show_t_account() {
    const bool pending = Target >= 0 && Target == Open && !Finished;
    NewRow->set_active(pending);
    auto clear_sides = [&] {
        for (auto* side : {&DebitRows, &CreditRows})
            for (host::ObjectRef& r : *side) r->set_active(false);
    };
    if (Open < 0) {
        LedgerName->text = "點右上的帳戶可以打開它的分類帳";
        BalanceLine->text.clear();
        return clear_sides();
    }
    const books::ChartAccount& account = case_->chart[static_cast<std::size_t>(Open)];
    LedgerName->text = account.name + "　帳號 " + account.code;
    const auto& rows = posted_[account.name];
    // Each side shows its latest postings; the opening balance reads 期初 in place of a date.
    for (auto [side, refs] : {std::pair{Side::Debit, &DebitRows}, std::pair{Side::Credit, &CreditRows}}) {
        // Splits the rows by side without copying them; posted_ is not changed while these
        // pointers are in use.
        std::vector<const books::LedgerRow*> on_side;
        for (const books::LedgerRow& r : rows)
            if (r.side == side) on_side.push_back(&r);
        const std::size_t room = refs->size();
        const std::size_t first = on_side.size() > room ? on_side.size() - room : 0;
        for (std::size_t i = 0; i < room; ++i) {
            host::Object& row = *(*refs)[i];
            const std::size_t at = first + i;
            row.set_active(at < on_side.size());
            if (at >= on_side.size()) continue;
            const books::LedgerRow& r = *on_side[at];
            text_of(row, "Date").text = r.entry == 0 ? "期初" : case_->date_text(r.month, r.day);
            text_of(row, "Amount").text = books::format_money(r.amount);
        }
    }
    // The last row carries the running balance for both sides together, so it is read from all the
    // rows and not from one column.
    BalanceLine->text = "目前餘額 " + books::balance_text(rows.empty() ? 0 : rows.back().balance);
    if (!pending) return;
    const books::Entry& e = entry();
    const std::string date = case_->date_text(e.month, e.day);
    // The date appears on a side once its cell is chosen or holds a figure, so the other half of
    // the new row stays blank.
    text_of(*NewRow, "DebitDate").text = Chosen == 0 || !figure(0).empty() ? date : "";
    text_of(*NewRow, "CreditDate").text = Chosen == 1 || !figure(1).empty() ? date : "";
    for (int cell = 0; cell < 3; ++cell) {
        host::Object& o = *cell_object(cell);
        o.component<host::Image>().colour = wrong_[cell] ? WrongFill : Chosen == cell ? ChosenColour : CellColour;
        text_of(o, "Text").text = (wrong_[cell] ? "× " : "") + figure(cell).shown();
    }
    text_of(*SideButton, "Text").text = BalanceSide == 0 ? "借" : "貸";
}

// Tabs and cells share this one target type and hand over their kind and index; what a press means
// is decided by the task.
void PostingTarget::pointer_pressed() { Task->target_pressed(Kind, Index); }

namespace {
const host::Registration<PostingTask> kPostingTask("PostingTask", [](auto& c) {
    using C = PostingTask;
    // Besides the shared fields and tick, this hooks up the reset that forgets the cases read and
    // the cycles worked.
    C::register_common(c);
    c.field("EntryText", &C::EntryText).field("JournalRows", &C::JournalRows).field("Chip", &C::Chip).field("ChipHome", &C::ChipHome);
    c.field("Tabs", &C::Tabs).field("LedgerName", &C::LedgerName).field("LedgerRows", &C::LedgerRows).field("NewRow", &C::NewRow);
    c.field("Form", &C::Form).field("DebitRows", &C::DebitRows).field("CreditRows", &C::CreditRows).field("BalanceLine", &C::BalanceLine);
    c.field("DebitCell", &C::DebitCell).field("CreditCell", &C::CreditCell).field("BalanceCell", &C::BalanceCell);
    c.field("SideButton", &C::SideButton).field("TabColour", &C::TabColour).field("OpenTabColour", &C::OpenTabColour);
    c.field("RowColour", &C::RowColour).field("CurrentRowColour", &C::CurrentRowColour);
    c.field("Line", &C::Line).field("Lines", &C::Lines);
    c.field("Target", &C::Target).field("Open", &C::Open).field("Chosen", &C::Chosen).field("BalanceSide", &C::BalanceSide);
    c.routine("Confirm", &C::Confirm).routine("ToggleSide", &C::ToggleSide);
    cycle::NumberPadKeys<PostingTask>::register_keys(c);
    c.routine("Backspace", &C::Backspace).routine("ClearCell", &C::ClearCell);
});
const host::Registration<PostingTarget> kPostingTarget("PostingTarget", [](auto& c) {
    c.field("Task", &PostingTarget::Task).field("Kind", &PostingTarget::Kind).field("Index", &PostingTarget::Index);
});
}  // namespace
