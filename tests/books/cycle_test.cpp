// The bookkeeping core on two small cases worked out by hand: a service business's month and a
// trading business's under the periodic system, every ledger, trial balance, adjustment,
// worksheet row, closing entry and statement line written out below. Then the reader and the
// check on broken cases, each refused with its file, row and a reason in Chinese.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "books/case.h"
#include "books/cycle.h"
#include "support/game_fixture.h"

namespace {

using books::Column;
using books::Money;
using books::Side;
using Files = std::map<std::string, std::string>;

// Short names that keep the tables of postings below readable. They are not the status letters of
// the entry tables in ExcelData, where D marks the credit line.
const Side D = Side::Debit, C = Side::Credit;

// The cases are read against the shipped account list, not a made-up one. Renaming an account in
// Accounts.csv therefore breaks the cases below that use the old name.
tables::AccountList real_accounts() {
    std::ifstream in(test::real_resources() / "ExcelData/Accounts.csv", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return tables::AccountList::parse(text.str(), "ExcelData/Accounts.csv");
}

// Feeds the reader from a map in place of a folder. The reader asks for each file by its bare
// name, such as "journal", and nullopt tells it the file is absent. The id "t" is what puts
// Cases/t/ in front of the file names in the problems.
books::ReadResult read(const Files& files) {
    return books::read_case("t", [&](const std::string& name) -> std::optional<std::string> {
        const auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }, real_accounts());
}

// Journal lines with the same number form one entry, and only its first line carries the date and
// text. The opening balances agree at 220,000 a side. The facts use each way of stating an amount:
// given outright, as the part used up, as the balance left at the end, or by straight-line
// depreciation, here 120,000 ÷ 5 ÷ 12 = 2,000 for one month.
const Files kService{
    {"case", "key,value\ntitle,小林設計\nbusiness,服務業\nentity,小林設計工作室\nyear,113\nmonth,12\n"},
    {"chart", "code,account\n1101,現金\n1102,應收帳款\n1103,用品盤存\n1104,預付保險費\n1201,運輸設備\n1202,累計折舊\n"
              "2101,應付帳款\n2102,應付薪資\n2103,預收收入\n3101,業主資本\n3102,業主往來\n3103,本期損益\n4101,勞務收入\n"
              "5101,薪資支出\n5102,保險費\n5103,文具用品\n5104,折舊費用\n"},
    {"opening", "account,debit,credit\n現金,100000,\n運輸設備,\"120,000\",\n累計折舊,,20000\n業主資本,,200000\n"},
    {"journal", "no,date,text,account,debit,credit\n"
                "1,12/2,購買文具用品,用品盤存,6000,\n1,,,現金,,6000\n"
                "2,12/5,預付一年保險費,預付保險費,12000,\n2,,,現金,,12000\n"
                "3,12/10,提供勞務，收現30000元、餘款賒欠,現金,30000,\n3,,,應收帳款,20000,\n3,,,勞務收入,,50000\n"
                "4,12/15,預收勞務款,現金,9000,\n4,,,預收收入,,9000\n"
                "5,12/20,支付薪資,薪資支出,15000,\n5,,,現金,,15000\n"
                "6,12/25,業主提取現金自用,業主往來,5000,\n6,,,現金,,5000\n"},
    {"facts", "kind,account,against,measure,amount,asset,residual,life,months,text\n"
              "應計費用,應付薪資,薪資支出,金額,3000,,,,,本月薪資尚有3000元未付\n"
              "預付費用,預付保險費,保險費,已耗用,1000,,,,,保險費已過一個月\n"
              "預收收入,預收收入,勞務收入,期末餘額,6000,,,,,預收款尚有6000元未提供勞務\n"
              "用品盤存,用品盤存,文具用品,期末餘額,4500,,,,,文具用品盤點尚存4500元\n"
              "折舊,累計折舊,折舊費用,直線法,,運輸設備,0,5,1,運輸設備按直線法提列一個月折舊\n"},
};

// Purchases stay in 進貨 all month and cost of goods appears only through the ending inventory:
// 20,000 + 40,000 + 1,000 - 2,000 - 25,000 = 34,000. The bad debt fact gives a percentage, so the
// allowance is topped up to a target: 1% of receivables of 87,000 is 870, less the 500 already
// there, which leaves 370 to book.
const Files kTrading{
    {"case", "key,value\ntitle,大同商行\nbusiness,買賣業\nentity,大同商行\nyear,113\nmonth,12\n"},
    {"chart", "code,account\n1101,現金\n1102,應收帳款\n1103,備抵損失－應收帳款\n1104,存貨\n2101,應付帳款\n2102,銀行借款\n"
              "2103,應付利息\n3101,業主資本\n3103,本期損益\n4101,銷貨收入\n4102,銷貨退回\n5101,進貨\n5102,進貨退出\n"
              "5103,進貨運費\n5104,銷貨成本\n5105,租金支出\n5106,預期信用減損損失\n5107,利息費用\n"},
    {"opening", "account,debit,credit\n現金,50000,\n應收帳款,30000,\n備抵損失－應收帳款,,500\n存貨,20000,\n應付帳款,,9500\n業主資本,,90000\n"},
    {"journal", "no,date,text,account,debit,credit\n"
                "1,12/3,賒購商品,進貨,40000,\n1,,,應付帳款,,40000\n"
                "2,12/4,支付進貨運費,進貨運費,1000,\n2,,,現金,,1000\n"
                "3,12/6,退回瑕疵商品,應付帳款,2000,\n3,,,進貨退出,,2000\n"
                "4,12/10,賒銷商品,應收帳款,60000,\n4,,,銷貨收入,,60000\n"
                "5,12/12,客戶退回商品,銷貨退回,3000,\n5,,,應收帳款,,3000\n"
                "6,12/15,向銀行借款,現金,50000,\n6,,,銀行借款,,50000\n"
                "7,12/20,支付本月租金,租金支出,8000,\n7,,,現金,,8000\n"},
    {"facts", "kind,account,against,measure,amount,asset,residual,life,months,text\n"
              "期末存貨,存貨,銷貨成本,金額,25000,,,,,期末盤點存貨25000元\n"
              "呆帳,備抵損失－應收帳款,預期信用減損損失,百分比,1,,,,,按應收帳款餘額1%提列備抵損失\n"
              "應計費用,應付利息,利息費用,金額,250,,,,,銀行借款本月利息250元尚未支付\n"},
};

// A worksheet row as five pairs of debit and credit: trial balance, adjustments, adjusted trial
// balance, income statement, balance sheet. 薪資支出 shows the path: 15,000 debit, 3,000 adjustment,
// 18,000 adjusted, and 18,000 again in the income statement debit, with nothing in the balance
// sheet.
struct Row {
    std::string account;
    std::vector<Money> cells;  // the ten columns
};
// A statement line without its basis text, which StatementBasis checks. Headings have amount 0.
// Deductions are negative, and so is the total of operating expenses, although the expenses listed
// under it are positive.
struct Line {
    std::string label;
    Money amount;
};
using Lines = std::vector<books::Posting>;

// One case with all its expected results. trial holds net balances while trial_totals holds the
// sum of each side, so cash is 101,000 in the first and 139,000 against 38,000 in the second. The
// number of adjustments need not match the number of facts: the ending inventory fact of the
// trading case gives two entries. files points at the constants above.
struct Worked {
    const char* name;
    const Files* files;
    std::vector<books::TrialRow> trial, trial_totals;
    std::vector<Lines> adjustments;
    std::vector<Row> worksheet;
    Money net;
    std::vector<Lines> closing;
    std::vector<books::TrialRow> post_closing;
    std::vector<Line> income, equity, balance;
};

// Built on the first call and kept, so later calls hand out the same list.
const std::vector<Worked>& worked() {
    // Row order is part of what is expected. In the worksheet, accounts that first appear in an
    // adjustment follow the trial balance rows in order of first use, so 應付薪資 comes after 薪資支出; in
    // the post-closing trial balance it is back in chart order, before 預收收入. The net income row
    // closes the gap between the 合計 columns: 22,500 + 30,500 = 53,000 in the income statement and
    // 231,000 + 30,500 = 261,500 in the balance sheet.
    static const std::vector<Worked> cases{
        {"Service", &kService,
         {{"現金", 101000, 0}, {"應收帳款", 20000, 0}, {"用品盤存", 6000, 0}, {"預付保險費", 12000, 0}, {"運輸設備", 120000, 0},
          {"累計折舊", 0, 20000}, {"預收收入", 0, 9000}, {"業主資本", 0, 200000}, {"業主往來", 5000, 0}, {"勞務收入", 0, 50000},
          {"薪資支出", 15000, 0}},
         {{"現金", 139000, 38000}, {"應收帳款", 20000, 0}, {"用品盤存", 6000, 0}, {"預付保險費", 12000, 0}, {"運輸設備", 120000, 0},
          {"累計折舊", 0, 20000}, {"預收收入", 0, 9000}, {"業主資本", 0, 200000}, {"業主往來", 5000, 0}, {"勞務收入", 0, 50000},
          {"薪資支出", 15000, 0}},
         {{{"薪資支出", D, 3000}, {"應付薪資", C, 3000}},
          {{"保險費", D, 1000}, {"預付保險費", C, 1000}},
          {{"預收收入", D, 3000}, {"勞務收入", C, 3000}},
          {{"文具用品", D, 1500}, {"用品盤存", C, 1500}},
          {{"折舊費用", D, 2000}, {"累計折舊", C, 2000}}},
         {{"現金", {101000, 0, 0, 0, 101000, 0, 0, 0, 101000, 0}},
          {"應收帳款", {20000, 0, 0, 0, 20000, 0, 0, 0, 20000, 0}},
          {"用品盤存", {6000, 0, 0, 1500, 4500, 0, 0, 0, 4500, 0}},
          {"預付保險費", {12000, 0, 0, 1000, 11000, 0, 0, 0, 11000, 0}},
          {"運輸設備", {120000, 0, 0, 0, 120000, 0, 0, 0, 120000, 0}},
          {"累計折舊", {0, 20000, 0, 2000, 0, 22000, 0, 0, 0, 22000}},
          {"預收收入", {0, 9000, 3000, 0, 0, 6000, 0, 0, 0, 6000}},
          {"業主資本", {0, 200000, 0, 0, 0, 200000, 0, 0, 0, 200000}},
          {"業主往來", {5000, 0, 0, 0, 5000, 0, 0, 0, 5000, 0}},
          {"勞務收入", {0, 50000, 0, 3000, 0, 53000, 0, 53000, 0, 0}},
          {"薪資支出", {15000, 0, 3000, 0, 18000, 0, 18000, 0, 0, 0}},
          {"應付薪資", {0, 0, 0, 3000, 0, 3000, 0, 0, 0, 3000}},
          {"保險費", {0, 0, 1000, 0, 1000, 0, 1000, 0, 0, 0}},
          {"文具用品", {0, 0, 1500, 0, 1500, 0, 1500, 0, 0, 0}},
          {"折舊費用", {0, 0, 2000, 0, 2000, 0, 2000, 0, 0, 0}},
          {"合計", {279000, 279000, 10500, 10500, 284000, 284000, 22500, 53000, 261500, 231000}},
          {"本期損益", {0, 0, 0, 0, 0, 0, 30500, 0, 0, 30500}},
          {"總計", {279000, 279000, 10500, 10500, 284000, 284000, 53000, 53000, 261500, 261500}}},
         30500,
         {{{"勞務收入", D, 53000}, {"本期損益", C, 53000}},
          {{"本期損益", D, 22500}, {"薪資支出", C, 18000}, {"保險費", C, 1000}, {"文具用品", C, 1500}, {"折舊費用", C, 2000}},
          {{"本期損益", D, 30500}, {"業主資本", C, 30500}},
          {{"業主資本", D, 5000}, {"業主往來", C, 5000}}},
         {{"現金", 101000, 0}, {"應收帳款", 20000, 0}, {"用品盤存", 4500, 0}, {"預付保險費", 11000, 0}, {"運輸設備", 120000, 0},
          {"累計折舊", 0, 22000}, {"應付薪資", 0, 3000}, {"預收收入", 0, 6000}, {"業主資本", 0, 225500}},
         {{"營業收入", 0}, {"勞務收入", 53000}, {"營業收入合計", 53000}, {"營業費用", 0}, {"薪資支出", 18000}, {"保險費", 1000},
          {"文具用品", 1500}, {"折舊費用", 2000}, {"營業費用合計", -22500}, {"營業淨利", 30500}, {"本期淨利", 30500}},
         {{"期初業主資本", 200000}, {"加：本期淨利", 30500}, {"減：業主提取", -5000}, {"期末業主資本", 225500}},
         {{"資產", 0}, {"流動資產", 0}, {"現金", 101000}, {"應收帳款", 20000}, {"用品盤存", 4500}, {"預付保險費", 11000},
          {"流動資產合計", 136500}, {"不動產、廠房及設備", 0}, {"運輸設備", 120000}, {"減：累計折舊", -22000},
          {"不動產、廠房及設備合計", 98000}, {"資產總額", 234500}, {"負債", 0}, {"流動負債", 0}, {"應付薪資", 3000},
          {"預收收入", 6000}, {"流動負債合計", 9000}, {"負債總額", 9000}, {"業主權益", 0}, {"業主資本", 225500},
          {"負債及業主權益總額", 234500}}},
        {"Trading", &kTrading,
         {{"現金", 91000, 0}, {"應收帳款", 87000, 0}, {"備抵損失－應收帳款", 0, 500}, {"存貨", 20000, 0}, {"應付帳款", 0, 47500},
          {"銀行借款", 0, 50000}, {"業主資本", 0, 90000}, {"銷貨收入", 0, 60000}, {"銷貨退回", 3000, 0}, {"進貨", 40000, 0},
          {"進貨退出", 0, 2000}, {"進貨運費", 1000, 0}, {"租金支出", 8000, 0}},
         {{"現金", 100000, 9000}, {"應收帳款", 90000, 3000}, {"備抵損失－應收帳款", 0, 500}, {"存貨", 20000, 0},
          {"應付帳款", 2000, 49500}, {"銀行借款", 0, 50000}, {"業主資本", 0, 90000}, {"銷貨收入", 0, 60000}, {"銷貨退回", 3000, 0},
          {"進貨", 40000, 0}, {"進貨退出", 0, 2000}, {"進貨運費", 1000, 0}, {"租金支出", 8000, 0}},
         {{{"銷貨成本", D, 61000}, {"存貨", C, 20000}, {"進貨", C, 40000}, {"進貨運費", C, 1000}},
          {{"存貨", D, 25000}, {"進貨退出", D, 2000}, {"銷貨成本", C, 27000}},
          {{"預期信用減損損失", D, 370}, {"備抵損失－應收帳款", C, 370}},
          {{"利息費用", D, 250}, {"應付利息", C, 250}}},
         {{"現金", {91000, 0, 0, 0, 91000, 0, 0, 0, 91000, 0}},
          {"應收帳款", {87000, 0, 0, 0, 87000, 0, 0, 0, 87000, 0}},
          {"備抵損失－應收帳款", {0, 500, 0, 370, 0, 870, 0, 0, 0, 870}},
          {"存貨", {20000, 0, 25000, 20000, 25000, 0, 0, 0, 25000, 0}},
          {"應付帳款", {0, 47500, 0, 0, 0, 47500, 0, 0, 0, 47500}},
          {"銀行借款", {0, 50000, 0, 0, 0, 50000, 0, 0, 0, 50000}},
          {"業主資本", {0, 90000, 0, 0, 0, 90000, 0, 0, 0, 90000}},
          {"銷貨收入", {0, 60000, 0, 0, 0, 60000, 0, 60000, 0, 0}},
          {"銷貨退回", {3000, 0, 0, 0, 3000, 0, 3000, 0, 0, 0}},
          {"進貨", {40000, 0, 0, 40000, 0, 0, 0, 0, 0, 0}},
          {"進貨退出", {0, 2000, 2000, 0, 0, 0, 0, 0, 0, 0}},
          {"進貨運費", {1000, 0, 0, 1000, 0, 0, 0, 0, 0, 0}},
          {"租金支出", {8000, 0, 0, 0, 8000, 0, 8000, 0, 0, 0}},
          {"銷貨成本", {0, 0, 61000, 27000, 34000, 0, 34000, 0, 0, 0}},
          {"預期信用減損損失", {0, 0, 370, 0, 370, 0, 370, 0, 0, 0}},
          {"利息費用", {0, 0, 250, 0, 250, 0, 250, 0, 0, 0}},
          {"應付利息", {0, 0, 0, 250, 0, 250, 0, 0, 0, 250}},
          {"合計", {250000, 250000, 88620, 88620, 248620, 248620, 45620, 60000, 203000, 188620}},
          {"本期損益", {0, 0, 0, 0, 0, 0, 14380, 0, 0, 14380}},
          {"總計", {250000, 250000, 88620, 88620, 248620, 248620, 60000, 60000, 203000, 203000}}},
         14380,
         {{{"銷貨收入", D, 60000}, {"銷貨退回", C, 3000}, {"本期損益", C, 57000}},
          {{"本期損益", D, 42620}, {"銷貨成本", C, 34000}, {"租金支出", C, 8000}, {"預期信用減損損失", C, 370}, {"利息費用", C, 250}},
          {{"本期損益", D, 14380}, {"業主資本", C, 14380}}},
         {{"現金", 91000, 0}, {"應收帳款", 87000, 0}, {"備抵損失－應收帳款", 0, 870}, {"存貨", 25000, 0}, {"應付帳款", 0, 47500},
          {"銀行借款", 0, 50000}, {"應付利息", 0, 250}, {"業主資本", 0, 104380}},
         {{"營業收入", 0}, {"銷貨收入", 60000}, {"減：銷貨退回", -3000}, {"銷貨淨額", 57000}, {"營業成本", 0}, {"期初存貨", 20000},
          {"本期進貨", 40000}, {"加：進貨運費", 1000}, {"減：進貨退出", -2000}, {"進貨淨額", 39000}, {"可供銷售商品總額", 59000},
          {"減：期末存貨", -25000}, {"銷貨成本", -34000}, {"銷貨毛利", 23000}, {"營業費用", 0}, {"租金支出", 8000},
          {"預期信用減損損失", 370}, {"營業費用合計", -8370}, {"營業淨利", 14630}, {"營業外收益及費損", 0}, {"利息費用", -250},
          {"營業外收益及費損合計", -250}, {"本期淨利", 14380}},
         {{"期初業主資本", 90000}, {"加：本期淨利", 14380}, {"期末業主資本", 104380}},
         {{"資產", 0}, {"流動資產", 0}, {"現金", 91000}, {"應收帳款", 87000}, {"減：備抵損失－應收帳款", -870}, {"存貨", 25000},
          {"流動資產合計", 202130}, {"資產總額", 202130}, {"負債", 0}, {"流動負債", 0}, {"應付帳款", 47500}, {"銀行借款", 50000},
          {"應付利息", 250}, {"流動負債合計", 97750}, {"負債總額", 97750}, {"業主權益", 0}, {"業主資本", 104380},
          {"負債及業主權益總額", 202130}}},
    };
    return cases;
}

class WorkedCase : public ::testing::TestWithParam<Worked> {};

// Compares the rows in order, then the totals against sums made from the expected rows, so the
// totals need not be written out in each case. For the service trial balance both sums come to
// 279,000.
void expect_trial(const books::TrialBalance& got, const std::vector<books::TrialRow>& want, const char* what) {
    // Stops the helper before the loop could index past a shorter list. The ASSERT returns from
    // this helper only, so the calling test still goes on to its next comparison.
    ASSERT_EQ(got.rows.size(), want.size()) << what;
    Money d = 0, c = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got.rows[i].account, want[i].account) << what << " row " << i;
        EXPECT_EQ(got.rows[i].debit, want[i].debit) << what << " " << want[i].account;
        EXPECT_EQ(got.rows[i].credit, want[i].credit) << what << " " << want[i].account;
        d += want[i].debit, c += want[i].credit;
    }
    EXPECT_EQ(got.debit_total, d) << what;
    EXPECT_EQ(got.credit_total, c) << what;
}

