/*
 * Turns one derived bookkeeping cycle into practice sheets and marks the figures typed into them.
 * read_plan() checks the CSV plan against the table in sheet_kinds(), make_items() calls the maker
 * of each planned item, and mark() judges a filled sheet. A maker pushes rows in display order,
 * and the row index together with the answer's column is the key under which typed figures are
 * looked up, so moving a row or column changes what a typed figure answers. An expected figure of
 * zero stands for a cell that belongs blank.
 */
#include "cycle/practical_sheet.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <set>

#include "cycle/cycle_play.h"
#include "cycle/worksheet_task.h"
#include "host/checks.h"
#include "host/failure.h"
#include "tables/csv_sheet.h"

namespace cycle::practical {

namespace {

using books::Money;
using books::Side;

const char* side_word(Side s) { return s == Side::Debit ? "借" : "貸"; }

// 過帳: every journal line, and the balance of its ledger after it is posted.
Sheet posting_sheet(const books::Case& c, const books::Cycle& y) {
    Sheet s{"posting", {"借方餘額", "貸方餘額"}, {}, {}};
    for (const books::Entry& e : c.journal) {
        const std::string date = c.date_text(e.month, e.day);
        for (std::size_t l = 0; l < e.lines.size(); ++l) {
            const books::Posting& p = e.lines[l];
            // A posting has no link to its ledger row, so the row is found by entry number, side
            // and amount. The account must have a ledger, since the pointer is followed without a
            // test.
            const books::LedgerRow* row = nullptr;
            for (const books::LedgerRow& r : y.ledger(p.account)->rows)
                if (r.entry == e.no && r.side == p.side && r.amount == p.amount) row = &r;
            // A line with no ledger row is left off the sheet. The line number in the cell key
            // still comes from its place in the entry, so the lines after it keep their keys.
            if (!row) continue;
            // Balances are debit-positive, so taking the posting back out gives the balance before
            // it. A credit of 300 that leaves 500 gives 500 - (-300) = 800; a debit of 300 that
            // leaves 500 gives 200.
            const Money before = row->balance - (p.side == Side::Debit ? p.amount : -p.amount);
            Row r;
            // The date and the entry are in the row's context: the label keeps to the line posted.
            r.label = p.account + " " + side_word(p.side) + " " + books::format_money(p.amount);
            r.context = "第 " + std::to_string(e.no) + " 筆　" + date + "　" + e.text + "：過帳後「" + p.account + "」的餘額";
            r.given.assign(2, "");
            // The answer sits at column 0 with its balance flag set, so this one answer covers
            // both cells of the row. The sign of the expected balance tells mark() which of the
            // two must hold it.
            r.answers.push_back({0, true, row->balance, std::to_string(e.no) + "." + std::to_string(l + 1) + "#balance",
                                 "過帳 " + date + " " + e.text + "：" + p.account + " " + side_word(p.side) + " " +
                                     books::format_money(p.amount),
                                 "餘額＝上一筆餘額 " + books::balance_text(before) + "，" + (p.side == Side::Debit ? "借方" : "貸方") +
                                     " " + books::format_money(p.amount) + "，得 " + books::balance_text(row->balance) + "（" +
                                     books::account_rule(*c.account(p.account)) + "）"});
            s.rows.push_back(std::move(r));
        }
    }
    return s;
}

// 分錄: every entry of the month, a row for each of its lines (debits first, as it is written):
// the account's code, its debit, its credit. Nothing on the row names the account or its side.
Sheet journal_sheet(const books::Case& c, const books::Cycle&) {
    Sheet s{"journal", {"科目代號", "借方", "貸方"}, {}, {}};
    // The codes become numeric keys, so a code joins the map only if it is made of digits alone
    // and is above zero. Zero has to stay out because mark() reads a zero as nothing typed.
    for (const books::ChartAccount& a : c.chart)
        if (const std::optional<Money> code = books::parse_money(a.code); code && *code > 0 &&
            a.code.find_first_not_of("0123456789") == std::string::npos)
            s.accounts[*code] = a.name;
    for (const books::Entry& e : c.journal) {
        const std::string date = c.date_text(e.month, e.day);
        std::string written;
        std::vector<const books::Posting*> lines;
        // One pass for each side puts the debits first and keeps the entry's own order within a
        // side. The pointers lead into the case's journal, which outlives this call. The same
        // passes build the whole entry as text, which opens the reason of each of its rows.
        for (Side side : {Side::Debit, Side::Credit})
            for (const books::Posting& p : e.lines)
                if (p.side == side) {
                    lines.push_back(&p);
                    written += std::string(written.empty() ? "" : "，") + side_word(side) + " " + p.account + " " + books::format_money(p.amount);
                }
        const std::string context = "第 " + std::to_string(e.no) + " 筆　" + date + "　" + e.text + "：寫出這筆分錄";
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const books::Posting& p = *lines[l];
            // Each account in the journal must be in the chart, because the result is dereferenced
            // at once.
            const books::ChartAccount& a = *c.account(p.account);
            // The date stands on the entry's first row alone, while the entry number goes on all
            // its rows. typed_rows() uses that number to tell which rows may stand in for one
            // another.
            Row r{l == 0 ? date + " (" + std::to_string(e.no) + ")" : "", context, {"", "", ""}, {}, e.no};
            const bool debit = p.side == Side::Debit;
            const char* side = debit ? "借方" : "貸方";
            // An account grows on its normal side, so comparing the posting's side with it picks
            // the wording: a credit to an account whose normal side is debit reads as 減少.
            const std::string why = written + "。「" + a.name + "」是" + a.category + (a.contra ? "的抵銷科目" : "") + "，" +
                                    (a.normal == Side::Debit ? "借方" : "貸方") + "記增加、" + (a.normal == Side::Debit ? "貸方" : "借方") +
                                    "記減少；這筆使它" + (p.side == a.normal ? "增加" : "減少") + "，記" + side + " " +
                                    books::format_money(p.amount);
            const std::string question = "分錄 " + date + " " + e.text + "：";
            const std::string no = std::to_string(e.no) + "." + p.account;
            // The map runs from code to name, so the code is found by walking it. An account whose
            // code was not accepted above gets no code answer, and its row asks for the debit and
            // credit alone.
            for (const auto& [code, name] : s.accounts)
                if (name == p.account)
                    r.answers.push_back({0, false, code, no + "#account", question + side + " " + books::format_money(p.amount) + " 的科目", why});
            // The code answer is the last one at this point, so this must stay ahead of the two
            // pushes below. The flag makes mark() show the figure as a code with its account's
            // name and lets typed_rows() match on it.
            if (!r.answers.empty()) r.answers.back().code = true;
            // The side not used expects 0. For a debit of 500 the row wants 500 and a blank: the
            // blank does not count when left alone, but a figure typed there counts as wrong.
            r.answers.push_back({1, false, debit ? p.amount : 0, no + "#debit", question + "「" + p.account + "」的借方", why});
            r.answers.push_back({2, false, debit ? 0 : p.amount, no + "#credit", question + "「" + p.account + "」的貸方", why});
            s.rows.push_back(std::move(r));
        }
    }
    return s;
}

// 試算表: the balance form, every account with a balance, then 合計.
Sheet trial_sheet(const books::Case&, const books::Cycle& y) {
    Sheet s{"trial", {"借方", "貸方"}, {}, {}};
    // Both cells of a row share one reason. The cell key joins the account's name and the column's
    // word, so it does not depend on the row's position.
    auto add = [&](const std::string& name, Money debit, Money credit, const std::string& why) {
        Row r{name, "試算表：" + name, {"", ""}, {}};
        const char* words[] = {"借方", "貸方"};
        const Money figures[] = {debit, credit};
        for (int k = 0; k < 2; ++k)
            r.answers.push_back({k, false, figures[k], name + "#" + words[k], "試算表 " + name + " 的" + words[k], why});
        s.rows.push_back(std::move(r));
    };
    for (const books::TrialRow& t : y.trial.rows) {
        const books::Ledger& l = *y.ledger(t.account);
        add(t.account, t.debit, t.credit,
            "「" + t.account + "」帳上借方合計 " + books::format_money(l.debits) + "，貸方合計 " + books::format_money(l.credits) +
                "，餘額 " + books::balance_text(l.balance()) + "，列在餘額的一邊");
    }
    // The totals come from the trial balance itself and are not added up here. They go last, so
    // their row index is the number of account rows.
    add("合計", y.trial.debit_total, y.trial.credit_total,
        "合計是本欄各科目餘額的加總；借貸兩欄合計都是 " + books::format_money(y.trial.debit_total) + "，試算表才平衡");
    return s;
}

// 調整 and 結帳: every entry's accounts in chart order (the order gives no side away), each
// with its debit and its credit.
Sheet entries_sheet(const books::Case& c, const books::Cycle& y, bool closing) {
    // Adjusting and closing entries share one layout; the flag chooses the entries, the wording
    // and the source of the basis. The rows keep entry number 0, so marking judges each one at its
    // own place and does not match rows by code.
    Sheet s{closing ? "closing" : "adjusting", {"借方", "貸方"}, {}, {}};
    const char* word = closing ? "結帳" : "調整";
    for (const books::Entry& e : closing ? y.closing : y.adjustments) {
        const std::string basis = closing ? books::closing_basis(c, e) : books::adjustment_basis(c, y, e);
        std::string context = e.text;
        // An adjustment shows the text of the fact with the same line number when that differs
        // from the entry's own text. If several facts fit, the last one stays. A closing entry
        // keeps its own text.
        for (const books::Fact& f : c.facts)
            if (!closing && f.line == e.line && f.text != e.text) context = f.text;
        std::vector<const books::Posting*> lines;
        for (const books::Posting& p : e.lines) lines.push_back(&p);
        // Gives the account's position in the chart. An account that is not there gets the chart's
        // size and so sorts behind the rest.
        auto chart_at = [&](const books::Posting* p) {
            return std::find_if(c.chart.begin(), c.chart.end(), [&](auto& a) { return a.name == p->account; }) - c.chart.begin();
        };
        // The pointers are sorted, not the entry's lines, so the cycle is left as it was. The sort
        // is stable, so lines with the same chart position keep their order in the entry.
        std::stable_sort(lines.begin(), lines.end(), [&](auto* a, auto* b) { return chart_at(a) < chart_at(b); });
        for (const books::Posting* p : lines) {
            Row r{"(" + std::to_string(e.no) + ") " + p->account, std::string(word) + " 第 " + std::to_string(e.no) + " 筆：" + context,
                  {"", ""}, {}};
            const std::string question = std::string(word) + " 第 " + std::to_string(e.no) + " 筆（" + e.text + "）：「" + p->account + "」的";
            const std::string why = basis + "：「" + p->account + "」記" + (p->side == Side::Debit ? "借方 " : "貸方 ") +
                                    books::format_money(p->amount);
            const std::string no = std::to_string(e.no) + "." + p->account;
            r.answers.push_back({0, false, p->side == Side::Debit ? p->amount : 0, no + "#debit", question + "借方", why});
            r.answers.push_back({1, false, p->side == Side::Credit ? p->amount : 0, no + "#credit", question + "貸方", why});
            s.rows.push_back(std::move(r));
        }
    }
    return s;
}

// These two wrappers fix the flag, because the table in sheet_kinds() holds plain function
// pointers that take just the case and the cycle.
Sheet adjusting_sheet(const books::Case& c, const books::Cycle& y) { return entries_sheet(c, y, false); }
Sheet closing_sheet(const books::Case& c, const books::Cycle& y) { return entries_sheet(c, y, true); }

// 工作底稿: the ten columns, the trial balance's two given.
Sheet worksheet_sheet(const books::Case& c, const books::Cycle& y) {
    // The heads in two lines, the narrow columns' way: the group, then its side.
    Sheet s{"worksheet", {"試算表\n借方", "試算表\n貸方", "調整\n借方", "調整\n貸方", "調整後試算\n借方", "調整後試算\n貸方",
                          "損益表\n借方", "損益表\n貸方", "資產負債表\n借方", "資產負債表\n貸方"}, {}, {}};
    const int accounts = static_cast<int>(y.worksheet.rows.size());
    // Each cell is either asked or, down to the first row after the accounts, given. With 20
    // accounts, indexes 0 to 20 show the figures that are not asked, and from index 21 on such
    // cells stay blank. worksheet_editable() makes the choice, so the sheet asks the cells the
    // worksheet task's own rule names.
    for (int row = 0; row < worksheet_rows(y); ++row) {
        const books::WorksheetRow& w = worksheet_row(y, row);
        Row r{w.account, "工作底稿：" + w.account, std::vector<std::string>(books::kColumns, ""), {}};
        for (int k = 0; k < books::kColumns; ++k) {
            if (worksheet_editable(y, row, k)) {
                const std::string word = books::column_word(static_cast<books::Column>(k));
                r.answers.push_back({k, false, w.cells[k], w.account + "#" + word, "工作底稿 " + w.account + " 的" + word,
                                     worksheet_reason(c, y, row, k)});
            } else if (row <= accounts) {
                r.given[static_cast<std::size_t>(k)] = money_or_blank(w.cells[k]);
            }
        }
        s.rows.push_back(std::move(r));
    }
    return s;
}

// 報表: the three statements in their forms, every caption given, each figure in the column the
// form gives it (inner, middle, outer), typed as written, without a sign.
Sheet statements_sheet(const books::Case&, const books::Cycle& y) {
    Sheet s{"statements", {"", "金額", ""}, {}, {}};
    for (const books::Statement* st : {&y.income, &y.equity, &y.balance}) {
        // The title row has no answers but still takes a row index, so the typed figures of the
        // lines below are keyed one further down.
        s.rows.push_back({"【" + st->title + "】", st->title, {"", "", ""}, {}});
        for (const books::StatementLine& l : st->lines) {
            Row r{l.label, st->title + "：" + l.label, {"", "", ""}, {}};
            // A heading is a caption without an answer. The sign is dropped, so a deduction of
            // -300 expects 300, and the clamp keeps the figure within the sheet's three columns.
            if (!l.heading)
                r.answers.push_back({std::clamp(l.column, 0, 2), false, l.amount < 0 ? -l.amount : l.amount, st->title + "#" + l.label,
                                     st->title + " " + l.label, l.basis});
            s.rows.push_back(std::move(r));
        }
    }
    return s;
}

}  // namespace

