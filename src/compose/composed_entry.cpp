/*
 * Scores a written entry against a table's entry, words the outcome, picks the account chips and
 * turns table rows into entries. read_entries builds Entry values from CSV text; palette draws
 * chips from one of them and a Chart; score merges both sets of lines, lets Matcher pair them off
 * in passes, and gives diagnoses that describe puts into words. The Chart is the only state kept
 * between calls and has to be filled before palette, reason or mismatch can use it. Chance enters
 * only through the pick function the caller hands in.
 */
#include "compose/composed_entry.h"

#include <algorithm>
#include <set>

#include "tables/csv_sheet.h"
#include "tables/sheets.h"

namespace compose {

const char* side_word(Side side) { return side == Side::Debit ? "借方" : "貸方"; }

// The first account of a name wins and later ones are dropped. The map keeps indexes because
// accounts_ may reallocate as it grows; the index is taken before the push_back, when size() is
// still the new account's position.
void Chart::add(ChartAccount account) {
    if (by_name_.contains(account.name)) return;
    by_name_[account.name] = accounts_.size();
    accounts_.push_back(std::move(account));
}

// The pointer goes into accounts_, so a later add may leave it dangling. Null means the name is
// not in the chart.
const ChartAccount* Chart::find(const std::string& name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : &accounts_[it->second];
}

// An account the chart lacks gets only its name and side. For a two-way account the side alone
// picks the words; for others the line is an increase when its side is the account's normal one,
// so a credit to a debit-normal account reads 減少記貸方.
std::string Chart::reason(const Line& line) const {
    const ChartAccount* a = find(line.account);
    if (!a) return line.account + "記" + side_word(line.side);
    if (a->two_way)
        return a->name + "記" + side_word(line.side) + "：" +
               (line.side == Side::Debit ? "業主提取，" + a->category + "減少" : "業主代付或投入，" + a->category + "增加");
    const char* change = line.side == a->normal ? "增加" : "減少";
    const std::string what = a->contra ? a->category + "的抵銷科目" : a->category;
    return a->name + "是" + what + "，" + change + "記" + side_word(line.side);
}

std::string Chart::mismatch(const std::string& chosen, const std::string& expected) const {
    const ChartAccount* c = find(chosen);
    const ChartAccount* e = find(expected);
    // Without both meanings there is nothing to contrast, so only the two names are given.
    if (!c || !e || c->meaning.empty() || e->meaning.empty()) return "這裡應記" + expected + "，不是" + chosen;
    // Two categories apart is the first thing to say; within one, the meanings tell them apart.
    const std::string chosen_what =
        c->category == e->category ? chosen + "記的是" + c->meaning : chosen + "是" + c->category + "：" + c->meaning;
    return chosen_what + "；這筆應記" + expected + "：" + e->meaning;
}

namespace {

// Pairs given lines with answer lines. An answer line is claimed at most once and a given line
// keeps its first diagnosis, so stricter passes must run before looser ones. Both vectors are held
// by reference and must outlive the matcher; they are declared first because the initializers
// below read their sizes.
struct Matcher {
    const std::vector<Line>& answer;
    const std::vector<Line>& given;
    std::vector<bool> answer_used = std::vector<bool>(answer.size(), false);
    std::vector<std::optional<Diagnosis>> found = std::vector<std::optional<Diagnosis>>(given.size());