// Compares the postings of each entry, in order, with account, side and amount. The page is left
// out here and checked in the Ledger test. Entries are numbered from 1 in the failure text.
void expect_entries(const std::vector<books::Entry>& got, const std::vector<Lines>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i].lines, want[i]) << what << " entry " << i + 1;
}

// Copies label and amount out first, so that the expected tables need not repeat the basis text of
// every line.
void expect_statement(const books::Statement& got, const std::vector<Line>& want) {
    std::vector<Line> lines;
    for (const auto& l : got.lines) lines.push_back({l.label, l.amount});
    ASSERT_EQ(lines.size(), want.size()) << got.title;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(lines[i].label, want[i].label) << got.title << " line " << i;
        EXPECT_EQ(lines[i].amount, want[i].amount) << got.title << " " << want[i].label;
    }
}

// Reads one case, derives the whole cycle once and compares its stages in the order of the
// bookkeeping. The first stage to fail is thus usually the place to look, since later figures
// build on earlier ones.
TEST_P(WorkedCase, DerivesEveryFigureAsWorkedByHand) {
    const Worked& w = GetParam();
    const books::ReadResult r = read(*w.files);
    // The value is dereferenced below, so the test must stop here without one. The message shows
    // the first problem, and the test on empty keeps it from indexing an empty list.
    ASSERT_TRUE(r.value) << (r.problems.empty() ? "" : r.problems[0].file + ":" + std::to_string(r.problems[0].line) + " " + r.problems[0].message);
    std::vector<books::Problem> problems;
    const books::Cycle y = books::derive(*r.value, &problems);
    EXPECT_TRUE(problems.empty());
    expect_trial(y.trial, w.trial, "試算表（餘額式）");
    expect_trial(y.trial_totals, w.trial_totals, "試算表（總額式）");
    expect_entries(y.adjustments, w.adjustments, "調整分錄");
    // The derived rows are turned into the local Row type, whose vector of cells can be compared
    // and printed in one expectation.
    std::vector<Row> rows;
    for (const auto& row : y.worksheet.rows) rows.push_back({row.account, {std::begin(row.cells), std::end(row.cells)}});
    // The three closing rows are held apart from the account rows in the worksheet. They are added
    // in the order of the expected table, 合計, 本期損益, 總計, so one loop covers everything.
    for (const auto* row : {&y.worksheet.totals, &y.worksheet.net, &y.worksheet.final_totals})
        rows.push_back({row->account, {std::begin(row->cells), std::end(row->cells)}});
    ASSERT_EQ(rows.size(), w.worksheet.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].account, w.worksheet[i].account) << "worksheet row " << i;
        EXPECT_EQ(rows[i].cells, w.worksheet[i].cells) << "worksheet " << w.worksheet[i].account;
    }
    EXPECT_EQ(y.net_income, w.net);
    expect_entries(y.closing, w.closing, "結帳分錄");
    expect_trial(y.post_closing, w.post_closing, "結帳後試算表");
    expect_statement(y.income, w.income);
    expect_statement(y.equity, w.equity);
    expect_statement(y.balance, w.balance);
    // The check must accept the same case without a problem. The broken cases start from these
    // files, so this shows that a refusal there comes from the change they make.
    EXPECT_TRUE(books::check_case(*r.value).empty());
}