const std::vector<SheetKind>& sheet_kinds() {
    // Built on the first call and then shared. read_plan() accepts the names listed here and
    // make_items() looks up the makers here, so a new sheet needs just one new entry.
    static const std::vector<SheetKind> kinds = {
        {"journal", "分錄", journal_sheet},
        {"posting", "過帳", posting_sheet},
        {"trial", "試算表", trial_sheet},
        {"adjusting", "調整", adjusting_sheet},
        {"worksheet", "工作底稿", worksheet_sheet},
        {"closing", "結帳", closing_sheet},
        {"statements", "報表", statements_sheet},
    };
    return kinds;
}

// Reads the plan and stops at the first row it refuses, so a caller gets either a whole plan or an
// exception. Each row is tested for a known name, then for a repeat, then for its points. Columns
// are found by heading, so their order in the file is free.
std::vector<PlanItem> read_plan(const std::string& csv_text, const std::string& file_label) {
    const tables::CsvSheet sheet = tables::parse_csv(csv_text, file_label);
    const std::size_t item = sheet.need_column("item", file_label), title = sheet.need_column("title", file_label),
                      points = sheet.need_column("points", file_label);
    std::vector<PlanItem> plan;
    std::set<std::string> seen;
    for (const tables::CsvRecord& r : sheet.records) {
        PlanItem p{std::string(tables::cell_of(r, item, file_label)), std::string(tables::cell_of(r, title, file_label)),
                   tables::whole_number_cell(tables::cell_of(r, points, file_label), file_label, r.line, static_cast<int>(points) + 1)};
        const auto& kinds = sheet_kinds();
        const std::string at = file_label + " 第 " + std::to_string(r.line) + " 行：";
        if (std::none_of(kinds.begin(), kinds.end(), [&](const SheetKind& k) { return p.item == k.item; }))
            throw host::Failure(host::FailureKind::BadData, at + "沒有叫做「" + p.item + "」的術科項目");
        // insert() reports false in second when the name is already in the set, so the row refused
        // is the repeat and not the first one.
        if (!seen.insert(p.item).second) throw host::Failure(host::FailureKind::BadData, at + "「" + p.item + "」列了兩次");
        if (p.points < 1 || p.points > 100)
            throw host::Failure(host::FailureKind::BadData, at + "「" + p.item + "」的配分是 " + std::to_string(p.points) + "；請填 1 到 100");
        plan.push_back(std::move(p));
    }
    // A file with headings and no rows would otherwise give a practical without items.
    if (plan.empty()) throw host::Failure(host::FailureKind::BadData, file_label + " 沒有列出任何項目");
    return plan;
}

