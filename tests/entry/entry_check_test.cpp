// The journal entry rules of `jiedai check`, and the shipped entry tables against them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "entry/entry_check.h"
#include "host/checks.h"
#include "support/game_fixture.h"

namespace {

// Runs the checker on the resources the game ships with; the report is printed on failure, so a
// bad table names its own file and line.
TEST(EntryCheck, ShippedEntryTablesBalanceAndReadAsThePlayerSeesThem) {
    std::ostringstream out;
    EXPECT_EQ(entry::check_entry_tables(test::real_resources(), out), 0) << out.str();
}

TEST(EntryCheck, AmountsAreDollarsWithDigitsGroupedByCommas) {
    // An amount needs the dollar sign, a comma between groups of three digits and a value above
    // zero. "$12,000" gives 12000, while "$12000" has the same digits and gives nothing because
    // the comma is missing. "$1,00" has a short group, "$,500" and "$1,000," have an empty one,
    // and text after the digits spoils an amount that would otherwise be good.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"$600", 600},          {"$12,000", 12000}, {"$1,000,000", 1000000}, {"$30,600", 30600},
        {"12,000", std::nullopt}, {"$12000", std::nullopt}, {"$1,00", std::nullopt}, {"$0", std::nullopt},
        {"$,500", std::nullopt},  {"$1,000,", std::nullopt}, {"", std::nullopt},    {"$12,000元", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(entry::parse_amount(text), value) << text;
}

// Builds a resource root in a temporary directory, so each test checks just the tables it writes
// itself.
class EntryCheckFiles : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before run() reads it. Writing the same name again replaces the table.
    void write(const std::string& name, const std::string& csv) {
        std::filesystem::create_directories(dir_.path() / "ExcelData");
        std::ofstream(dir_.path() / "ExcelData" / name) << csv;
    }
    // Hands back the report text and leaves the number of problems in problems_, which holds the
    // result of the latest run.
    std::string run() {
        std::ostringstream out;
        problems_ = entry::check_entry_tables(dir_.path(), out);
        return out.str();
    }
    test::TempDir dir_;
    int problems_ = 0;
};

// The header ends in a newline so that rows can be appended directly; the test of text lengths
// also counts on that newline being the last character.
const char* kTwoHeader = "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02\n";
const char* kFourHeader =
    "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02,item_03,amount_03,status_03,"
    "item_04,amount_04,status_04\n";

TEST_F(EntryCheckFiles, EachBrokenRuleIsReportedWithFileAndLine) {
    write("Project_001.csv", std::string(kTwoHeader) +
                                 "1,賒購商品,進貨,\"$40,000\",J,應付帳款,\"$40,000\",D\n"
                                 "2,不平衡,現金,\"$5,000\",J,銷貨收入,\"$4,000\",D\n"
                                 "3,兩個借方,現金,\"$5,000\",J,進貨,\"$5,000\",J\n"
                                 "4,金額沒有逗號,現金,$5000,J,銷貨收入,\"$5,000\",D\n"
                                 "5,無在第二行,現金,\"$5,000\",J,無,,D\n");
    // Row 1 is sound: the debit of 50,000 equals 20,000 + 30,000, and 無 with an empty amount is
    // allowed on the fourth line. Row 4 balances at 51,000 a side, so its empty account is what
    // gets it reported.
    write("Stage3_Level2.csv", std::string(kFourHeader) +
                                   "1,三行,進貨,\"$50,000\",J,現金,\"$20,000\",D,應付帳款,\"$30,000\",D,無,,J\n"
                                   "2,無有金額,進貨,\"$50,000\",J,現金,\"$20,000\",D,應付帳款,\"$30,000\",D,無,$1,J\n"
                                   "3,無在第三行,進貨,\"$50,000\",J,現金,\"$50,000\",D,無,,D,無,,J\n"
                                   "4,空的科目,,\"$50,000\",J,現金,\"$50,000\",D,應付帳款,\"$1,000\",D,進貨,\"$1,000\",J\n");
    const std::string out = run();
    const char* expected[] = {
        "ExcelData/Project_001.csv 第 3 列：借方合計 5,000 與貸方合計 4,000 不相等",
        "ExcelData/Project_001.csv 第 4 列：這筆分錄至少要有一行借方（J）和一行貸方（D）",
        "ExcelData/Project_001.csv 第 5 列：amount_01 寫成「$5000」；金額請照畫面的寫法",
        "ExcelData/Project_001.csv 第 6 列：item_02 寫成「無」",
        "ExcelData/Stage3_Level2.csv 第 3 列：item_04 是「無」，amount_04 卻寫了「$1」",
        "ExcelData/Stage3_Level2.csv 第 4 列：item_03 寫成「無」",
        "ExcelData/Stage3_Level2.csv 第 5 列：item_01 沒有填科目",
    };
    for (const char* line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;
    EXPECT_EQ(out.find(" 第 2 列"), std::string::npos) << "the sound rows pass:\n" << out;
    EXPECT_EQ(problems_, 8) << out;  // row 5 of Project_001 is also one-sided
}

TEST_F(EntryCheckFiles, TheCommandRunsTheEntryRules) {
    write("Project_001.csv", std::string(kTwoHeader) + "1,不平衡,現金,\"$5,000\",J,銷貨收入,\"$4,000\",D\n");
    // The command gets an empty scenes directory next to the single table. Only the entry message
    // is asserted, so reports of other checks may stand beside it.
    std::filesystem::create_directories(dir_.path() / "scenes");
    std::ostringstream out;
    host::run_checks(dir_.path(), out);
    EXPECT_NE(out.str().find("ExcelData/Project_001.csv 第 2 列：借方合計 5,000 與貸方合計 4,000 不相等"), std::string::npos)
        << out.str();
}

}  // namespace

namespace {

// Repeats whole units, so a count of 120 with one Chinese character means 120 characters, however
// many bytes each takes.
std::string times(const std::string& unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += unit;
    return out;
}

TEST_F(EntryCheckFiles, AnEntrysTextMustFitTheStagesCardAndAComposedOneTheWrittenEntrysLineToo) {
    // Cuts the newline off the shared header, so that topic and compose become further columns of
    // the same line.
    const std::string header = std::string(kTwoHeader).substr(0, std::string(kTwoHeader).size() - 1) + ",topic,compose\n";
    const std::string lines = ",現金,$500,J,銷貨收入,$500,D,銷貨,";
    write("Project_001.csv", header +
                                 "1," + times("賣", 60) + lines + "FALSE\n"    // fits the stage's card
                                 "2," + times("賣", 120) + lines + "TRUE\n"    // not 自己做分錄's line
                                 "3," + times("賣", 160) + lines + "FALSE\n");  // not even the card
    const std::string out = run();
    EXPECT_NE(out.find("ExcelData/Project_001.csv 第 3 列：題目 120 字，縮到最小字仍放不進「自己做分錄」的題目框"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("ExcelData/Project_001.csv 第 4 列：題目 160 字，縮到最小字仍放不進分錄練習的題目框"), std::string::npos)
        << out;
    // Exactly two problems means that the title of 60 characters passes and that the one of 120 is
    // refused for the written entry's line alone, not for the card as well.
    EXPECT_EQ(problems_, 2) << out;
}

}  // namespace