    // Each undiagnosed given line takes the first free answer line that fits, in answer order;
    // judge then names the fault for that pair.
    template <class Fits, class Judge>
    void pass(Fits fits, Judge judge) {
        for (std::size_t i = 0; i < given.size(); ++i) {
            if (found[i]) continue;
            for (std::size_t j = 0; j < answer.size(); ++j) {
                if (answer_used[j] || !fits(given[i], answer[j])) continue;
                answer_used[j] = true;
                found[i] = Diagnosis{judge(given[i], answer[j]), given[i], answer[j]};
                break;
            }
        }
    }
};

}  // namespace

// Lines keep the order in which their account and side first appear. Afterwards an account occurs
// at most once per side, so at most twice in all.
std::vector<Line> merged(const std::vector<Line>& lines) {
    std::vector<Line> out;
    for (const Line& l : lines) {
        auto same = std::find_if(out.begin(), out.end(),
                                 [&](const Line& o) { return o.account == l.account && o.side == l.side; });
        if (same == out.end()) out.push_back(l);
        else same->amount += l.amount;
    }
    return out;
}

Verdict score(const std::vector<Line>& answer_lines, const std::vector<Line>& given_lines) {
    // 現金 20,000 and 現金 30,000 on the debit side are the entry's 現金 50,000.
    const std::vector<Line> answer = merged(answer_lines);
    const std::vector<Line> given = merged(given_lines);
    Matcher m{answer, given};
    // Exact matches are claimed first so that a near match cannot take their line. With 現金 debit
    // 100 and 現金 credit 300 in the answer, a given credit of 300 would otherwise pair with the
    // debit by name and be called wrong in side and amount.
    m.pass([](const Line& g, const Line& a) { return g == a; }, [](const Line&, const Line&) { return Fault::None; });
    m.pass([](const Line& g, const Line& a) { return g.account == a.account; },
           [](const Line& g, const Line& a) {
               if (g.side == a.side) return Fault::WrongAmount;
               return g.amount == a.amount ? Fault::WrongSide : Fault::WrongSideAndAmount;
           });
    // An account that belongs nowhere in the answer stands in for a left-over answer line only
    // when side and amount say that is the line meant.
    std::set<std::string> answer_accounts;
    for (const Line& a : answer) answer_accounts.insert(a.account);
    // The account is looked up in the whole answer, claimed lines included. If the answer is 現金
    // debit 100 and 存貨 credit 50, a given 現金 credit 50 beside the right debit becomes Extra, and
    // 存貨 is reported Missing.
    m.pass([&](const Line& g, const Line& a) {
               return !answer_accounts.contains(g.account) && g.side == a.side && g.amount == a.amount;
           },
           [](const Line&, const Line&) { return Fault::WrongAccount; });

    Verdict v;
    for (std::size_t i = 0; i < given.size(); ++i)
        v.lines.push_back(m.found[i] ? *m.found[i] : Diagnosis{Fault::Extra, given[i], std::nullopt});
    for (std::size_t j = 0; j < answer.size(); ++j)
        if (!m.answer_used[j]) v.lines.push_back(Diagnosis{Fault::Missing, std::nullopt, answer[j]});
    // Unclaimed answer lines were added above as Missing, so this one test also covers an
    // incomplete entry. Two empty lists give no diagnoses and count as right.
    v.right = std::all_of(v.lines.begin(), v.lines.end(), [](const Diagnosis& d) { return d.fault == Fault::None; });
    return v;
}

// Reads given or expected without checking them, relying on score: only Extra lacks expected, and
// only Missing lacks given.
std::string describe(const Diagnosis& d) {
    switch (d.fault) {
    case Fault::None: return "✓ 正確";
    case Fault::WrongAccount: return "× 科目錯了：應為「" + d.expected->account + "」";
    case Fault::WrongSide: return std::string("× 借貸方向錯了：應記") + side_word(d.expected->side);
    case Fault::WrongAmount: return "× 金額錯了：應為 " + format_amount(d.expected->amount);
    case Fault::WrongSideAndAmount:
        return std::string("× 方向和金額都錯了：應記") + side_word(d.expected->side) + " " + format_amount(d.expected->amount);
    case Fault::Extra: return "× 多了這一行：答案沒有「" + d.given->account + "」";
    case Fault::Missing:
        return std::string("× 少了一行：") + side_word(d.expected->side) + "「" + d.expected->account + "」" +
               format_amount(d.expected->amount);
    }
    return {};
}

// Dollar signs, commas and spaces are skipped wherever they stand; any other character, a minus
// sign or decimal point included, rejects the whole text.
std::optional<std::int64_t> parse_amount(const std::string& text) {
    std::int64_t value = 0;
    bool any = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Tested before multiplying, so the value cannot overflow. The largest result is
            // 999,999,999,999; a further digit gives nullopt, while leading zeros do not count
            // towards the limit.
            if (value > 99'999'999'999LL) return std::nullopt;
            value = value * 10 + (c - '0');
            any = true;
        } else if (c != '$' && c != ',' && c != ' ') {
            return std::nullopt;
        }
    }
    if (!any) return std::nullopt;
    return value;
}

std::string format_amount(std::int64_t amount) {
    std::string digits = std::to_string(amount);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits still to come are a multiple of three: 1234567 gets one
        // at i = 1 (six left) and at i = 4 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return "$" + out;
}

std::int64_t total(const std::vector<Line>& lines, Side side) {
    std::int64_t sum = 0;
    for (const Line& l : lines)
        if (l.side == side) sum += l.amount;
    return sum;
}