std::vector<Item> make_items(const std::vector<PlanItem>& plan, const books::Case& c, const books::Cycle& y) {
    std::vector<Item> items;
    // The plan's order becomes the order of the items, whatever the order of the table. A name
    // without a maker would add nothing here, but read_plan() has already refused such a name.
    for (const PlanItem& p : plan)
        for (const SheetKind& k : sheet_kinds())
            if (p.item == k.item) items.push_back({p, k.make(c, y)});
    return items;
}

void check_plan(const std::filesystem::path& root, host::CheckReport& report) {
    const char* const file = "ExcelData/PracticalPlan.csv";
    std::ifstream in(root / file, std::ios::binary);
    if (!in) return;  // every item, the same points, and the player is told
    std::ostringstream text;
    text << in.rdbuf();
    try {
        read_plan(text.str(), file);
    } catch (const tables::CellFailure& f) {
        report.problem(file, f.line(), tables::cell_failure_message(f));
    } catch (const host::Failure& f) {
        report.problem(file, 0, f.what());
    }
}

namespace {
// Constructed during static initialization, this object hands check_plan() over under its name;
// nothing else here calls that function.
const host::CheckRegistration kPlanCheck("practical_plan", check_plan);
}  // namespace

std::string Sheet::account_of(Money code) const {
    const auto it = accounts.find(code);
    return it == accounts.end() ? "" : it->second;
}

