#include "review/review.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "books/case_library.h"
#include "books/cycle.h"
#include "books/trial_errors.h"
#include "entry/entry_stage.h"
#include "host/assets.h"
#include "host/clock.h"
#include "host/random_draw.h"
#include "learn/question.h"
#include "timed/panel_key.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"
#include "learn/calendar.h"
#include "learn/reasons.h"
#include "learn/review_queue.h"
#include "tables/csv_sheet.h"
#include "tables/sheets.h"

namespace learn {
namespace {

// Empty parts are kept and there is at least one part, so parts[0] exists even for an empty key.
// "Stage1_Level1#5#增加" gives three parts, "Stage1_Level1#5" two.
std::vector<std::string> split(const std::string& key) {
    std::vector<std::string> parts(1);
    for (char c : key) {
        if (c == '#') parts.emplace_back();
        else parts.back().push_back(c);
    }
    return parts;
}

// The tables, each read at most once per rebuild.
class Tables {
public:
    // A load that throws leaves the slot empty, so the next item of that table tries again. The
    // returned reference lasts as long as this object.
    template <class Table>
    const Table& get(std::shared_ptr<Table>& slot, const char* path) {
        if (!slot) slot = tables::load_table<Table>(path);
        return *slot;
    }
    std::shared_ptr<Stage1_Level1> level1;
    std::shared_ptr<Stage1_Level2> level2;
    std::shared_ptr<Project_001> two_line;
    std::shared_ptr<Stage3_Level2> four_line;
    std::optional<tables::CsvSheet> bank;
};

template <class Table>
std::optional<ReviewItem> card_item(const Table& table, const char* table_name, const char* folder, int no,
                                    const AnswerRecord& last, const std::vector<std::string>& parts) {
    for (const auto& row : table.dataList) {
        if (row.No() != no) continue;
        ReviewItem item;
        item.card_sprite = std::string(folder) + std::to_string(no);
        if (last.kind == QuestionKind::Direction && parts.size() == 3) {
            item.increase = parts[2] == "增加";
            const bool debit = item.increase ? row.Higherstatusbool() : row.Lowerstatusbool();
            item.question = learn::direction_question(table_name, no, row.Questiontitle(), row.Assetaccounts(), item.increase, debit);
            item.question.retried_on_timeout = false;
        } else {
            item.question = learn::classification_question(table_name, no, row.Questiontitle(), row.Assetaccounts());
            item.question.retried_on_miss = false;  // review moves on after every answer
            item.question.retried_on_timeout = false;
        }
        return item;
    }
    return std::nullopt;
}

template <class Stage, class Table>
std::optional<ReviewItem> entry_review_item(const Table& table, const char* table_name, int no) {
    for (const auto& row : table.dataList) {
        if (row.No() != no) continue;
        ReviewItem item;
        Question& q = item.question;
        q.kind = QuestionKind::Entry;
        q.item = learn::entry_item(table_name, no);
        q.question = row.Questiontitle();
        q.category = "分錄";
        for (int line = 0; line < Stage::kLines; ++line) {
            const std::string& account = entry::item_of<Stage>(row, line);
            if (account == entry::kNoAccount) continue;
            item.lines.push_back({account, entry::amount_of<Stage>(row, line), entry::status_of<Stage>(row, line) == "J"});
        }
        for (bool debit : {true, false})
            for (const ReviewItem::Line& l : item.lines)
                if (l.debit == debit) {
                    if (!q.expected.empty()) q.expected += "；";
                    q.expected += (debit ? "借：" : "貸：") + l.account + " " + l.amount;
                    if (!q.reason.empty()) q.reason += "；";
                    q.reason += entry_line_rule(l.account, debit);
                }
        return item;
    }
    return std::nullopt;
}

std::optional<ReviewItem> bank_item(const tables::CsvSheet& bank, int no) {
    const auto cell = [&](const tables::CsvRecord& r, const char* name) -> std::string {
        const int c = bank.column(name);
        return c >= 0 && static_cast<std::size_t>(c) < r.cells.size() ? std::string(r.cells[c]) : "";
    };
    for (const tables::CsvRecord& r : bank.records) {
        if (cell(r, "no") != std::to_string(no)) continue;
        ReviewItem item;
        PanelKey key;
        key.no = no;
        key.topic = cell(r, "topic");
        key.question = cell(r, "question");
        key.explanation = cell(r, "explanation");
        const std::string letters = "ABCD";
        const std::string answer = cell(r, "answer");
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string choice = cell(r, (std::string("choice_") + char('a' + i)).c_str());
            if (choice.empty()) continue;
            item.choices.push_back("(" + letters.substr(i, 1) + ") " + choice);
            if (answer == letters.substr(i, 1)) key.answer = item.choices.back();
        }
        item.question = panel_question(key);
        return item;
    }
    return std::nullopt;
}

// A missed cell of the accounting cycle, asked again as four figures to choose from: the right
// one as the core works it out from the case as it is now, what was given, and the figures a
// student mistakes it for (the other side, the balance before the line, the unadjusted one).
std::optional<ReviewItem> cycle_item(const ItemState& state, const std::vector<std::string>& parts) {
    if (parts.size() != 5) return std::nullopt;
    const books::Case* c = books::find_case(parts[1]);
    if (!c) return std::nullopt;
    const books::Cycle y = books::derive(*c);
    const std::string& task = parts[2];
    std::string expected, prompt;
    std::vector<std::string> near;
    if (task == "posting") {
        const auto dot = parts[3].find('.');
        if (dot == std::string::npos) return std::nullopt;
        const int no = std::stoi(parts[3].substr(0, dot));
        const std::size_t line = static_cast<std::size_t>(std::stoi(parts[3].substr(dot + 1)) - 1);
        if (no < 1 || no > static_cast<int>(c->journal.size()) || line >= c->journal[static_cast<std::size_t>(no - 1)].lines.size())
            return std::nullopt;
        const books::Entry& e = c->journal[static_cast<std::size_t>(no - 1)];
        const books::Posting& p = e.lines[line];
        const books::LedgerRow* row = nullptr;
        for (const books::LedgerRow& r : y.ledger(p.account)->rows)
            if (r.entry == no && r.side == p.side && r.amount == p.amount) row = &r;
        if (!row) return std::nullopt;
        const books::Money before = row->balance - (p.side == books::Side::Debit ? p.amount : -p.amount);
        const std::string money = books::format_money(p.amount);
        if (parts[4] == "ledger") {
            prompt = "這一行要過入哪一個帳戶？";
            expected = p.account;
            for (const books::Posting& other : e.lines) near.push_back(other.account);
            for (const books::ChartAccount& a : c->chart) near.push_back(a.name);
        } else if (parts[4] == "debit" || parts[4] == "credit") {
            const bool debit = parts[4] == "debit";
            prompt = std::string("分類帳這一列的") + (debit ? "借方" : "貸方") + "欄要填什麼？";
            expected = (p.side == books::Side::Debit) == debit ? money : "（空白）";
            near = {money, "（空白）", books::format_money(p.amount * 10), books::format_money(p.amount / 10)};
        } else if (parts[4] == "balance") {
            prompt = "過帳後這個帳戶的餘額是多少？";
            expected = books::balance_text(row->balance);
            near = {books::balance_text(-row->balance), books::balance_text(before),
                    books::balance_text(before - (row->balance - before)), books::balance_text(row->balance * 10)};
        } else {
            return std::nullopt;
        }
    } else if (task == "journal") {
        // A month's entry: the account of one of its lines, or the line's debit or credit.
        const auto dot = parts[3].find('.');
        if (dot == std::string::npos) return std::nullopt;
        const int no = std::stoi(parts[3].substr(0, dot));
        const std::string account = parts[3].substr(dot + 1);
        if (no < 1 || no > static_cast<int>(c->journal.size())) return std::nullopt;
        const books::Entry& e = c->journal[static_cast<std::size_t>(no - 1)];
        const auto line = std::find_if(e.lines.begin(), e.lines.end(), [&](const books::Posting& p) { return p.account == account; });
        if (line == e.lines.end()) return std::nullopt;
        const char* side = line->side == books::Side::Debit ? "借方" : "貸方";
        auto figure = [](books::Money m) { return m == 0 ? std::string("（空白）") : books::format_money(m); };
        if (parts[4] == "account") {
            prompt = std::string("這一行記") + side + "，是哪一個科目？";
            expected = account;
            // Only accounts that are not on that side of the entry, so that one choice is right.
            for (const books::ChartAccount& a : c->chart)
                if (std::none_of(e.lines.begin(), e.lines.end(), [&](const books::Posting& p) { return p.account == a.name && p.side == line->side; }))
                    near.push_back(a.name);
            std::stable_partition(near.begin(), near.end(), [&](const std::string& n) {
                const books::ChartAccount* a = c->account(n);
                return a && a->category == c->account(account)->category;
            });
        } else if (parts[4] == "debit" || parts[4] == "credit") {
            const books::Side asked = parts[4] == "debit" ? books::Side::Debit : books::Side::Credit;
            prompt = "這筆分錄中「" + account + "」的" + (asked == books::Side::Debit ? "借方" : "貸方") + "要填什麼？";
            expected = figure(line->side == asked ? line->amount : 0);
            near = {"（空白）"};
            for (const books::Posting& p : e.lines) near.push_back(figure(p.amount)), near.push_back(figure(p.amount * 10));
        } else {
            return std::nullopt;
        }
    } else if (task == "adjusting" || task == "closing") {
        // The adjusting and the closing entries are written and posted alike.
        const bool closing = task == "closing";
        const std::vector<books::Entry>& entries = closing ? y.closing : y.adjustments;
        const auto dot = parts[3].find('.');
        if (dot == std::string::npos) return std::nullopt;
        const int no = std::stoi(parts[3].substr(0, dot));
        const std::string account = parts[3].substr(dot + 1);
        if (no < 1 || no > static_cast<int>(entries.size())) return std::nullopt;
        const books::Entry& e = entries[static_cast<std::size_t>(no - 1)];
        const books::Posting* line = nullptr;
        for (const books::Posting& p : e.lines)
            if (p.account == account) line = &p;
        auto figure = [](books::Money m) { return m == 0 ? std::string("（空白）") : books::format_money(m); };
        if (parts[4] == "debit" || parts[4] == "credit") {
            const books::Side side = parts[4] == "debit" ? books::Side::Debit : books::Side::Credit;
            prompt = std::string(closing ? "這筆結帳分錄中「" : "這筆調整分錄中「") + account + "」的" + (side == books::Side::Debit ? "借方" : "貸方") + "要填什麼？";
            expected = figure(line && line->side == side ? line->amount : 0);
            near = {"（空白）"};
            for (const books::Posting& p : e.lines) near.push_back(figure(p.amount)), near.push_back(figure(p.amount * 10));
        } else if (parts[4] == "balance") {
            const books::LedgerRow* row = !line ? nullptr : closing ? books::closed_row(y, e, account) : books::adjusted_row(y, e, account);
            if (!row) return std::nullopt;
            const books::Money before = row->balance - (row->side == books::Side::Debit ? row->amount : -row->amount);
            prompt = "過帳後這個科目的餘額是多少？";
            expected = books::balance_text(row->balance);
            near = {books::balance_text(before), books::balance_text(-row->balance),
                    books::balance_text(before - (row->balance - before)), books::balance_text(row->balance * 10)};
        } else {
            return std::nullopt;
        }
    } else if (task == "worksheet") {
        const books::Worksheet& w = y.worksheet;
        const books::WorksheetRow* row = nullptr;
        for (const books::WorksheetRow* r : {&w.totals, &w.net, &w.final_totals})
            if (r->account == parts[3]) row = r;
        for (const books::WorksheetRow& r : w.rows)
            if (r.account == parts[3]) row = &r;
        int column = -1;
        for (int k = 0; k < books::kColumns; ++k)
            if (parts[4] == books::column_word(static_cast<books::Column>(k))) column = k;
        if (!row || column < 0) return std::nullopt;
        auto figure = [](books::Money m) { return m == 0 ? std::string("（空白）") : books::format_money(m); };
        prompt = "工作底稿「" + parts[3] + "」的" + parts[4] + "要填什麼？";
        expected = figure(row->cells[column]);
        near = {figure(row->cells[column ^ 1]), "（空白）", figure(row->cells[0] + row->cells[1])};
        for (int k = 0; k < books::kColumns; ++k) near.push_back(figure(row->cells[k]));
        near.push_back(figure(row->cells[column] * 10 + (row->cells[column] == 0 ? 1000 : 0)));
    } else if (task == "statements") {
        const books::Statement* statement = nullptr;
        for (const books::Statement* st : {&y.income, &y.equity, &y.balance})
            if (st->title == parts[3]) statement = st;
        if (!statement) return std::nullopt;
        const books::StatementLine* line = nullptr;
        for (const books::StatementLine& l : statement->lines)
            if (l.label == parts[4] && !l.heading) line = &l;
        if (!line) return std::nullopt;
        auto figure = [](books::Money m) { return books::format_money(m < 0 ? -m : m); };
        prompt = "「" + parts[3] + "」的「" + parts[4] + "」是多少？";
        expected = figure(line->amount);
        // The figures nearest it on the statement come first: those it adds to or is added from.
        std::vector<const books::StatementLine*> others;
        for (const books::StatementLine& l : statement->lines)
            if (!l.heading && &l != line) others.push_back(&l);
        std::stable_sort(others.begin(), others.end(), [&](auto* a, auto* b) { return std::abs(a - line) < std::abs(b - line); });
        for (const books::StatementLine* l : others) near.push_back(figure(l->amount));
        near.push_back(figure(line->amount * 10 + (line->amount == 0 ? 1000 : 0)));
    } else if (task == "trial") {
        const bool totals = parts[3] == "合計";
        const books::TrialRow r = totals ? books::TrialRow{parts[3], y.trial.debit_total, y.trial.credit_total}
                                         : books::trial_row(y.trial, parts[3]);
        if (parts[4] != "借方" && parts[4] != "貸方") return std::nullopt;
        if (!totals && !c->account(parts[3])) return std::nullopt;
        const bool debit = parts[4] == "借方";
        auto figure = [](books::Money m) { return m == 0 ? std::string("（空白）") : books::format_money(m); };
        prompt = "試算表「" + parts[3] + "」的" + parts[4] + "要填什麼？";
        expected = figure(debit ? r.debit : r.credit);
        near = {figure(debit ? r.credit : r.debit), "（空白）", figure(r.debit + r.credit), figure((r.debit + r.credit) * 10)};
        if (const books::Ledger* l = y.ledger(parts[3])) near.push_back(figure(debit ? l->debits : l->credits));
    } else if (task == "trial-error") {
        std::optional<books::ErrorDrill> drill;
        for (int k = 0; k < books::kPostingErrors; ++k)
            if (parts[3] == books::posting_error_word(static_cast<books::PostingError>(k)))
                drill = books::error_drill(*c, static_cast<books::PostingError>(k));
        if (!drill || drill->affected.empty()) return std::nullopt;
        const books::Entry& e = c->journal[static_cast<std::size_t>(drill->entry - 1)];
        const std::string& account = drill->affected.front();
        if (parts[4] == "account") {
            prompt = drill->cause + "，哪一個科目的餘額有錯？";
            expected = account;
            for (const books::Posting& p : e.lines)
                if (std::find(drill->affected.begin(), drill->affected.end(), p.account) == drill->affected.end()) near.push_back(p.account);
            for (const books::ChartAccount& a : c->chart)
                if (std::find(drill->affected.begin(), drill->affected.end(), a.name) == drill->affected.end()) near.push_back(a.name);
        } else if (parts[4] == "reveal") {
            prompt = drill->cause + "，試算表能發現嗎？";
            expected = drill->revealed() ? "能發現" : "無法發現";
            near = {"能發現", "無法發現"};
        } else if (parts[4] == "借方" || parts[4] == "貸方") {
            const bool debit = parts[4] == "借方";
            const books::TrialRow right = books::trial_row(y.trial, account), shown = books::trial_row(drill->trial, account);
            auto figure = [](books::Money m) { return m == 0 ? std::string("（空白）") : books::format_money(m); };
            prompt = drill->cause + "，改正後試算表「" + account + "」的" + parts[4] + "是多少？";
            expected = figure(debit ? right.debit : right.credit);
            near = {figure(debit ? shown.debit : shown.credit), figure(debit ? right.credit : right.debit), "（空白）",
                    figure((right.debit + right.credit) * 10)};
        } else {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    std::vector<std::string> choices{expected};
    if (!state.last.given.empty()) near.insert(near.begin(), state.last.given);
    for (const std::string& n : near)
        if (choices.size() < 4 && std::find(choices.begin(), choices.end(), n) == choices.end()) choices.push_back(n);
    if (choices.size() < 2) return std::nullopt;
    std::rotate(choices.begin(), choices.begin() + host::random_range(0, static_cast<int>(choices.size()) - 1), choices.end());
    ReviewItem item;
    item.question.kind = QuestionKind::Cell;
    item.question.item = state.last.item;
    item.question.question = state.last.question + "　" + prompt;
    item.question.category = state.last.category;
    item.question.reason = state.last.reason;
    const std::string letters = "ABCD";
    for (std::size_t i = 0; i < choices.size(); ++i) {
        item.choices.push_back("(" + letters.substr(i, 1) + ") " + choices[i]);
        if (choices[i] == expected) item.question.expected = item.choices.back();
    }
    return item;
}

std::optional<ReviewItem> rebuild(const ItemState& state, Tables& t) {
    const std::vector<std::string> parts = split(state.last.item);
    if (parts.size() < 2) return std::nullopt;
    if (parts[0] == "cycle") return cycle_item(state, parts);
    const int no = std::stoi(parts[1]);
    const std::string& table = parts[0];
    if (table == "Stage1_Level1")
        return card_item(t.get(t.level1, "ExcelData/Stage1_Level1"), "Stage1_Level1", "Lumeria/Level 1/", no, state.last, parts);
    if (table == "Stage1_Level2")
        return card_item(t.get(t.level2, "ExcelData/Stage1_Level2"), "Stage1_Level2", "Lumeria/Level 2/", no, state.last, parts);
    if (table == "Project_001")
        return entry_review_item<entry::TwoLineEntry>(t.get(t.two_line, "ExcelData/Project_001"), "Project_001", no);
    if (table == "Stage3_Level2")
        return entry_review_item<entry::FourLineEntry>(t.get(t.four_line, "ExcelData/Stage3_Level2"), "Stage3_Level2", no);
    if (table == "QuestionBank") {
        if (!t.bank) {
            const std::string text = host::resources().read("ExcelData/QuestionBank", ".csv");
            t.bank = tables::parse_csv(text, "ExcelData/QuestionBank.csv");
        }
        return bank_item(*t.bank, no);
    }
    return std::nullopt;
}

}  // namespace

namespace {
[[maybe_unused]] const bool kCountsWhatItCanAsk =
    (set_waiting_counter([] { return static_cast<int>(todays_items(todays_review_limit()).size()); }), true);
}  // namespace

std::vector<ReviewItem> todays_items(int limit) {
    Tables t;
    std::vector<ReviewItem> out;
    for (const ItemState& state : history().due_items(host::wall_seconds())) {
        if (static_cast<int>(out.size()) >= limit) break;
        try {
            if (auto item = rebuild(state, t)) out.push_back(std::move(*item));
        } catch (const std::exception&) {
            // A table that cannot be read leaves its items out of this round.
        }
    }
    return out;
}


}  // namespace learn

// --- the session ------------------------------------------------------------------------------

void ReviewSession::created() {
    learn::set_review_question(std::nullopt);
    for (learn::ReviewItem& item : learn::todays_items(learn::todays_review_limit())) round_.push_back(std::move(item));
    update_count();
    show_next();
}

// The items this round can ask: an item whose row is gone from its table is not counted here.
void ReviewSession::update_count() { Count->text = "還有 " + std::to_string(round_.size()) + " 題"; }

void ReviewSession::show_next() {
    for (host::ObjectRef* form : {&CardForm, &DirectionForm, &EntryForm, &PanelForm}) (*form)->set_active(false);
    if (round_.empty()) {
        learn::set_review_question(std::nullopt);
        EmptyNext->text = "去玩下一關";
        Empty->set_active(true);
        return;
    }
    Empty->set_active(false);
    show(round_.front());
}

void ReviewSession::show(const learn::ReviewItem& item) {
    learn::set_review_question(item.question);
    switch (item.question.kind) {
    case learn::QuestionKind::Classification:
        CardImage->sprite_path = item.card_sprite;
        CardImage->set_sprite(host::load_sprite(item.card_sprite));
        CardForm->set_active(true);
        break;
    case learn::QuestionKind::Direction:
        DirectionCard->sprite_path = item.card_sprite;
        DirectionCard->set_sprite(host::load_sprite(item.card_sprite));
        Change->text = item.increase ? "▲ 增加" : "▼ 減少";
        DirectionForm->set_active(true);
        break;
    case learn::QuestionKind::Entry:
        EntryTitle->text = item.question.question;
        chosen_.assign(item.lines.size(), 0);
        for (std::size_t i = 0; i < EntryLines.size(); ++i) {
            const bool used = i < item.lines.size();
            EntryLines[i]->set_active(used);
            if (!used) continue;
            EntryTexts[i]->text = item.lines[i].account + "　" + item.lines[i].amount;
            for (const char* side : {"Debit", "Credit"})
                EntryLines[i]->child_or_throw(side).component<host::Image>().colour = ButtonColour;
        }
        EntryForm->set_active(true);
        break;
    case learn::QuestionKind::Panel:
    case learn::QuestionKind::Cell:
        PanelQuestion->text = "【" + item.question.category + "】" + item.question.question;
        for (std::size_t i = 0; i < PanelChoices.size(); ++i) {
            const bool used = i < item.choices.size();
            PanelChoices[i]->set_active(used);
            if (used) PanelChoices[i]->child_or_throw("Text").component<host::TextLabel>().text = item.choices[i];
        }
        PanelForm->set_active(true);
        break;
    }
}

void ReviewSession::choose(const std::string& value) {
    if (round_.empty()) return;
    const learn::ReviewItem& item = round_.front();
    switch (item.question.kind) {
    case learn::QuestionKind::Classification:
    case learn::QuestionKind::Direction:
        learn::answered(item.question, value, learn::outcome_of(value == item.question.expected));
        return finish_answer();
    case learn::QuestionKind::Panel:
    case learn::QuestionKind::Cell: {
        const std::size_t i = static_cast<std::size_t>(std::stoi(value));
        if (i >= item.choices.size()) return;
        learn::answered(item.question, item.choices[i], learn::outcome_of(item.choices[i] == item.question.expected));
        return finish_answer();
    }
    case learn::QuestionKind::Entry:
        if (value.size() == 2) choose_line(static_cast<std::size_t>(value[1] - '1'), value[0] == 'J');
        return;
    }
}

void ReviewSession::choose_line(std::size_t line, bool debit) {
    if (line >= chosen_.size()) return;
    chosen_[line] = debit ? 1 : 2;
    EntryLines[line]->child_or_throw("Debit").component<host::Image>().colour = debit ? ChosenColour : ButtonColour;
    EntryLines[line]->child_or_throw("Credit").component<host::Image>().colour = debit ? ButtonColour : ChosenColour;
    for (int c : chosen_)
        if (c == 0) return;
    const learn::ReviewItem& item = round_.front();
    std::string given;
    std::vector<std::string> reasons;
    bool right = true;
    for (std::size_t i = 0; i < item.lines.size(); ++i) {
        const bool placed_debit = chosen_[i] == 1;
        if (!given.empty()) given += "；";
        given += (placed_debit ? "借：" : "貸：") + item.lines[i].account;
        if (placed_debit != item.lines[i].debit) {
            right = false;
            reasons.push_back(learn::entry_line_reason(item.lines[i].account, placed_debit));
        }
    }
    learn::answered(item.question, given, learn::outcome_of(right), std::move(reasons));
    finish_answer();
}

void ReviewSession::finish_answer() {
    answered = answered + 1;
    learn::ReviewItem done = std::move(round_.front());
    round_.pop_front();
    const int today = learn::today();
    for (const learn::ItemState& state : learn::history().due_items(host::wall_seconds()))
        if (state.last.item == done.question.item && state.due(today)) {
            round_.push_back(std::move(done));
            break;
        }
    update_count();
    show_next();
}

void ReviewSession::PlayNext() { host::load_scene(learn::next_to_play()); }

void ReviewChoice::Choose() { session->choose(value); }

namespace {
// Names and members are tied together only here, so renaming a member does not rename its field.
// round_ and chosen_ are not fields; created() and show() fill them at run time.
const host::Registration<ReviewSession> kReviewSession("ReviewSession", [](auto& c) {
    c.field("Count", &ReviewSession::Count).field("Empty", &ReviewSession::Empty);
    c.field("EmptyNext", &ReviewSession::EmptyNext);
    c.field("CardForm", &ReviewSession::CardForm).field("CardImage", &ReviewSession::CardImage);
    c.field("DirectionForm", &ReviewSession::DirectionForm).field("DirectionCard", &ReviewSession::DirectionCard);
    c.field("Change", &ReviewSession::Change);
    c.field("EntryForm", &ReviewSession::EntryForm).field("EntryTitle", &ReviewSession::EntryTitle);
    c.field("EntryLines", &ReviewSession::EntryLines).field("EntryTexts", &ReviewSession::EntryTexts);
    c.field("PanelForm", &ReviewSession::PanelForm).field("PanelQuestion", &ReviewSession::PanelQuestion);
    c.field("PanelChoices", &ReviewSession::PanelChoices);
    c.field("ChosenColour", &ReviewSession::ChosenColour).field("ButtonColour", &ReviewSession::ButtonColour);
    c.field("answered", &ReviewSession::answered);
    c.routine("PlayNext", &ReviewSession::PlayNext);
});
const host::Registration<ReviewChoice> kReviewChoice("ReviewChoice", [](auto& c) {
    c.field("session", &ReviewChoice::session).field("value", &ReviewChoice::value);
    c.routine("Choose", &ReviewChoice::Choose);
});
}  // namespace
