// books/case.h — a bookkeeping case: a sole proprietor's month, as the practical exam gives it.
//
// A case is a folder under Cases/ (Cases/NAME/), five CSV files as a spreadsheet saves them:
//
//   case.csv     key,value: title (the case's name on screen), business (服務業 or 買賣業),
//                entity (the business's name), year (民國), month (the month of the journal)
//   chart.csv    code,account: the case's chart subset in ledger order, names of Accounts.csv
//   opening.csv  account,debit,credit: the balances at the start of the month (they balance;
//                a business opened this month has none, only the header)
//   journal.csv  no,date,text,account,debit,credit: one line a row; the rows of one entry share
//                its no, and its first row carries the date (M/D) and the transaction's text
//   facts.csv    kind,account,against,measure,amount,asset,residual,life,months,text: the facts
//                at the end of the period, one adjustment each (kinds below)
//
// The kinds of fact and what each needs (account is the real account, against the nominal one):
//   應計費用  an expense incurred, not paid: account a liability (應付薪資), against an expense;
//             measure 金額, amount the accrual
//   應計收入  a revenue earned, not received: account an asset (應收收益), against a revenue
//   預付費用  a prepayment: account the prepaid asset, against its expense; measure 已耗用
//             (amount expired) or 期末餘額 (amount still prepaid at the end)
//   預收收入  an advance: account the unearned liability, against its revenue; measure 已實現
//             (amount earned) or 期末餘額
//   用品盤存  supplies: account 用品盤存, against 文具用品; measure 期末餘額 (the count at the end)
//   折舊      account 累計折舊, against 折舊費用; measure 直線法 with asset (the asset account
//             whose balance is its cost), residual, life (years) and months (of use this
//             period, 1 when empty: the case is one month), or 金額
//   呆帳      account 備抵損失－應收帳款, against 預期信用減損損失; measure 百分比, amount the
//             percentage of the receivable (asset, 應收帳款 when empty) that the allowance
//             must reach
//   期末存貨  a trading business's count of goods at the end: account 存貨, against 銷貨成本;
//             measure 金額
// Amounts are whole dollars ("12,000" and "$12,000" read alike).
//
// read_case() reads a case from its files and refuses, in plain Chinese with file and row,
// whatever a derivation could not stand on: a missing or malformed cell, an account that is
// not in the chart or not in the accounts list, an entry or an opening that does not balance,
// a fact of an unknown kind or for accounts of the wrong kind. What the figures then make of
// the case (an adjustment that comes out negative, a statement that would not foot) is
// check_case()'s, in books/cycle.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tables/accounts.h"

namespace books {

using Money = std::int64_t;
using tables::Side;

enum class Business { Service, Trading };  // 服務業 / 買賣業

struct Problem {
    std::string file;  // "Cases/service_01/journal.csv"
    int line = 0;      // 0: the file as a whole
    std::string message;
};

struct ChartAccount {
    std::string code;
    std::string name;
    std::string category;  // 資產 負債 權益 收入 費用
    bool contra = false;
    Side normal = Side::Debit;  // the side its increase, and its balance, are on
    bool two_way = false;       // moves its category both ways, an event each (業主往來): its balance may be on either side
};

struct Posting {
    std::string account;
    Side side = Side::Debit;
    Money amount = 0;
    bool operator==(const Posting&) const = default;
};

struct Entry {
    int no = 0;
    int month = 0, day = 0;
    std::string text;
    std::vector<Posting> lines;
    int line = 0;  // the file row of its first line
    int page = 0;  // the journal page it is written on
};

enum class FactKind { AccruedExpense, AccruedRevenue, Prepaid, Unearned, Supplies, Depreciation, BadDebt, Inventory };
const char* fact_kind_word(FactKind kind);  // 應計費用 …

struct Fact {
    FactKind kind = FactKind::AccruedExpense;
    std::string account, against, measure;
    Money amount = 0;          // dollars; for 百分比 hundredths of a per cent (2.5 % is 250)
    std::string asset;         // 折舊's asset, 呆帳's receivable
    Money residual = 0;
    int life = 0, months = 1;
    std::string text;
    int line = 0;
};

struct Case {
    std::string id;  // the folder's name
    std::string title, entity;
    Business business = Business::Service;
    int year = 0, month = 0;
    std::vector<ChartAccount> chart;
    std::vector<Posting> opening;  // one side per account
    std::vector<Entry> journal;
    std::vector<Fact> facts;

    const ChartAccount* account(const std::string& name) const;
    std::string file(const std::string& name) const { return "Cases/" + id + "/" + name + ".csv"; }
    std::string date_text(int month, int day) const;  // "12/31"
    int last_day() const;                              // of the case's month
};

// Reads one of the case's files ("journal"); nullopt when it is not there.
using CaseFiles = std::function<std::optional<std::string>(const std::string& name)>;

struct ReadResult {
    std::optional<Case> value;  // none when a problem stops the reading
    std::vector<Problem> problems;
};

ReadResult read_case(const std::string& id, const CaseFiles& files, const tables::AccountList& accounts);

// The rows a journal page holds; an entry that does not fit on a page starts the next one.
inline constexpr int kJournalPageLines = 20;
// Numbers the pages of entries written after first_page's lines (the month's, then the
// adjusting and closing entries).
int number_pages(std::vector<Entry>& entries, int first_page, int lines_used_on_first = 0);

std::string format_money(Money amount);  // 1234567 -> "1,234,567"; negatives "(1,234)"
std::optional<Money> parse_money(const std::string& text);  // "1,234", "$1,234" -> 1234; "" -> 0

}  // namespace books
