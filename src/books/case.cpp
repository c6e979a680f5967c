/*
 * Reads one bookkeeping case from its five CSV files into a Case, or into a list of problems meant
 * for the person who wrote the files. The order of reading matters: case.csv gives the month and
 * business, chart.csv the accounts, and the opening balances, journal and adjustment facts are
 * then checked against both. A problem is recorded and reading goes on, so one run tells as much
 * as it can; the Case is handed over only when the list stays empty. Money formatting and parsing
 * and journal page numbering, which the reader also uses, are here too.
 */
#include "books/case.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "tables/csv_sheet.h"

namespace books {

namespace {

// Bundles what the reading steps share. It holds references, so it must not outlive the arguments
// of read_case; its const methods can still add problems because the list is reached through a
// reference.
struct Reader {
    const std::string& id;
    const CaseFiles& files;
    std::vector<Problem>& problems;

    // This path appears in messages; the files callback is asked for the bare name, such as
    // "chart".
    std::string file(const std::string& name) const { return "Cases/" + id + "/" + name + ".csv"; }
    void problem(const std::string& name, int line, const std::string& message) const {
        problems.push_back({file(name), line, message});
    }

    // The sheet of a file, or nullopt (with the problem told) when it is missing or malformed.
    std::optional<tables::CsvSheet> sheet(const std::string& name, std::initializer_list<const char*> columns) const {
        const std::optional<std::string> text = files(name);
        if (!text) {
            problem(name, 0, "找不到這個檔案：每個案例都要有 case、chart、opening、journal、facts 五個檔");
            return std::nullopt;
        }
        try {
            tables::CsvSheet s = tables::parse_csv(*text, file(name));
            bool complete = true;
            // Goes through all the required columns before giving up, so that several missing ones
            // are told together. Optional columns (asset, residual, life, months) are not asked
            // for here and read as empty through cell().
            for (const char* c : columns)
                if (s.column(c) < 0) {
                    problem(name, s.has_header ? s.header_line : 1, std::string("缺少欄位 ") + c);
                    complete = false;
                }
            if (!complete) return std::nullopt;
            return s;
        } catch (const tables::CellFailure& f) {
            problem(name, f.line(), "無法讀取：" + f.detail());
        } catch (const host::Failure& f) {
            problem(name, 0, std::string("無法讀取：") + f.what());
        }
        return std::nullopt;
    }
};

// A column the header lacks and a row too short to reach it both read as empty text, which is how
// optional columns can be left out.
std::string cell(const tables::CsvSheet& s, const tables::CsvRecord& r, const char* column) {
    const int c = s.column(column);
    return c >= 0 && static_cast<std::size_t>(c) < r.cells.size() ? std::string(r.cells[static_cast<std::size_t>(c)]) : "";
}

// The whole text must be a number: "5a", " 5" and "+5" give nothing. "-3" does parse, so callers
// check the range themselves.
std::optional<int> parse_int(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// "2.5" or "2.5%" -> 250 (hundredths of a per cent).
std::optional<Money> parse_percent(std::string text) {
    if (!text.empty() && text.back() == '%') text.pop_back();
    const auto dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    if (fraction.size() > 2) return std::nullopt;
    // Padding on the right turns the digits into hundredths: "2.5" gives 2 and "50", so 250, while
    // "2.05" gives 2 and "05", so 205. A third decimal has been refused above, not rounded.
    fraction.resize(2, '0');
    const auto w = parse_int(whole.empty() ? "0" : whole), f = parse_int(fraction);
    if (!w || !f || *w < 0) return std::nullopt;
    return static_cast<Money>(*w) * 100 + *f;
}

// The one list of words for the kinds: facts.csv is read through it, fact_kind_word() searches it
// backwards, and the message about an unknown kind prints its keys.
const std::map<std::string, FactKind>& fact_kinds() {
    static const std::map<std::string, FactKind> kinds{
        {"應計費用", FactKind::AccruedExpense}, {"應計收入", FactKind::AccruedRevenue}, {"預付費用", FactKind::Prepaid},
        {"預收收入", FactKind::Unearned},       {"用品盤存", FactKind::Supplies},       {"折舊", FactKind::Depreciation},
        {"呆帳", FactKind::BadDebt},            {"期末存貨", FactKind::Inventory}};
    return kinds;
}

// What a row of facts.csv must satisfy for its kind: the category of both accounts, the measures
// it may use and, for some kinds, the exact account names.
struct FactShape {
    std::string account_category;  // the real account's, with the contra flag it must have
    bool account_contra;
    std::string against_category;
    std::vector<std::string> measures;
    std::string fixed_account, fixed_against;  // "" when any account of the category will do
};

// read_case compares each fact with the shape returned here, so a new kind needs an entry both
// here and in fact_kinds(). Depreciation and bad debts need a contra asset as their account, which
// is what the true flag says.
FactShape shape_of(FactKind kind) {
    switch (kind) {
    case FactKind::AccruedExpense: return {"負債", false, "費用", {"金額"}, "", ""};
    case FactKind::AccruedRevenue: return {"資產", false, "收入", {"金額"}, "", ""};
    case FactKind::Prepaid: return {"資產", false, "費用", {"已耗用", "期末餘額"}, "", ""};
    case FactKind::Unearned: return {"負債", false, "收入", {"已實現", "期末餘額"}, "", ""};
    case FactKind::Supplies: return {"資產", false, "費用", {"期末餘額"}, "用品盤存", "文具用品"};
    case FactKind::Depreciation: return {"資產", true, "費用", {"直線法", "金額"}, "累計折舊", "折舊費用"};
    case FactKind::BadDebt: return {"資產", true, "費用", {"百分比"}, "備抵損失－應收帳款", "預期信用減損損失"};
    case FactKind::Inventory: return {"資產", false, "費用", {"金額"}, "存貨", "銷貨成本"};
    }
    // A kind without a case gets an empty shape; its empty list of measures makes read_case refuse
    // the row.
    return {};
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : "、") + w;
    return out;
}

}  // namespace

// The pointer leads into the static map, so it stays valid after the call. A kind the map lacks
// gives an empty string.
const char* fact_kind_word(FactKind kind) {
    for (const auto& [word, k] : fact_kinds())
        if (k == kind) return word.c_str();
    return "";
}

// Finds the account by its exact name, or returns nullptr. The pointer leads into chart, so adding
// accounts afterwards can leave it dangling.
const ChartAccount* Case::account(const std::string& name) const {
    for (const ChartAccount& a : chart)
        if (a.name == name) return &a;
    return nullptr;
}

std::string Case::date_text(int m, int d) const { return std::to_string(m) + "/" + std::to_string(d); }

int Case::last_day() const {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The year is counted in the Republic of China calendar: 113 is 2024, a leap year, so its
    // February has 29 days.
    const int western = year + 1911;
    const bool leap = (western % 4 == 0 && western % 100 != 0) || western % 400 == 0;
    // Adding 12 before the remainder keeps the index in range for month 0, which gives 11 instead
    // of -1.
    return month == 2 && leap ? 29 : days[(month - 1 + 12) % 12];
}

std::string format_money(Money amount) {
    const bool negative = amount < 0;
    std::string digits = std::to_string(negative ? -amount : amount);
    // Commas go in from the right, so the positions still to come do not shift: 1234567 becomes
    // 1234,567 at position 4, then 1,234,567 at position 1.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
    // Negative amounts are shown in parentheses, the bookkeeping way: -1500 gives (1,500).
    return negative ? "(" + digits + ")" : digits;
}

// Reads whole, non-negative amounts, skipping commas, dollar signs and spaces: "$12,000" gives
// 12000. A minus sign or a decimal point gives nullopt.
std::optional<Money> parse_money(const std::string& text) {
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == ',' || ch == '$' || ch == ' ') continue;
        if (ch < '0' || ch > '9') return std::nullopt;
        digits += ch;
    }
    // Blank text is zero and not an error; the debit and credit columns rely on it, since one of
    // them is normally left empty.
    if (digits.empty()) return 0;
    // The limit of 15 digits keeps the number well within what stoll can hold, so it cannot throw.
    if (digits.size() > 15) return std::nullopt;
    return static_cast<Money>(std::stoll(digits));
}