// Counts lines, not distinct accounts. One line would give 5 and is raised to 6; more than four
// lines stay at 8.
std::size_t palette_size(const Entry& entry) { return std::clamp<std::size_t>(entry.lines.size() + 4, 6, 8); }

namespace {

// How many characters two account names share (UTF-8 code points compared whole).
int shared_characters(const std::string& a, const std::string& b) {
    // The lead byte tells how many bytes a character takes. A set is used, so a repeated character
    // counts once: 應付帳款 and 應收帳款 share 應, 帳 and 款, a score of 3.
    auto points = [](const std::string& s) {
        std::set<std::string> out;
        for (std::size_t i = 0; i < s.size();) {
            std::size_t n = 1;
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0xF0) n = 4;
            else if (c >= 0xE0) n = 3;
            else if (c >= 0xC0) n = 2;
            out.insert(s.substr(i, n));
            i += n;
        }
        return out;
    };
    const auto pa = points(a);
    int shared = 0;
    for (const auto& p : points(b)) shared += pa.contains(p) ? 1 : 0;
    return shared;
}

}  // namespace

std::vector<std::string> palette(const Entry& entry, const Chart& chart, const std::function<int(int, int)>& pick) {
    std::vector<std::string> chips;
    auto taken = [&](const std::string& name) { return std::find(chips.begin(), chips.end(), name) != chips.end(); };
    for (const Line& l : entry.lines)
        if (!taken(l.account)) chips.push_back(l.account);
    // The entry's own accounts all stay, even when there are more of them than the palette size,
    // since the player needs each one to write the answer.
    const std::size_t size = std::max(palette_size(entry), chips.size());

    // The most like-named account that fits, ties broken at random.
    auto best = [&](const ChartAccount& of, auto fits) -> const ChartAccount* {
        std::vector<const ChartAccount*> top;
        // Starts below zero so that a fitting account sharing no character can still be chosen.
        int top_score = -1;
        for (const ChartAccount& c : chart.accounts()) {
            if (taken(c.name) || !fits(c)) continue;
            const int s = shared_characters(of.name, c.name);
            if (s > top_score) top.clear(), top_score = s;
            if (s == top_score) top.push_back(&c);
        }
        // The empty case is handled first, so pick is not called with the range 0 to -1.
        return top.empty() ? nullptr : top[static_cast<std::size_t>(pick(0, static_cast<int>(top.size()) - 1))];
    };
    std::vector<const ChartAccount*> own;
    for (const Line& l : entry.lines)
        if (const ChartAccount* a = chart.find(l.account)) own.push_back(a);
    // The highest level among the entry's accounts is the ceiling. If the chart knows none of
    // them, level 2 is assumed.
    const int level = own.empty() ? 2 : std::max_element(own.begin(), own.end(), [](auto x, auto y) {
                                            return x->level < y->level;
                                        })[0]->level;
    // A sole proprietor's entry is never offered a company's accounts (庫藏股票, 應付公司債折價),
    // nor a beginner's entry the second level's: every chip is of the entry's level or below.
    auto within = [&](const ChartAccount& c) { return c.level <= std::max(level, 1); };
    // Used by index below: 0 is the same category, 1 the opposite normal side, 2 a contra account
    // of the same category.
    const std::vector<std::function<bool(const ChartAccount&, const ChartAccount&)>> kinds = {
        [&](const ChartAccount& a, const ChartAccount& c) { return within(c) && c.category == a.category && !c.contra; },
        [&](const ChartAccount& a, const ChartAccount& c) { return within(c) && c.normal != a.normal && !c.contra; },
        [&](const ChartAccount& a, const ChartAccount& c) { return within(c) && c.contra && c.category == a.category; },
    };
    // One like-named account of each own account's category, one contra account, then the
    // like-named accounts of the other side.
    auto add_best = [&](const ChartAccount& a, const auto& kind) {
        // Earlier calls have first claim on the room. Two distinct accounts leave four places of
        // six: up to two by category, one contra and one from the other side, after which the next
        // call is refused.
        if (chips.size() >= size) return false;
        const ChartAccount* c = best(a, [&](const ChartAccount& x) { return kind(a, x); });
        if (c) chips.push_back(c->name);
        return c != nullptr;
    };
    for (const ChartAccount* a : own) add_best(*a, kinds[0]);
    for (const ChartAccount* a : own)
        if (add_best(*a, kinds[2])) break;
    for (const ChartAccount* a : own) add_best(*a, kinds[1]);
    std::vector<const ChartAccount*> rest;
    for (const ChartAccount& c : chart.accounts())
        if (!taken(c.name) && within(c)) rest.push_back(&c);
    // Fills what the like-named picks left open. A chart that runs out of fitting accounts gives a
    // palette shorter than size.
    while (chips.size() < size && !rest.empty()) {
        const auto k = static_cast<std::size_t>(pick(0, static_cast<int>(rest.size()) - 1));
        chips.push_back(rest[k]->name);
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // Shuffles in place, each position drawing from itself and those before it. Unshuffled, the
    // entry's own accounts would stand first and give the answer away.
    for (std::size_t i = chips.size(); i > 1; --i)
        std::swap(chips[i - 1], chips[static_cast<std::size_t>(pick(0, static_cast<int>(i) - 1))]);
    return chips;
}

namespace {

// One line of an entry row as the table writes it.
struct WrittenLine {
    // These refer to strings rather than copy them, so a WrittenLine must not outlive what it was
    // built from; entries_of copies the account into its Line.
    const std::string& account;
    const std::string& amount;
    const std::string& status;
};

// Overloaded on the row type so that entries_of can serve both tables. Slots must stay in column
// order, because entries_of derives the amount column's name from the position.
std::vector<WrittenLine> written_lines(const Project_001Data& r) {
    return {{r.Item_01(), r.Amount_01(), r.Status_01()}, {r.Item_02(), r.Amount_02(), r.Status_02()}};
}

std::vector<WrittenLine> written_lines(const Stage3_Level2Data& r) {
    return {{r.Item_01(), r.Amount_01(), r.Status_01()},
            {r.Item_02(), r.Amount_02(), r.Status_02()},
            {r.Item_03(), r.Amount_03(), r.Status_03()},
            {r.Item_04(), r.Amount_04(), r.Status_04()}};
}

// The compose column is optional: a row whose cell says FALSE (in any case) is not composed.
bool left_out(const tables::CsvSheet& sheet, const tables::CsvRecord& record, const std::string& file_label) {
    const int c = sheet.column("compose");
    if (c < 0) return false;
    const auto at = static_cast<std::size_t>(c);
    // Checked before the cell is read, as a short row would be indexed past its end. The code
    // after it relies on bad_cell not returning.
    if (at >= record.cells.size()) tables::bad_cell(file_label, record.line, c + 1, "the row is short");
    std::string flag(record.cells[at]);
    std::transform(flag.begin(), flag.end(), flag.begin(), [](unsigned char ch) { return std::toupper(ch); });
    return flag == "FALSE";
}

template <class Row>
std::vector<Entry> entries_of(const tables::CsvSheet& sheet, const std::string& table, const std::string& file_label) {
    const std::vector<Row> rows = sheet.has_header ? tables::read_rows<Row>(sheet, file_label) : std::vector<Row>{};
    std::vector<Entry> entries;
    // rows[i] and sheet.records[i] must be the same row: the record supplies the compose flag and
    // the line number for errors.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (left_out(sheet, sheet.records[i], file_label)) continue;
        Entry e{table, rows[i].No(), rows[i].Questiontitle(), {}};
        int k = 0;
        for (const WrittenLine& l : written_lines(rows[i])) {
            // Counted before the skip, so an unused slot still advances it and a bad third amount
            // is reported under amount_03.
            ++k;
            // Skipped before the amount is parsed, so an unused slot may leave its amount blank.
            if (l.account.empty() || l.account == "無") continue;
            const auto amount = parse_amount(l.amount);
            if (!amount) {
                const std::string name = "amount_0" + std::to_string(k);
                tables::bad_cell(file_label, sheet.records[i].line,
                                 tables::column_index(sheet, name.c_str(), file_label) + 1, "not an amount");
            }
            // Only a status of exactly "J" makes a debit; any other value makes a credit.
            e.lines.push_back({l.account, l.status == "J" ? Side::Debit : Side::Credit, *amount});
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace

// The table name chooses the row type. The text is parsed before the name is checked, so malformed
// CSV is met before an unknown table name.
std::vector<Entry> read_entries(const std::string& csv_text, const std::string& table) {
    const std::string file_label = "ExcelData/" + table + ".csv";
    const tables::CsvSheet sheet = tables::parse_csv(csv_text, file_label);
    if (table == Project_001::kName) return entries_of<Project_001Data>(sheet, table, file_label);
    if (table == Stage3_Level2::kName) return entries_of<Stage3_Level2Data>(sheet, table, file_label);
    throw host::Failure(host::FailureKind::BadData, table + " is not an entry table");
}

}  // namespace compose
