// compose/composed_entry.h — the rules of 自己做分錄, apart from any scene.
//
// An entry is a set of lines (account, side, amount). Lines of one account on one side count as
// one line of their sum (現金 20,000 and 現金 30,000 are 現金 50,000), in the table's entry and
// the player's alike. The player's entry is right when its set of lines equals the table's, in
// any order. A wrong entry is explained line by line, over the summed lines:
//
//   1. lines equal to a line of the answer are right;
//   2. a line whose account is in the answer but on the other side is "wrong side" (its amount
//      is checked too), on the same side with another amount "wrong amount";
//   3. a line whose account is not in the answer takes the place of an answer line left over on
//      its side with its amount ("wrong account"), else it is an "extra line";
//   4. answer lines nobody claimed are "missing".
//
// The chart of accounts gives every account its category and the side its increase is written
// on; the reasons shown with the right entry come from it ("現金是資產，增加記借方").
//
// Entries come from the two entry tables. Each table may carry a column compose; a row whose
// compose is FALSE is left out (its text alone does not name one clear entry). Amounts are
// whole dollars written "$500,000".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace compose {

enum class Side { Debit, Credit };
const char* side_word(Side side);  // 借方 / 貸方

struct Line {
    std::string account;
    Side side = Side::Debit;
    std::int64_t amount = 0;
    bool operator==(const Line&) const = default;
};

struct Entry {
    std::string table;  // "Project_001"
    int no = 0;
    std::string text;
    std::vector<Line> lines;
};

struct ChartAccount {
    std::string name;
    std::string category;  // 資產 負債 權益 收入 費用
    bool contra = false;
    int level = 1;
    Side normal = Side::Debit;  // the side of an increase
    std::string meaning;        // the accounts list's one line: what the account records
    bool two_way = false;       // 業主往來: its side is the event (debit a drawing, credit the owner paying)
};

class Chart {
public:
    void add(ChartAccount account);
    const ChartAccount* find(const std::string& name) const;
    const std::vector<ChartAccount>& accounts() const { return accounts_; }
    // "現金是資產，增加記借方" for a line of the answer.
    std::string reason(const Line& line) const;
    // Why the chosen account does not fit where the answer has another, from what each of the
    // two records: 「應付帳款記賒購商品或勞務而欠供應商的款項；這筆應記其他應付款：非因進貨…」.
    std::string mismatch(const std::string& chosen, const std::string& expected) const;

private:
    std::vector<ChartAccount> accounts_;
    std::map<std::string, std::size_t> by_name_;
};

enum class Fault { None, WrongAccount, WrongSide, WrongAmount, WrongSideAndAmount, Extra, Missing };

struct Diagnosis {
    Fault fault = Fault::None;
    std::optional<Line> given;     // the player's line (none for a missing line)
    std::optional<Line> expected;  // the answer line it is measured against (none for an extra one)
};

struct Verdict {
    bool right = false;
    std::vector<Diagnosis> lines;  // the player's summed lines in their order, then the missing ones
};

Verdict score(const std::vector<Line>& answer, const std::vector<Line>& given);
// The lines with those of one account and side added into the first of them.
std::vector<Line> merged(const std::vector<Line>& lines);
// The words shown for a diagnosed line: "✓ 正確", "× 科目錯了：應為 應付帳款" ...
std::string describe(const Diagnosis& d);

// "$500,000" -> 500000; no digits -> nullopt.
std::optional<std::int64_t> parse_amount(const std::string& text);
std::string format_amount(std::int64_t amount);  // 500000 -> "$500,000"

std::int64_t total(const std::vector<Line>& lines, Side side);

// The palette of account chips: the entry's accounts and plausible wrong ones from the chart
// (an account of the same category with a like name, the contra account of the category, an
// account of the other side's categories with a like name), 6 chips for a two-line entry, 7
// for three lines, 8 for four; shuffled by pick(lo, hi), a uniform integer in [lo, hi].
std::vector<std::string> palette(const Entry& entry, const Chart& chart, const std::function<int(int, int)>& pick);
std::size_t palette_size(const Entry& entry);

// Entries of an entry table (Project_001 or Stage3_Level2) given as CSV text, its rows read by
// the tables' own row records; rows whose compose column is FALSE are left out, and so are line
// slots whose account is 無 or empty. Throws host::Failure{BadData} as the table's loader does.
std::vector<Entry> read_entries(const std::string& csv_text, const std::string& table);

}  // namespace compose