// Gives the entries their journal pages in order, without splitting one over two pages. Returns
// the lines used on the last page, which together with that page's number lets a later call
// continue where this one ended.
int number_pages(std::vector<Entry>& entries, int first_page, int lines_used_on_first) {
    int page = first_page, used = lines_used_on_first;
    for (Entry& e : entries) {
        const int lines = static_cast<int>(e.lines.size());
        // An entry that does not fit the rest of the page moves whole to the next: with two lines
        // left, a three-line entry starts a new page. Testing used > 0 keeps an entry longer than
        // a full page from leaving a blank page before it.
        if (used > 0 && used + lines > kJournalPageLines) ++page, used = 0;
        e.page = page;
        used += lines;
    }
    return used;
}

// When a file cannot be read, its problem is noted and the later files are still checked against
// whatever has been gathered by then.
ReadResult read_case(const std::string& id, const CaseFiles& files, const tables::AccountList& accounts) {
    ReadResult result;
    std::vector<Problem>& problems = result.problems;
    const Reader reader{id, files, problems};
    Case c;
    c.id = id;

    // case.csv
    if (auto s = reader.sheet("case", {"key", "value"})) {
        std::map<std::string, std::pair<std::string, int>> values;
        // The line is kept with the value so that a bad value can be pointed to. When a key is
        // written twice, the later row wins.
        for (const auto& r : s->records) values[cell(*s, r, "key")] = {cell(*s, r, "value"), r.line};
        // A missing or empty value is reported here and returned as empty text; the checks below
        // therefore stay silent on empty text, so that it is not told twice.
        auto need = [&](const char* key) -> std::pair<std::string, int> {
            auto it = values.find(key);
            if (it == values.end() || it->second.first.empty()) {
                reader.problem("case", s->header_line, std::string("缺少 ") + key + " 的值");
                return {"", 0};
            }
            return it->second;
        };
        c.title = need("title").first;
        c.entity = need("entity").first;
        const auto [business, business_line] = need("business");
        if (business == "服務業") c.business = Business::Service;
        else if (business == "買賣業") c.business = Business::Trading;
        else if (!business.empty()) reader.problem("case", business_line, "business 要寫「服務業」或「買賣業」，不是「" + business + "」");
        const auto [year, year_line] = need("year");
        const auto [month, month_line] = need("month");
        if (auto y = parse_int(year); y && *y > 0) c.year = *y;
        else if (!year.empty()) reader.problem("case", year_line, "year 要寫民國年，例如 113");
        if (auto m = parse_int(month); m && *m >= 1 && *m <= 12) c.month = *m;
        else if (!month.empty()) reader.problem("case", month_line, "month 要寫 1 到 12 的月份");
    }

    // chart.csv
    if (auto s = reader.sheet("chart", {"code", "account"})) {
        std::set<std::string> codes;
        for (const auto& r : s->records) {
            const std::string name = cell(*s, r, "account"), code = cell(*s, r, "code");
            const tables::Account* a = accounts.find(name);
            if (!a) {
                reader.problem("chart", r.line, "科目「" + name + "」不在會計科目表（ExcelData/Accounts.csv）裡");
                continue;
            }
            if (c.account(name)) {
                reader.problem("chart", r.line, "科目「" + name + "」列了兩次");
                continue;
            }
            // An empty or repeated code is told, but the account still joins the chart; otherwise
            // later rows that use it would be reported as unknown too.
            if (code.empty() || !codes.insert(code).second)
                reader.problem("chart", r.line, "科目「" + name + "」的編號" + (code.empty() ? "是空的" : " " + code + " 重複了"));
            // The chart file supplies just the code and name. Category, contra flag, increase side
            // and two-way flag are taken from the common account table.
            c.chart.push_back({code, name, a->category, a->contra, a->increase_side(), a->two_way});
        }
        // Told only when nothing else has been, since an empty chart may merely follow from the
        // problems above.
        if (c.chart.empty() && problems.empty()) reader.problem("chart", s->header_line, "科目表裡沒有科目");
        for (const char* needed : {"業主資本", "本期損益"})
            if (!c.chart.empty() && !c.account(needed))
                reader.problem("chart", s->header_line, std::string("科目表要有「") + needed + "」：結帳要用到它");
    }

    // Tells two mistakes apart: an account the game knows but this case's chart leaves out, and a
    // name the game does not know at all. When it returns true, c.account(name) can be
    // dereferenced.
    auto known = [&](const std::string& file, int line, const std::string& name) {
        if (c.account(name)) return true;
        reader.problem(file, line, accounts.contains(name) ? "科目「" + name + "」不在這個案例的科目表（chart.csv）裡"
                                                           : "科目「" + name + "」不在會計科目表（ExcelData/Accounts.csv）裡");
        return false;
    };
    // Reads the two amount columns of a row into one posting; out stays empty when the row is
    // refused, and the problem has then been told.
    auto amounts = [&](const std::string& file, const tables::CsvSheet& s, const tables::CsvRecord& r,
                       std::optional<Posting>& out, const std::string& name) {
        const auto debit = parse_money(cell(s, r, "debit")), credit = parse_money(cell(s, r, "credit"));
        if (!debit || !credit) {
            reader.problem(file, r.line, "金額要寫整數元，例如 12,000");
            return;
        }
        // Equal answers mean both sides are filled or neither is. A debit of 500 with a blank
        // credit compares true with false and passes; a written 0 counts as blank.
        if ((*debit > 0) == (*credit > 0)) {
            reader.problem(file, r.line, "「" + name + "」要在借方或貸方其中一邊寫金額（不能兩邊都寫或都空）");
            return;
        }
        out = Posting{name, *debit > 0 ? Side::Debit : Side::Credit, *debit > 0 ? *debit : *credit};
    };

    // opening.csv
    if (auto s = reader.sheet("opening", {"account", "debit", "credit"})) {
        Money debits = 0, credits = 0;
        std::set<std::string> seen;
        for (const auto& r : s->records) {
            const std::string name = cell(*s, r, "account");
            if (!known("opening", r.line, name)) continue;
            if (!seen.insert(name).second) {
                reader.problem("opening", r.line, "「" + name + "」的期初餘額寫了兩次");
                continue;
            }
            std::optional<Posting> p;
            amounts("opening", *s, r, p, name);
            if (!p) continue;
            (p->side == Side::Debit ? debits : credits) += p->amount;
            const ChartAccount& a = *c.account(name);
            // Income, expense and the period's profit or loss are closed at the end of a period,
            // so they cannot carry a balance into this one.
            if (a.category == "收入" || a.category == "費用" || a.name == "本期損益")
                reader.problem("opening", r.line, "「" + name + "」是虛帳戶，上期已結清，不會有期初餘額");
            c.opening.push_back(*p);
        }
        // Rows skipped above are in neither total, so one bad row can bring up this message as
        // well.
        if (debits != credits)
            reader.problem("opening", s->header_line,
                           "期初餘額借貸不平衡：借方 " + format_money(debits) + "，貸方 " + format_money(credits));
    }

    // journal.csv
    if (auto s = reader.sheet("journal", {"no", "date", "text", "account", "debit", "credit"})) {
        // Points at the entry being filled, the last one in c.journal, and is null until the first
        // valid number.
        Entry* e = nullptr;
        int last_month = 0, last_day = 0;
        // Checks a finished entry. It runs when the next number begins and once more after the
        // loop, because no further row would trigger it for the last entry.
        auto close_entry = [&] {
            if (!e) return;
            Money d = 0, cr = 0;
            for (const Posting& p : e->lines) (p.side == Side::Debit ? d : cr) += p.amount;
            // Accepted postings are above zero, so totals that agree while a side is missing can
            // only be 0 and 0: an entry whose rows were all refused. The second test catches that.
            if (d != cr)
                reader.problem("journal", e->line,
                               "第 " + std::to_string(e->no) + " 筆分錄借貸不平衡：借方 " + format_money(d) + "，貸方 " + format_money(cr));
            else if (std::none_of(e->lines.begin(), e->lines.end(), [](auto& p) { return p.side == Side::Debit; }) ||
                     std::none_of(e->lines.begin(), e->lines.end(), [](auto& p) { return p.side == Side::Credit; }))
                reader.problem("journal", e->line, "第 " + std::to_string(e->no) + " 筆分錄要有借方也要有貸方");
        };
        for (const auto& r : s->records) {
            const auto no = parse_int(cell(*s, r, "no"));
            if (!no || *no <= 0) {
                reader.problem("journal", r.line, "no 要寫分錄的序號（1、2、3…）");
                continue;
            }
            // Rows in a run with the same number form one entry: 1, 1, 2 gives two entries, the
            // first with up to two postings. Date and text are taken from the run's first row;
            // those cells are not looked at in the rows after it.
            if (!e || e->no != *no) {
                close_entry();
                if (e && *no != e->no + 1)
                    reader.problem("journal", r.line, "分錄序號要依次：上一筆是 " + std::to_string(e->no) + "，這裡是 " + std::to_string(*no));
                if (!e && *no != 1) reader.problem("journal", r.line, "第一筆分錄的序號要是 1");
                c.journal.push_back({});
                // Taken again after each push_back, which may move the entries and leave the old
                // pointer dangling.
                e = &c.journal.back();
                e->no = *no;
                e->line = r.line;
                e->text = cell(*s, r, "text");
                // Written as month/day: in a case for May, "5/12" gives 5 and 12. Without a slash
                // both parts stay empty and the date is refused.
                const std::string date = cell(*s, r, "date");
                const auto slash = date.find('/');
                const auto m = slash == std::string::npos ? std::nullopt : parse_int(date.substr(0, slash));
                const auto d = slash == std::string::npos ? std::nullopt : parse_int(date.substr(slash + 1));
                if (!m || !d || *m != c.month || *d < 1 || *d > c.last_day())
                    reader.problem("journal", r.line, "日期「" + date + "」要寫成本月的 月/日，例如 " + std::to_string(c.month) + "/5");
                else {
                    e->month = *m, e->day = *d;
                    // The same day may repeat, but an earlier one is told. The refused date still
                    // becomes the new last one, so 5/10, 5/3, 5/6 gives a single message, for 5/3.
                    // The starting zeros let the first entry pass.
                    if (*d < last_day && *m == last_month)
                        reader.problem("journal", r.line, "分錄要依日期先後：" + date + " 排在 " + c.date_text(last_month, last_day) + " 之後");
                    last_month = *m, last_day = *d;
                }
                if (e->text.empty()) reader.problem("journal", r.line, "第 " + std::to_string(*no) + " 筆分錄沒有交易說明（text）");
            }
            // The first row of an entry goes on to here too: it carries a posting as well as the
            // date and text.
            const std::string name = cell(*s, r, "account");
            if (!known("journal", r.line, name)) continue;
            std::optional<Posting> p;
            amounts("journal", *s, r, p, name);
            if (p) e->lines.push_back(*p);
        }
        close_entry();
        if (c.journal.empty()) reader.problem("journal", s->header_line, "日記簿裡沒有分錄");
    }

    // facts.csv
    if (auto s = reader.sheet("facts", {"kind", "account", "against", "measure", "amount", "text"})) {
        // Pairs of account and against already accepted; one pair may have a single adjustment.
        std::set<std::pair<std::string, std::string>> seen;
        bool inventory_row = false;
        for (const auto& r : s->records) {
            Fact f;
            f.line = r.line;
            const std::string kind = cell(*s, r, "kind");
            // Noted before any check, so that a refused inventory row does not also bring up the
            // message that the row is missing.
            inventory_row = inventory_row || kind == "期末存貨";
            const auto k = fact_kinds().find(kind);
            if (k == fact_kinds().end()) {
                std::vector<std::string> words;
                for (const auto& [w, _] : fact_kinds()) words.push_back(w);
                reader.problem("facts", r.line, "不認得調整事項「" + kind + "」：要寫 " + joined(words) + " 其中之一");
                continue;
            }
            f.kind = k->second;
            f.account = cell(*s, r, "account"), f.against = cell(*s, r, "against"), f.measure = cell(*s, r, "measure");
            f.text = cell(*s, r, "text");
            f.asset = cell(*s, r, "asset");
            const FactShape shape = shape_of(f.kind);
            // Both accounts are looked up, so that each one missing is told.
            const bool account_known = known("facts", r.line, f.account);
            const bool against_known = known("facts", r.line, f.against);
            // Checks from here on clear ok without leaving the loop, so that several mistakes in
            // one row are told together; the fact is kept only if ok survives them.
            bool ok = account_known && against_known;
            if (ok) {
                const ChartAccount& a = *c.account(f.account);
                const ChartAccount& n = *c.account(f.against);
                // A fixed name is tested before the category, so a wrong account gets one message,
                // the more exact one.
                if (!shape.fixed_account.empty() && f.account != shape.fixed_account) {
                    reader.problem("facts", r.line, kind + "的 account 要是「" + shape.fixed_account + "」，不是「" + f.account + "」");
                    ok = false;
                } else if (a.category != shape.account_category || a.contra != shape.account_contra) {
                    reader.problem("facts", r.line, kind + "的 account 要是" + shape.account_category +
                                                        (shape.account_contra ? "的抵銷科目" : "科目") + "，「" + f.account + "」是" +
                                                        a.category + (a.contra ? "的抵銷科目" : ""));
                    ok = false;
                }
                if (!shape.fixed_against.empty() && f.against != shape.fixed_against) {
                    reader.problem("facts", r.line, kind + "的 against 要是「" + shape.fixed_against + "」，不是「" + f.against + "」");
                    ok = false;
                } else if (n.category != shape.against_category || n.contra) {
                    reader.problem("facts", r.line, kind + "的 against 要是" + shape.against_category + "科目，「" + f.against + "」是" + n.category);
                    ok = false;
                }
            }
            if (std::find(shape.measures.begin(), shape.measures.end(), f.measure) == shape.measures.end()) {
                reader.problem("facts", r.line, kind + "的 measure 要寫 " + joined(shape.measures) + "，不是「" + f.measure + "」");
                ok = false;
            }
            // The unit of amount depends on the measure: hundredths of a per cent here, whole
            // dollars otherwise. "2.5" is kept as 250, and the upper limit of 10000 is 100%.
            if (f.measure == "百分比") {
                const auto pct = parse_percent(cell(*s, r, "amount"));
                if (!pct || *pct <= 0 || *pct > 10000) {
                    reader.problem("facts", r.line, "百分比要寫 0 到 100 之間的數，例如 2 或 2.5（最多兩位小數）");
                    ok = false;
                } else f.amount = *pct;
                // A blank asset means accounts receivable; the check further down still requires
                // that account to be in this case's chart.
                if (f.asset.empty()) f.asset = "應收帳款";
            } else if (f.measure != "直線法") {
                const auto amount = parse_money(cell(*s, r, "amount"));
                if (!amount) {
                    reader.problem("facts", r.line, "amount 要寫整數元，例如 12,000");
                    ok = false;
                } else f.amount = *amount;
                // Zero, which a blank cell also gives, makes sense for something left at the end
                // of the period: an ending balance or an inventory can be used up. For the other
                // measures it would mean no adjustment at all.
                if (amount && *amount == 0 && f.measure != "期末餘額" && f.kind != FactKind::Inventory) {
                    reader.problem("facts", r.line, kind + "的金額是 0，不必調整：請刪去這一列或寫上金額");
                    ok = false;
                }
            }
            // Straight-line depreciation takes its figures from residual, life and months, and the
            // amount column is not read. A blank residual is 0 and blank months mean 1, but life
            // must be given.
            if (f.measure == "直線法") {
                const auto residual = parse_money(cell(*s, r, "residual"));
                const auto life = parse_int(cell(*s, r, "life"));
                const std::string months = cell(*s, r, "months");
                const auto m = months.empty() ? std::optional<int>(1) : parse_int(months);
                // known() has to come first: the category test after it dereferences the account.
                if (f.asset.empty() || !known("facts", r.line, f.asset)) ok = false;
                else if (c.account(f.asset)->category != "資產" || c.account(f.asset)->contra) {
                    reader.problem("facts", r.line, "折舊的 asset 要是提列折舊的資產，「" + f.asset + "」不是");
                    ok = false;
                }
                if (!residual || !life || *life <= 0 || !m || *m < 1 || *m > 12) {
                    reader.problem("facts", r.line, "直線法要寫 residual（殘值，元）、life（耐用年數）與 months（本期使用月數 1–12，空白為 1）");
                    ok = false;
                } else f.residual = *residual, f.life = *life, f.months = *m;
            } else if (f.measure == "百分比" && !f.asset.empty() && !known("facts", r.line, f.asset)) {
                ok = false;
            }
            if (f.text.empty()) reader.problem("facts", r.line, "調整事項要有說明（text），玩家看的就是它");
            if (f.kind == FactKind::Inventory && c.business != Business::Trading) {
                reader.problem("facts", r.line, "期末存貨只用於買賣業的案例");
                ok = false;
            }
            // The pair is recorded only when the row is good so far, as && stops before the
            // insert; a refused row does not make a corrected one after it look like a repeat.
            if (ok && !seen.insert({f.account, f.against}).second) {
                reader.problem("facts", r.line, "「" + f.account + "」與「" + f.against + "」的調整寫了兩次，請合成一列");
                ok = false;
            }
            if (ok) c.facts.push_back(f);
        }
        if (c.business == Business::Trading && !inventory_row)
            reader.problem("facts", s->header_line, "買賣業的案例要有「期末存貨」：定期盤存制要靠它算銷貨成本");
    }

    // Pages can be given only now that the entries have their lines; numbering starts at the top
    // of page 1.
    number_pages(c.journal, 1);
    // A single problem in any of the files is enough to leave value unset, so callers do not
    // receive a half-read case.
    if (problems.empty()) result.value = std::move(c);
    return result;
}

}  // namespace books