// The name of the case becomes the end of the test name. GoogleTest wants such names unique and
// made of letters and digits, which is why they are not in Chinese.
INSTANTIATE_TEST_SUITE_P(Cases, WorkedCase, ::testing::ValuesIn(worked()), [](const auto& info) { return info.param.name; });

// Follows cash through the service month, where every entry but the accrued ones touches it, to
// pin the running balance and the columns a ledger row copies from the journal.
TEST(Ledger, RunsItsBalanceRowByRowWithDateMemoAndJournalPage) {
    const auto r = read(kService);
    ASSERT_TRUE(r.value);
    const books::Cycle y = books::derive(*r.value);
    // A reference into y, so y has to stay alive while cash is used. The lookup gives a pointer,
    // and 現金 is in the chart of this case.
    const books::Ledger& cash = *y.ledger("現金");
    struct Want {
        int day, page;
        std::string memo;
        Side side;
        Money amount, balance;
    };
    // The opening balance is a row of its own on day 1, with page 0 because it comes from no
    // journal page. After that a debit adds and a credit takes away: 100,000 - 6,000 = 94,000,
    // then - 12,000 = 82,000, down to 101,000, the cash figure of the trial balance.
    const std::vector<Want> want{{1, 0, "期初餘額", D, 100000, 100000}, {2, 1, "購買文具用品", C, 6000, 94000},
                                 {5, 1, "預付一年保險費", C, 12000, 82000}, {10, 1, "提供勞務，收現30000元、餘款賒欠", D, 30000, 112000},
                                 {15, 1, "預收勞務款", D, 9000, 121000}, {20, 1, "支付薪資", C, 15000, 106000},
                                 {25, 1, "業主提取現金自用", C, 5000, 101000}};
    ASSERT_EQ(cash.rows.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(cash.rows[i].day, want[i].day);
        EXPECT_EQ(cash.rows[i].page, want[i].page);
        EXPECT_EQ(cash.rows[i].memo, want[i].memo);
        EXPECT_EQ(cash.rows[i].side, want[i].side);
        EXPECT_EQ(cash.rows[i].amount, want[i].amount);
        EXPECT_EQ(cash.rows[i].balance, want[i].balance);
    }
    // A credit-balance account runs negative.
    EXPECT_EQ(books::balance_text(y.ledger("累計折舊")->balance()), "貸 20,000");
    // 累計折舊 is the sixth account of the chart, hence index 5. An account inserted before it in
    // kService would move it.
    EXPECT_EQ(y.adjusted_ledgers[5].account, "累計折舊");
    EXPECT_EQ(y.adjusted_ledgers[5].rows.back().memo, "調整分錄");
    // The opening credit of 20,000 and the month's depreciation of 2,000 add up on the negative
    // side.
    EXPECT_EQ(y.adjusted_ledgers[5].rows.back().balance, -22000);
    // The month's 13 lines and three adjustments fill 19 of page 1's 20 rows; the fourth
    // adjustment starts page 2.
    EXPECT_EQ(y.adjustments[2].page, 1);
    // One row is still free on page 1, but this entry has two lines and is not split between
    // pages.
    EXPECT_EQ(y.adjustments[3].page, 2);
}