namespace {

// For each row, the row whose typed figures answer it: a journal entry's rows are matched by
// the code typed to the core's lines, the rows left over in their order; other rows are their own.
std::vector<int> typed_rows(const Sheet& sheet, const Typed& typed) {
    const int rows = static_cast<int>(sheet.rows.size());
    std::vector<int> from(static_cast<std::size_t>(rows));
    auto code_of = [](const Row& r) -> const Answer* {
        for (const Answer& a : r.answers)
            if (a.code) return &a;
        return nullptr;
    };
    for (int first = 0; first < rows;) {
        // Rows with the same nonzero entry number that stand together form one group. Entry 0
        // makes a group of one, which is how the rows of other sheets end up answered by
        // themselves.
        const int entry = sheet.rows[static_cast<std::size_t>(first)].entry;
        int end = first + 1;
        while (entry != 0 && end < rows && sheet.rows[static_cast<std::size_t>(end)].entry == entry) ++end;
        std::vector<int> free, unmatched;
        for (int r = first; r < end; ++r) free.push_back(r);
        for (int r = first; r < end; ++r) {
            const Answer* code = code_of(sheet.rows[static_cast<std::size_t>(r)]);
            // A core line takes the first free typed row that holds its code. Suppose rows 4 and 5
            // expect codes 11 and 41 and the student typed 41 in row 4 and 11 in row 5: row 4 is
            // then judged by typed row 5, and row 5 by typed row 4. A row without a code answer
            // never matches and goes to the leftovers.
            const auto match = std::find_if(free.begin(), free.end(), [&](int t) {
                const auto it = typed.find({t, code ? code->column : -1});
                return code && it != typed.end() && it->second == code->expected;
            });
            if (match == free.end()) {
                unmatched.push_back(r);
                continue;
            }
            from[static_cast<std::size_t>(r)] = *match;
            // A typed row is used up once matched, so two lines with the same code need two typed
            // rows.
            free.erase(match);
        }
        // Each match took one row out of free and kept one core line out of unmatched, so both
        // lists have the same length and free[k] exists.
        for (std::size_t k = 0; k < unmatched.size(); ++k) from[static_cast<std::size_t>(unmatched[k])] = free[k];
        first = end;
    }
    return from;
}

}  // namespace

