// books/cycle.h — what follows from a case, step by step through the accounting cycle.
//
// derive() takes a case (books/case.h) and works the month as a bookkeeper would:
//   1. posts the opening balances and the journal into ledgers (three-column: date, memo,
//      journal page, debit, credit, running balance) in chart order;
//   2. takes the trial balance from them, in the balance form (餘額式) and the totals form
//      (總額式);
//   3. turns each end-of-period fact into its adjusting entry (the trading business's
//      inventory into the two entries of the adjusting method: beginning goods, purchases and
//      freight to 銷貨成本; ending goods and the purchase contras back out of it), posts them;
//   4. takes the adjusted trial balance and lays out the ten-column worksheet (試算表, 調整,
//      調整後試算, 損益表, 資產負債表), with 本期損益 balancing both statement pairs;
//   5. closes the nominal accounts into 本期損益, 本期損益 and 業主往來 into 業主資本, posts
//      those, and takes the post-closing trial balance;
//   6. writes the income statement (multi-step for a trading business under the periodic
//      system), the statement of owner's equity and the balance sheet, each line with the
//      basis of its figure (the account's balance it shows, or the lines its total adds).
// Nothing is typed twice: every figure a task asks for is read from this.
//
// Signed balances are debit-positive throughout (a credit balance of 500 is −500).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "books/case.h"

namespace books {

struct LedgerRow {
    int month = 0, day = 0;  // 0/0 for the opening balance
    std::string memo;        // 期初餘額, the entry's text, 調整分錄, 結帳分錄
    int page = 0;            // the journal page (0 for the opening balance)
    int entry = 0;           // the entry's no (0 for the opening balance)
    Side side = Side::Debit;
    Money amount = 0;
    Money balance = 0;       // signed, after this row
};

struct Ledger {
    std::string account;
    std::vector<LedgerRow> rows;
    Money debits = 0, credits = 0;
    Money balance() const { return debits - credits; }
};

struct TrialRow {
    std::string account;
    Money debit = 0, credit = 0;
};

struct TrialBalance {
    std::vector<TrialRow> rows;
    Money debit_total = 0, credit_total = 0;
};

enum class Column { TrialDebit, TrialCredit, AdjustDebit, AdjustCredit, AdjustedDebit, AdjustedCredit,
                    IncomeDebit, IncomeCredit, BalanceDebit, BalanceCredit };
inline constexpr int kColumns = 10;
const char* column_word(Column column);  // 試算表借方 …

struct WorksheetRow {
    std::string account;  // 本期損益 on the balancing row
    Money cells[kColumns] = {};
    Money& operator[](Column c) { return cells[static_cast<int>(c)]; }
    Money operator[](Column c) const { return cells[static_cast<int>(c)]; }
};

struct Worksheet {
    std::vector<WorksheetRow> rows;  // the accounts: those of the trial balance, then the ones adjustments add
    WorksheetRow totals;             // 合計 of every column before 本期損益
    WorksheetRow net;                // 本期損益: in 損益表借方 and 資產負債表貸方 for a profit
    WorksheetRow final_totals;       // the statement columns with 本期損益 in them
};

struct StatementLine {
    std::string label;
    Money amount = 0;
    int column = 0;      // 0 the inner column of figures, 1 the middle, 2 the outer
    bool heading = false;  // a caption without a figure
    bool total = false;    // a total the statement foots to
    std::string basis;     // how the figure is found: 「銷貨淨額＝銷貨收入 60,000－銷貨退回 3,000＝57,000」
};

struct Statement {
    std::string title;  // 損益表, 業主權益變動表, 資產負債表
    std::vector<StatementLine> lines;
    Money figure(const std::string& label) const;  // the amount of the first line so labelled; 0 when none
};

struct Cycle {
    std::vector<Ledger> ledgers;  // after the month's entries, chart order
    TrialBalance trial;           // 餘額式
    TrialBalance trial_totals;    // 總額式
    std::vector<Entry> adjustments;
    std::vector<Ledger> adjusted_ledgers;
    TrialBalance adjusted;
    Worksheet worksheet;
    Money net_income = 0;  // negative for a loss
    std::vector<Entry> closing;
    std::vector<Ledger> closed_ledgers;
    TrialBalance post_closing;
    Statement income, equity, balance;

    const Ledger* ledger(const std::string& account) const;
};

// Works the whole cycle of a case that read_case() accepted. Problems met on the way (an
// adjustment that cannot be made) are added to problems, with the fact's file and row.
Cycle derive(const Case& c, std::vector<Problem>* problems = nullptr);

// Everything `jiedai check` asks of a case once it reads: each fact leads to a valid
// adjustment, every trial balance balances, the worksheet's pairs balance with 本期損益, the
// closing leaves no nominal account open, and the statements foot and agree with each other.
std::vector<Problem> check_case(const Case& c);

// The balance-form trial balance of the case's ledgers had this journal been posted in place
// of its own (the trial balance's error drills post a copy with one error planted).
TrialBalance trial_of(const Case& c, const std::vector<Entry>& journal);

// Posting helpers the tasks share with derive(): a ledger row's balance after one posting.
Money balance_after(Money before, Side side, Money amount);
// "借 12,000", "貸 3,000", "0"
std::string balance_text(Money signed_balance);

// The one-line rule of an account: 「預收租金是負債，貸方記增加，餘額在貸方」.
std::string account_rule(const ChartAccount& account);

// Why an adjusting entry of the cycle is what it is, worked from its fact and the balances it
// met: 「月底盤點尚存 7,500，帳上 11,000，差額 3,500 已耗用：借 文具用品，貸 用品盤存」.
std::string adjustment_basis(const Case& c, const Cycle& y, const Entry& adjustment);
// The ledger row the posting of an adjusting line wrote; nullptr when the line is not one.
const LedgerRow* adjusted_row(const Cycle& y, const Entry& adjustment, const std::string& account);

// The closing counterparts: the ledger row a closing line wrote (nullptr when none), the rule
// that puts a closing line on its side (「收入類科目結帳時借記，轉入本期損益」), and the
// entry's basis, that rule with the lines: 「…：借 銷貨收入 80,000；貸 本期損益 80,000」.
const LedgerRow* closed_row(const Cycle& y, const Entry& closing, const std::string& account);
std::string closing_rule(const Case& c, const Entry& closing, const Posting& line);
std::string closing_basis(const Case& c, const Entry& closing);

// Where an account stands on the statements.
enum class Section { CurrentAsset, PlantAsset, OtherAsset, CurrentLiability, LongTermLiability, Equity,
                     OperatingRevenue, OtherRevenue, CostOfGoods, OperatingExpense, OtherExpense };
// A trading business's operating revenue is its sales; a service business's its fees.
Section section_of(const ChartAccount& account, Business business);

}  // namespace books