// Each statement line says where its figure comes from: an account's balance, or the lines its
// total adds and takes away, in the figures of the cases above.
TEST(StatementBasis, SaysWhereEachFigureComesFrom) {
    const auto trading = read(kTrading), service = read(kService);
    ASSERT_TRUE(trading.value && service.value);
    const books::Cycle t = books::derive(*trading.value), s = books::derive(*service.value);
    // Gives the basis of the first line with the label. For a label that is not there it returns a
    // text naming it, so the comparison fails with the missing label in view instead of an empty
    // string.
    auto basis = [](const books::Statement& st, const std::string& label) {
        for (const auto& l : st.lines)
            if (l.label == label) return l.basis;
        return std::string("(no line " + label + ")");
    };
    // The texts print amounts without a sign and let ＋ and － carry the direction, although the
    // line for 銷貨成本 itself holds -34,000. Opening inventory and purchases are quoted before
    // adjustment, because the adjusting entries move both into cost of goods. A total of a single
    // line still gets its equation, as in 53,000＝53,000. The pointers lead into t and s, which
    // outlive the list.
    const std::vector<std::tuple<const books::Statement*, std::string, std::string>> want{
        {&t.income, "減：銷貨退回", "「銷貨退回」調整後餘額 借 3,000，是收入的抵銷科目，列為減項"},
        {&t.income, "銷貨淨額", "銷貨淨額＝銷貨收入 60,000－銷貨退回 3,000＝57,000"},
        {&t.income, "期初存貨", "期初存貨是調整前「存貨」的餘額 20,000，即上期期末盤點的存貨"},
        {&t.income, "本期進貨", "「進貨」調整前餘額 借 40,000（調整分錄把它轉入銷貨成本之前）"},
        {&t.income, "進貨淨額", "進貨淨額＝本期進貨 40,000＋進貨運費 1,000－進貨退出 2,000＝39,000"},
        {&t.income, "可供銷售商品總額", "可供銷售商品總額＝期初存貨 20,000＋進貨淨額 39,000＝59,000"},
        {&t.income, "減：期末存貨", "期末盤點的存貨 25,000，尚未出售，自可供銷售商品總額減除"},
        {&t.income, "銷貨成本", "銷貨成本＝可供銷售商品總額 59,000－期末存貨 25,000＝34,000"},
        {&t.income, "銷貨毛利", "銷貨毛利＝銷貨淨額 57,000－銷貨成本 34,000＝23,000"},
        {&t.income, "營業費用合計", "營業費用合計＝租金支出 8,000＋預期信用減損損失 370＝8,370"},
        {&t.income, "營業淨利", "營業淨利＝銷貨毛利 23,000－營業費用合計 8,370＝14,630"},
        {&t.income, "利息費用", "「利息費用」調整後餘額 借 250"},
        {&t.income, "本期淨利", "本期淨利＝營業淨利 14,630－營業外收益及費損合計 250＝14,380"},
        {&t.equity, "期末業主資本", "期末業主資本＝期初業主資本 90,000＋本期淨利 14,380＝104,380"},
        {&t.balance, "減：備抵損失－應收帳款", "「備抵損失－應收帳款」結帳後餘額 貸 870，是資產的抵銷科目，列為減項"},
        {&t.balance, "業主資本", "結帳後「業主資本」的餘額 貸 104,380，即業主權益變動表的期末業主資本 104,380"},
        {&t.balance, "負債及業主權益總額", "負債及業主權益總額＝負債總額 97,750＋業主資本 104,380＝202,130"},
        {&s.income, "營業收入合計", "營業收入合計＝勞務收入 53,000＝53,000"},
        {&s.income, "本期淨利", "本期淨利＝營業淨利 30,500＝30,500"},
        {&s.equity, "期初業主資本", "「業主資本」的期初餘額 貸 200,000"},
        {&s.equity, "減：業主提取", "「業主往來」調整後餘額 借 5,000，是業主本期的提取"},
        {&s.equity, "期末業主資本", "期末業主資本＝期初業主資本 200,000＋本期淨利 30,500－業主提取 5,000＝225,500"},
        {&s.balance, "不動產、廠房及設備合計", "不動產、廠房及設備合計＝運輸設備 120,000－累計折舊 22,000＝98,000"},
        {&s.balance, "資產總額", "資產總額＝流動資產合計 136,500＋不動產、廠房及設備合計 98,000＝234,500"},
    };
    for (const auto& [statement, label, text] : want) EXPECT_EQ(basis(*statement, label), text) << statement->title << " " << label;
}

