// The rules of a written entry: scoring in any order, the diagnosis of each kind of wrong line,
// the chip palette and the entries the tables give.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "compose/composed_entry.h"
#include "host/failure.h"
#include "support/game_fixture.h"
#include "tables/accounts.h"
#include "tables/csv_sheet.h"

namespace {

using compose::Fault;
using compose::Line;
using compose::Side;
// J and D are the letters the tables' status columns use, J for a debit and D for a credit, so the
// lines written here read like the CSV rows further down. D is the credit side, despite its
// initial.
constexpr Side J = Side::Debit;
constexpr Side D = Side::Credit;

// The answer that most scoring tests measure against. It balances, 50,000 = 20,000 + 30,000, and
// its three lines differ in both account and amount, so a changed line can be paired with just one
// of them. Changing a figure here also changes the words expected below.
const std::vector<Line> kPurchase = {{"進貨", J, 50000}, {"現金", D, 20000}, {"應付帳款", D, 30000}};

TEST(ComposedEntry, RightInAnyOrderOfLines) {
    const std::vector<Line> shuffled = {{"應付帳款", D, 30000}, {"進貨", J, 50000}, {"現金", D, 20000}};
    const auto v = compose::score(kPurchase, shuffled);
    EXPECT_TRUE(v.right);
    // Three results for three given lines also shows that no missing line was appended, which the
    // loop over the faults alone would not say as plainly.
    ASSERT_EQ(v.lines.size(), 3u);
    for (const auto& d : v.lines) EXPECT_EQ(d.fault, Fault::None);
}

TEST(ComposedEntry, EachKindOfWrongLineIsNamed) {
    struct Case {
        const char* what;
        std::vector<Line> given;
        Fault fault;            // of the changed line, which is written first
        const char* expected;   // the answer line it is measured against, if any
        const char* words;
    };
    // Each case spoils or adds one line and leaves the others right. The wrong account is
    // recognised because it keeps the side and amount of 應付帳款, credit 30,000; the extra line,
    // debit 1, resembles no answer line and therefore has no expected account.
    const std::vector<Case> cases = {
        {"wrong account", {{"應付票據", D, 30000}, {"進貨", J, 50000}, {"現金", D, 20000}}, Fault::WrongAccount, "應付帳款",
         "× 科目錯了：應為「應付帳款」"},
        {"wrong side", {{"應付帳款", J, 30000}, {"進貨", J, 50000}, {"現金", D, 20000}}, Fault::WrongSide, "應付帳款",
         "× 借貸方向錯了：應記貸方"},
        {"wrong amount", {{"應付帳款", D, 3000}, {"進貨", J, 50000}, {"現金", D, 20000}}, Fault::WrongAmount, "應付帳款",
         "× 金額錯了：應為 $30,000"},
        {"side and amount", {{"應付帳款", J, 3000}, {"進貨", J, 50000}, {"現金", D, 20000}}, Fault::WrongSideAndAmount,
         "應付帳款", "× 方向和金額都錯了：應記貸方 $30,000"},
        {"extra line", {{"銀行存款", J, 1}, {"進貨", J, 50000}, {"現金", D, 20000}, {"應付帳款", D, 30000}}, Fault::Extra,
         nullptr, "× 多了這一行：答案沒有「銀行存款」"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto v = compose::score(kPurchase, c.given);
        EXPECT_FALSE(v.right);
        // Equal sizes mean the spoiled line has used up the answer line it was paired with. If the
        // pairing failed, that answer line would come back as a further, missing one.
        ASSERT_EQ(v.lines.size(), c.given.size());
        EXPECT_EQ(v.lines[0].fault, c.fault);
        // An extra line has no expected line, so both sides fall back to an empty string instead
        // of reading through a null.
        EXPECT_EQ(v.lines[0].expected ? v.lines[0].expected->account : "", c.expected ? c.expected : "");
        EXPECT_EQ(compose::describe(v.lines[0]), c.words);
        // One wrong line must not disturb the pairing of the right ones, whatever the order they
        // were written in.
        for (std::size_t i = 1; i < v.lines.size(); ++i) EXPECT_EQ(v.lines[i].fault, Fault::None);
    }
}

TEST(ComposedEntry, AMissingLineComesAfterThePlayersLines) {
    const auto v = compose::score(kPurchase, {{"現金", D, 20000}, {"進貨", J, 50000}});
    EXPECT_FALSE(v.right);
    // Two given lines and one missing make three. The player's lines keep indexes 0 and 1, so the
    // missing one is found at index 2 and has no given line to show.
    ASSERT_EQ(v.lines.size(), 3u);
    EXPECT_EQ(v.lines[2].fault, Fault::Missing);
    EXPECT_FALSE(v.lines[2].given);
    EXPECT_EQ(compose::describe(v.lines[2]), "× 少了一行：貸方「應付帳款」$30,000");
}

TEST(ComposedEntry, AWrongAccountWithAnotherAmountIsExtraAndTheLineItReplacedMissing) {
    const auto v = compose::score(kPurchase, {{"進貨", J, 50000}, {"現金", D, 20000}, {"應付票據", D, 1}});
    // Credit 1 shares only its side with credit 30,000, which is too little to call it a wrong
    // account. It stays as an extra line and 應付帳款 is added as missing: three given lines plus one
    // make four.
    ASSERT_EQ(v.lines.size(), 4u);
    EXPECT_EQ(v.lines[2].fault, Fault::Extra);
    EXPECT_EQ(v.lines[3].fault, Fault::Missing);
}

TEST(ComposedEntry, AmountsReadAndWriteAsTheTablesDo) {
    EXPECT_EQ(compose::parse_amount("$500,000"), 500000);
    EXPECT_EQ(compose::parse_amount("1200"), 1200);
    EXPECT_FALSE(compose::parse_amount(""));
    // The middle character is the letter O, not a zero. Unreadable text gives no value at all,
    // which callers can tell apart from an amount of 0.
    EXPECT_FALSE(compose::parse_amount("$5O0"));
    EXPECT_EQ(compose::format_amount(500000), "$500,000");
    EXPECT_EQ(compose::format_amount(0), "$0");
    EXPECT_EQ(compose::format_amount(1234567), "$1,234,567");
}

// The fields run name, category, contra, level, increasing side, meaning. 累計折舊 is the one contra
// account and the one at level 2, which the palette tests rely on; the blank meanings serve the
// test of mismatch reasons.
compose::Chart small_chart() {
    compose::Chart c;
    for (const compose::ChartAccount& a : std::vector<compose::ChartAccount>{
             {"現金", "資產", false, 1, J, "店內保有的紙鈔、硬幣"}, {"銀行存款", "資產", false, 1, J, "存在銀行的存款"},
             {"應收帳款", "資產", false, 1, J, ""}, {"累計折舊", "資產", true, 2, D, ""},
             {"運輸設備", "資產", false, 1, J, ""}, {"應付帳款", "負債", false, 1, D, "賒購商品或勞務而欠供應商的款項"},
             {"應付票據", "負債", false, 1, D, "因進貨等營業活動而開立、約定日後付款的票據"}, {"業主資本", "權益", false, 1, D, ""}, {"進貨", "費用", false, 1, J, ""},
             {"租金支出", "費用", false, 1, J, ""}, {"銷貨收入", "收入", false, 1, D, ""}})
        c.add(a);
    return c;
}

TEST(ComposedEntry, ThePaletteHoldsTheEntrysAccountsAndPlausibleWrongOnes) {
    const compose::Chart chart = small_chart();
    int seed = 0;
    // A repeatable replacement for chance: it walks through lo to hi, both included, and wraps.
    // For 0 to 2 successive calls give 0, 1, 2, 0 when the counter starts at 0. The counter
    // carries on from one entry to the next.
    auto pick = [&](int lo, int hi) { return lo + (seed++ % (hi - lo + 1)); };
    for (const auto& lines : {std::vector<Line>{{"運輸設備", J, 100}, {"現金", D, 100}}, kPurchase}) {
        const compose::Entry e{"t", 1, "x", lines};
        const auto chips = compose::palette(e, chart, pick);
        // Both sizes come to the entry's own accounts plus four wrong ones: 2 + 4 = 6 and 3 + 4 =
        // 7.
        EXPECT_EQ(chips.size(), lines.size() == 2 ? 6u : 7u);
        EXPECT_EQ(std::set<std::string>(chips.begin(), chips.end()).size(), chips.size()) << "no chip twice";
        for (const Line& l : lines) EXPECT_NE(std::find(chips.begin(), chips.end(), l.account), chips.end()) << l.account;
        // A beginner's entry is offered no account above its level, not even its category's contra.
        if (lines.size() == 2) {
            EXPECT_EQ(std::find(chips.begin(), chips.end(), "累計折舊"), chips.end());
        }
        // 應付帳款 is offered beside the like-named 應付票據.
        if (lines.size() == 3) {
            EXPECT_NE(std::find(chips.begin(), chips.end(), "應付票據"), chips.end());
        }
    }
}

TEST(ComposedEntry, ALevelTwoEntryIsOfferedTheContraAccountOfItsCategory) {
    const compose::Chart chart = small_chart();
    int seed = 0;
    auto pick = [&](int lo, int hi) { return lo + (seed++ % (hi - lo + 1)); };
    const compose::Entry e{"t", 1, "x", {{"折舊費用", J, 100}, {"累計折舊", D, 100}}};
    compose::Chart with_expense = chart;
    // 折舊費用 is not in the small chart, so it is added to a copy at level 2. Both accounts of the
    // entry are then known to the chart and both stand at level 2.
    with_expense.add({"折舊費用", "費用", false, 2, J, "本期折舊", false});
    const auto chips = compose::palette(e, with_expense, pick);
    EXPECT_NE(std::find(chips.begin(), chips.end(), "累計折舊"), chips.end());
}

TEST(ComposedEntry, LinesOfOneAccountAndSideAreAddedBeforeTheyAreCompared) {
    // 現銷 $50,000 paid as cash 20,000 and a cheque 30,000: two 現金 lines are the entry's one.
    const std::vector<Line> sale = {{"現金", J, 50000}, {"銷貨收入", D, 50000}};
    EXPECT_TRUE(compose::score(sale, {{"現金", J, 20000}, {"現金", J, 30000}, {"銷貨收入", D, 50000}}).right);
    // And the other way round: the table's two lines of one account against the player's one.
    const std::vector<Line> accrued = {{"應收收益", J, 800}, {"應收收益", J, 10000}, {"利息收入", D, 800},
                                       {"租金收入", D, 10000}};
    EXPECT_TRUE(compose::score(accrued, {{"應收收益", J, 10800}, {"租金收入", D, 10000}, {"利息收入", D, 800}}).right);
    // Lines of one account on opposite sides are not netted.
    const auto v = compose::score(sale, {{"現金", J, 60000}, {"現金", D, 10000}, {"銷貨收入", D, 50000}});
    // Netting 60,000 against 10,000 would leave exactly the 50,000 the answer wants, and the entry
    // would wrongly pass.
    EXPECT_FALSE(v.right);
    // Summed lines that miss the amount are one wrong line, said with the sum.
    const auto short_by = compose::score(sale, {{"現金", J, 20000}, {"現金", J, 20000}, {"銷貨收入", D, 50000}});
    ASSERT_FALSE(short_by.right);
    EXPECT_EQ(short_by.lines[0].fault, Fault::WrongAmount);
    // The given line in the result is the merged one, 20,000 + 20,000, and not either line as the
    // player typed it.
    EXPECT_EQ(short_by.lines[0].given->amount, 40000);
}

TEST(ComposedEntry, ReasonsComeFromTheChart) {
    compose::Chart chart = small_chart();
    // The last field marks an account that works both ways. The small chart leaves it out, so its
    // accounts get the ordinary reason built from category and increasing side.
    chart.add({"業主往來", "權益", false, 1, D, "", true});
    EXPECT_EQ(chart.reason({"現金", D, 1}), "現金是資產，減少記貸方");
    EXPECT_EQ(chart.reason({"累計折舊", D, 1}), "累計折舊是資產的抵銷科目，增加記貸方");
    EXPECT_EQ(chart.reason({"進貨", J, 1}), "進貨是費用，增加記借方");
    // The owner's current account follows the event its side stands for, on both sides.
    EXPECT_EQ(chart.reason({"業主往來", J, 1}), "業主往來記借方：業主提取，權益減少");
    EXPECT_EQ(chart.reason({"業主往來", D, 1}), "業主往來記貸方：業主代付或投入，權益增加");
}

TEST(ComposedEntry, AWrongAccountIsExplainedByWhatBothAccountsRecord) {
    const compose::Chart chart = small_chart();
    // Within one category the two meanings tell the accounts apart; across two, the categories
    // come first; without a meaning the reason still names both.
    EXPECT_EQ(chart.mismatch("應付帳款", "應付票據"),
              "應付帳款記的是賒購商品或勞務而欠供應商的款項；這筆應記應付票據：因進貨等營業活動而開立、約定日後付款的票據");
    EXPECT_EQ(chart.mismatch("現金", "應付票據"),
              "現金是資產：店內保有的紙鈔、硬幣；這筆應記應付票據：因進貨等營業活動而開立、約定日後付款的票據");
    EXPECT_EQ(chart.mismatch("應收帳款", "現金"), "這裡應記現金，不是應收帳款");
    // A name the chart does not know gets the same plain sentence as an account without a meaning,
    // so the lookup must cope with finding nothing.
    EXPECT_EQ(chart.mismatch("沒有這個", "現金"), "這裡應記現金，不是沒有這個");
}

TEST(ComposedEntry, TablesGiveEntriesWithoutTheUnsuitableRowsAndEmptyLines) {
    const std::string csv =
        "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02,item_03,amount_03,status_03,"
        "item_04,amount_04,status_04,topic,compose\n"
        "1,a,現金,\"$15,000\",J,應收帳款,\"$15,000\",D,無,,J,無,,J,收款,TRUE\n"
        "2,b,現金,$1,J,應收帳款,$1,D,無,,J,無,,J,收款,false\n"
        "3,c,進貨,$5,J,現金,$2,D,應付帳款,$3,D,無,,J,購貨,TRUE\n";
    const auto entries = compose::read_entries(csv, "Stage3_Level2");
    // Row 2 is dropped for its lower-case false, so entries[1] is the row numbered 3. Lines whose
    // item is 無 are left out as well, which is why four line columns give two and three lines.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].no, 1);
    EXPECT_EQ(entries[0].lines, (std::vector<Line>{{"現金", J, 15000}, {"應收帳款", D, 15000}}));
    EXPECT_EQ(entries[1].lines.size(), 3u);
    const std::string two_lines = "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02\n";
    try {
        compose::read_entries(two_lines + "1,a,現金,$5,J,應收帳款,很多,D\n", "Project_001");
        ADD_FAILURE() << "a cell that is not an amount was read";
    } catch (const tables::CellFailure& f) {
        EXPECT_EQ(f.line(), 2);
        EXPECT_EQ(f.column(), 7);
    }
    EXPECT_THROW(compose::read_entries(two_lines + "一,a,現金,$5,J,應收帳款,$5,D\n", "Project_001"), host::Failure);
    EXPECT_THROW(compose::read_entries(two_lines, "Stage3_Level2"), host::Failure);  // no item_03 column
}

}  // namespace

namespace {

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened yields
// an empty string here, not an error.
std::string read_real(const std::string& relative) {
    std::ifstream in(test::real_resources() / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ShippedComposedEntries, EveryPaletteStaysWithinItsEntrysLevelForEverySeed) {
    const tables::AccountList list = tables::AccountList::parse(read_real("ExcelData/Accounts.csv"), "Accounts.csv");
    compose::Chart chart;
    // The tables and the entries each have their own Side type, so the increasing side is
    // translated account by account. The field order must match that of ChartAccount.
    for (const tables::Account& a : list.accounts())
        chart.add({a.name, a.category, a.contra, a.level, a.increase_side() == tables::Side::Debit ? J : D, a.meaning,
                   a.two_way});
    std::vector<compose::Entry> entries = compose::read_entries(read_real("ExcelData/Project_001.csv"), "Project_001");
    const auto four = compose::read_entries(read_real("ExcelData/Stage3_Level2.csv"), "Stage3_Level2");
    entries.insert(entries.end(), four.begin(), four.end());
    // Guards the loops below: with few or no entries read they would pass without having checked
    // much.
    ASSERT_GT(entries.size(), 200u);
    for (const compose::Entry& e : entries) {
        // An entry's level is the highest level among its accounts, and at least 1. An entry with
        // accounts at levels 1 and 2 may therefore be offered level 2 chips.
        int level = 1;
        for (const Line& l : e.lines) {
            ASSERT_NE(chart.find(l.account), nullptr) << e.table << " " << e.no << ": " << l.account;
            level = std::max(level, chart.find(l.account)->level);
        }
        // The entries are a sole proprietor's: none reaches a company's accounts.
        EXPECT_LE(level, 2) << e.table << " " << e.no;
        for (int seed = 0; seed < 12; ++seed) {
            // A fresh engine for each seed makes a palette independent of those drawn before it,
            // so the seed printed on failure is enough to draw the same palette again with the
            // same standard library.
            std::mt19937 engine(static_cast<unsigned>(seed));
            auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); };
            for (const std::string& chip : compose::palette(e, chart, pick))
                EXPECT_LE(chart.find(chip)->level, level) << e.table << " " << e.no << " seed " << seed << ": " << chip;
        }
    }
}

}  // namespace