// Judges each answer against the typed row that typed_rows() paired with it, in one of three ways:
// an account code, a balance over two cells, or a plain amount. The marks hold pointers to the
// item's answers, so the item's sheet must outlive them and stay unchanged.
ItemMarks mark(const Item& item, const Typed& typed) {
    ItemMarks m;
    // A cell with no entry reads as 0, so a typed zero and an untouched cell are judged alike.
    auto at = [&](int row, int column) {
        const auto it = typed.find({row, column});
        return it == typed.end() ? Money{0} : it->second;
    };
    const std::vector<int> from = typed_rows(item.sheet, typed);
    for (std::size_t r = 0; r < item.sheet.rows.size(); ++r) {
        const int row = from[r];
        for (const Answer& a : item.sheet.rows[r].answers) {
            AnswerMark am;
            am.row = static_cast<int>(r);
            am.typed_row = row;
            am.answer = &a;
            if (a.code) {
                const Money given = at(row, a.column);
                am.blank = given == 0;
                am.right = given == a.expected;
                const std::string name = item.sheet.account_of(given);
                am.given = am.blank ? "" : std::to_string(given) + (name.empty() ? "（科目表沒有這個代號）" : " " + name);
                am.expected = std::to_string(a.expected) + " " + item.sheet.account_of(a.expected);
            } else if (a.balance) {
                const Money debit = at(row, a.column), credit = at(row, a.column + 1);
                am.blank = debit == 0 && credit == 0;
                // The figure must stand on its own side with the other side blank. For an expected
                // -300, credit 300 with debit 0 is right, while 300 in the debit cell, or in both,
                // is wrong. A zero balance is right when both cells are blank.
                am.right = a.expected > 0   ? debit == a.expected && credit == 0
                           : a.expected < 0 ? credit == -a.expected && debit == 0
                                            : am.blank;
                am.given = am.blank ? "" : books::balance_text(debit - credit);
                am.expected = a.expected == 0 ? "" : books::balance_text(a.expected);
            } else {
                const Money given = at(row, a.column);
                am.blank = given == 0;
                am.right = given == a.expected;
                am.given = money_or_blank(given);
                am.expected = money_or_blank(a.expected);
            }
            // A blank left where a blank belongs is right but does not count, so it earns nothing.
            // A figure typed there does count, and it lowers the share of right answers.
            am.counted = a.expected != 0 || !am.blank;
            m.counted += am.counted ? 1 : 0;
            m.right += am.counted && am.right ? 1 : 0;
            m.answers.push_back(std::move(am));
        }
    }
    // Multiplying before dividing keeps the fraction that integer division would lose: 15 points
    // with 7 of 9 right give 15 * 100 * 7 / 9 = 1166 hundredths, rounded down. The test for zero
    // also keeps the division from failing.
    m.hundredths = m.counted == 0 ? item.plan.points * 100 : item.plan.points * 100 * m.right / m.counted;
    return m;
}

}  // namespace cycle::practical