// The wording depends on how the fact states its amount, so the service case, with its five
// different facts, covers five forms of explanation.
TEST(AdjustmentBasis, WorksEachEntryOutFromItsFactAndTheBalancesItMet) {
    const auto r = read(kService);
    ASSERT_TRUE(r.value);
    const books::Cycle y = books::derive(*r.value);
    // One text for each adjustment, in the order of the facts file. Where the fact gives the
    // balance left at the end, the text shows the book balance the entry met and the difference:
    // 9,000 - 6,000 = 3,000 for 預收收入 and 6,000 - 4,500 = 1,500 for 用品盤存.
    const std::vector<std::string> want{
        "費用已發生而尚未支付，記費用並記負債「應付薪資」：借 薪資支出 3,000；貸 應付薪資 3,000",
        "已耗用的 1,000 由資產轉為費用：借 保險費 1,000；貸 預付保險費 1,000",
        "「預收收入」帳上 9,000，期末尚未實現 6,000，差額 3,000 已實現，轉為收入：借 預收收入 3,000；貸 勞務收入 3,000",
        "「用品盤存」帳上 6,000，期末應有 4,500，差額 1,500 已耗用，轉為費用：借 文具用品 1,500；貸 用品盤存 1,500",
        "（成本 120,000－殘值 0）÷ 5 年 × 1/12 ＝ 2,000：借 折舊費用 2,000；貸 累計折舊 2,000",
    };
    ASSERT_EQ(y.adjustments.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(books::adjustment_basis(*r.value, y, y.adjustments[i]), want[i]);
    // The posted row of an adjusting line, and none for an account the entry does not use.
    EXPECT_EQ(books::adjusted_row(y, y.adjustments[3], "用品盤存")->balance, 4500);
    // Cash has a ledger in this case, but no line in the supplies entry. The answer is therefore
    // null and not some other row of that ledger, and a caller has to test for it.
    EXPECT_EQ(books::adjusted_row(y, y.adjustments[3], "現金"), nullptr);
}

// Three accounts for three wordings: an ordinary liability, a contra account whose increase is on
// the side opposite to its class, and 業主往來, whose balance may fall on either side.
TEST(AccountRule, SaysTheSideOfAnIncreaseAndOfTheBalance) {
    const auto r = read(kService);
    ASSERT_TRUE(r.value);
    EXPECT_EQ(books::account_rule(*r.value->account("預收收入")), "預收收入是負債，貸方記增加，餘額在貸方");
    EXPECT_EQ(books::account_rule(*r.value->account("累計折舊")), "累計折舊是資產的抵銷科目，貸方記增加，餘額在貸方");
    EXPECT_EQ(books::account_rule(*r.value->account("業主往來")), "業主往來是權益，貸方記增加、借方記減少，餘額可能在借方也可能在貸方");
}

// --- broken cases ----------------------------------------------------------------------------
struct Broken {
    // Ends up in the test name, so it must be unique and alphanumeric.
    // IsRefusedWithItsFileRowAndReason also compares it with StatementThatWouldNotFoot to renumber
    // that journal, so that name has to change in both places.
    const char* name;
    // The case the fault is planted in. The test copies it before replacing a file, so the shared
    // constant stays whole for the others.
    const Files* base;
    std::string file, text;  // the file replaced
    std::string where;       // "Cases/t/journal.csv:3"
    std::string says;        // part of the message
};

// Returns a copy of one file with the first occurrence of from replaced, so from must be long
// enough to hit the intended row. If it is not found, a failure is recorded and the text comes
// back unchanged; otherwise an edit to the base case could leave a broken case with nothing broken
// in it. An unknown file name throws from at().
std::string with(const Files& base, const std::string& file, const std::string& from, const std::string& to) {
    std::string text = base.at(file);
    const auto at = text.find(from);
    if (at == std::string::npos) ADD_FAILURE() << from << " is not in " << file;
    else text.replace(at, from.size(), to);
    return text;
}

const std::vector<Broken>& broken() {
    // Rows count from the header as 1. A fault of a whole entry is told at its first line: entry 2
    // fills rows 4 and 5, the change is in row 5, and the problem names row 4. A fault of one line
    // names that line, as row 12 does for 銀行存款. What belongs to no single row is told at row 1, or
    // at 0 for the statement that does not foot. Depreciation over 7 years fails because 120,000 ÷
    // 7 ÷ 12 is about 1,428.57.
    static const std::vector<Broken> cases{
        {"UnbalancedEntry", &kService, "journal", with(kService, "journal", "2,,,現金,,12000", "2,,,現金,,1200"),
         "Cases/t/journal.csv:4", "第 2 筆分錄借貸不平衡：借方 12,000，貸方 1,200"},
        {"AccountNotInTheChart", &kService, "journal", with(kService, "journal", "5,,,現金,,15000", "5,,,銀行存款,,15000"),
         "Cases/t/journal.csv:12", "科目「銀行存款」不在這個案例的科目表（chart.csv）裡"},
        {"AccountNotInTheList", &kService, "chart", with(kService, "chart", "5103,文具用品", "5103,文具費"),
         "Cases/t/chart.csv:17", "科目「文具費」不在會計科目表"},
        {"FactForAnAccountNotInTheChart", &kService, "facts",
         with(kService, "facts", "應計費用,應付薪資,薪資支出", "應計費用,應付利息,利息費用"), "Cases/t/facts.csv:2",
         "科目「應付利息」不在這個案例的科目表（chart.csv）裡"},
        {"FactOfTheWrongKindOfAccount", &kService, "facts",
         with(kService, "facts", "應計費用,應付薪資,薪資支出", "應計費用,應收帳款,薪資支出"), "Cases/t/facts.csv:2",
         "應計費用的 account 要是負債科目，「應收帳款」是資產"},
        {"UnknownFact", &kService, "facts", with(kService, "facts", "應計費用,應付薪資", "應付費用,應付薪資"),
         "Cases/t/facts.csv:2", "不認得調整事項「應付費用」"},
        {"UsedUpMoreThanWasPrepaid", &kService, "facts", with(kService, "facts", "已耗用,1000", "已耗用,13000"),
         "Cases/t/facts.csv:3", "已耗用 13,000 超過「預付保險費」的帳上餘額 12,000"},
        {"DepreciationNotInWholeDollars", &kService, "facts", with(kService, "facts", "0,5,1,運輸", "0,7,1,運輸"),
         "Cases/t/facts.csv:6", "不是整數元"},
        {"OpeningDoesNotBalance", &kService, "opening", with(kService, "opening", "業主資本,,200000", "業主資本,,190000"),
         "Cases/t/opening.csv:1", "期初餘額借貸不平衡"},
        {"DateOutsideTheMonth", &kService, "journal", with(kService, "journal", "4,12/15", "4,11/15"),
         "Cases/t/journal.csv:9", "日期「11/15」要寫成本月的 月/日"},
        {"TradingWithoutEndingInventory", &kTrading, "facts", with(kTrading, "facts", "期末存貨,存貨,銷貨成本,金額,25000,,,,,期末盤點存貨25000元\n", ""),
         "Cases/t/facts.csv:1", "買賣業的案例要有「期末存貨」"},
        // Booking cost of goods as the perpetual system does leaves the income statement's
        // periodic cost of goods apart from the books: the statement would not foot.
        {"StatementThatWouldNotFoot", &kTrading, "journal",
         with(kTrading, "journal", "4,,,銷貨收入,,60000\n", "4,,,銷貨收入,,60000\n5,12/11,結轉銷貨成本,銷貨成本,30000,\n5,,,進貨,,30000\n") ,
         "Cases/t/journal.csv:0", "損益表不平"},
    };
    return cases;
}

class BrokenCase : public ::testing::TestWithParam<Broken> {};

// Takes a fault through the same two steps as a sound case, reading and then checking, and accepts
// the refusal from whichever step makes it.
TEST_P(BrokenCase, IsRefusedWithItsFileRowAndReason) {
    const Broken& b = GetParam();
    Files files = *b.base;
    // Replaces the file in the local copy. The name must be one of the five the reader asks for,
    // because a misspelt one would only add an entry nobody reads.
    files[b.file] = b.text;
    // Renumber the entries after an inserted one, as an author would.
    if (std::string(b.name) == "StatementThatWouldNotFoot")
        files["journal"] = with(files, "journal", "5,12/12,客戶退回商品,銷貨退回,3000,\n5,,,應收帳款,,3000\n6,12/15,向銀行借款,現金,50000,\n6,,,銀行借款,,50000\n7,12/20,支付本月租金,租金支出,8000,\n7,,,現金,,8000\n",
                                "6,12/12,客戶退回商品,銷貨退回,3000,\n6,,,應收帳款,,3000\n7,12/15,向銀行借款,現金,50000,\n7,,,銀行借款,,50000\n8,12/20,支付本月租金,租金支出,8000,\n8,,,現金,,8000\n");
    const books::ReadResult r = read(files);
    std::vector<books::Problem> problems = r.problems;
    // Without a value the reader's own problems are the answer. When the case could be read, the
    // fault can only show once the figures are worked out, so the list from check_case takes their
    // place.
    if (r.value) problems = books::check_case(*r.value);
    ASSERT_FALSE(problems.empty());
    std::string all;
    bool found = false;
    for (const auto& p : problems) {
        all += p.file + ":" + std::to_string(p.line) + ": " + p.message + "\n";
        // Place and words must match in the same problem, so a right row with the wrong reason
        // does not count. Further problems beside the expected one are allowed, and all of them
        // are printed if none matches.
        found = found || (p.file + ":" + std::to_string(p.line) == b.where && p.message.find(b.says) != std::string::npos);
    }
    EXPECT_TRUE(found) << all;
}

// The prefix Cases can be used again because the fixture is a different one. The case names again
// become the ends of the test names.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenCase, ::testing::ValuesIn(broken()), [](const auto& info) { return info.param.name; });

// An empty text is 0, not an error, while anything that is not an amount gives nullopt. A minus
// sign is refused on reading, yet negative amounts exist in the results, and these are written in
// parentheses as statements do: -870 becomes (870).
TEST(Money, ReadsAndWritesThousandsSeparators) {
    EXPECT_EQ(books::parse_money("$1,234,567"), 1234567);
    EXPECT_EQ(books::parse_money(""), 0);
    EXPECT_EQ(books::parse_money("12a"), std::nullopt);
    EXPECT_EQ(books::parse_money("-5"), std::nullopt);
    EXPECT_EQ(books::format_money(1234567), "1,234,567");
    EXPECT_EQ(books::format_money(-870), "(870)");
    EXPECT_EQ(books::format_money(0), "0");
}

}  // namespace
