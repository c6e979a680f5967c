// The question tables: CSV reading, row look-ups, pools and their failure rules.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "flow/counters.h"
#include "host/host.h"
#include "host/player_notice.h"
#include "support/game_fixture.h"
#include "tables/csv_sheet.h"
#include "tables/pools.h"
#include "tables/sheets.h"

namespace {

// Follows a question table from CSV text to the running game. Made-up texts go through parse_table
// to fix the reading rules and the place a failure names, and row look-ups are tried on the
// result. The fixture tests then load tables from resources, by hand, through the pools or on
// first use of a TableRef; a pool also sets the question total in V and logs it. The last tests
// start a stage on a broken table and read the notice shown to the player.
const char* kHeader = "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n";

std::shared_ptr<Stage1_Level1> parse(const std::string& text) {
    return tables::parse_table<Stage1_Level1>(text, "ExcelData/T.csv");
}

class TablesTest : public test::GameTest {};

TEST_F(TablesTest, TheShippedLevelOneTableLoadsEveryRowInFileOrder) {
    auto t = tables::load_table<Stage1_Level1>("ExcelData/Stage1_Level1");
    ASSERT_GE(t->dataList.Count(), 40);
    // Numbers start at 1 and positions at 0, so the row at position i must carry i + 1.
    for (int i = 0; i < t->dataList.Count(); ++i) EXPECT_EQ(t->dataList[i].No(), i + 1);
    const auto& cash = t->dataList.Find(&Stage1_Level1Data::Questiontitle, "現金");
    EXPECT_EQ(cash.Assetaccounts(), "資產");
    EXPECT_TRUE(cash.Higherstatusbool());
    EXPECT_FALSE(cash.Lowerstatusbool());
    EXPECT_EQ(t->SheetName, "Stage1_Level1");
}

TEST(CsvReading, QuotingLineEndsAndBooleansReadAsASpreadsheetWritesThem) {
    // The text begins with a UTF-8 byte order mark, which must be dropped or the first header name
    // would not match lowerstatusbool. The columns are in another order with an unknown one among
    // them, the lines end in CRLF, and the booleans differ in case. The blank line and the row of
    // commas give no rows, so two remain.
    const std::string text = std::string("\xEF\xBB\xBF") +
                             "lowerstatusbool,questiontitle,no,extra,assetaccounts,higherstatusbool\r\n"
                             "false,\"現金, \"\"零用\"\"\",2,x,資產 ,True\r\n"
                             "\r\n"
                             "TRUE,\"兩\n行\",1,,負債,FALSE\r\n"
                             ",,,,,\r\n";
    auto t = parse(text);
    ASSERT_EQ(t->dataList.Count(), 2);
    const auto& first = t->dataList[0];
    EXPECT_EQ(first.No(), 2);
    EXPECT_EQ(first.Questiontitle(), "現金, \"零用\"");
    EXPECT_EQ(first.Assetaccounts(), "資產 ") << "cells keep their spaces";
    EXPECT_TRUE(first.Higherstatusbool());
    EXPECT_FALSE(first.Lowerstatusbool());
    EXPECT_EQ(t->dataList[1].Questiontitle(), "兩\n行");
    EXPECT_TRUE(t->dataList[1].Lowerstatusbool());
}

TEST(CsvReading, ACopiedSheetKeepsItsCellsAfterTheOriginalIsGoneAndABlankRowLeavesNoCells) {
    std::optional<tables::CsvSheet> original = tables::parse_csv("a,b\n,\n\"x\"\"y\",z\n", "ExcelData/T.csv");
    // The copy is made before the original is destroyed, and its cells are read afterwards. A copy
    // whose cells still pointed into the original's text would fail here.
    const tables::CsvSheet copy = *original;
    original.reset();
    ASSERT_EQ(copy.records.size(), 1u) << "the row of empty cells is dropped";
    EXPECT_EQ(copy.records[0].line, 3);
    ASSERT_EQ(copy.records[0].cells.size(), 2u);
    EXPECT_EQ(copy.records[0].cells[0], "x\"y");
    EXPECT_EQ(copy.records[0].cells[1], "z");
}

TEST(CsvReading, AMalformedFileNamesItsFileLineAndColumn) {
    struct Case {
        std::string body;
        std::string where;
    } cases[] = {
        {"1,資產,現金,TRUE,FALSE\nx2,資產,銀行存款,TRUE,FALSE\n", "ExcelData/T.csv:3:1:"},
        {"1,資產,現金,TRUE,no\n", "ExcelData/T.csv:2:5:"},
        {"1,資產,現金,TRUE\n", "ExcelData/T.csv:2:5:"},
        {"1,資產,現\"金,TRUE,FALSE\n", "ExcelData/T.csv:2:3:"},
        {"1,資產,\"現金,TRUE,FALSE\n", "ExcelData/T.csv:2:3:"},
        {"1.5,資產,現金,TRUE,FALSE\n", "ExcelData/T.csv:2:1:"},
        {"1,資產,\"現金,TRUE,FALSE\n" + [] {
             std::string rows;
             // Adds 42 rows after the open quote, all swallowed by that one cell, so a reader that
             // blamed the place where the text ends would name a line far below 2.
             for (int n = 2; n <= 43; ++n) rows += std::to_string(n) + ",資產,土地,TRUE,FALSE\n";
             return rows;
         }(), "ExcelData/T.csv:2:3:"},  // the open quote runs to the end; its row is to blame
        // Text that is not UTF-8: Big5 bytes, a lone continuation byte, an overlong '/', a
        // surrogate, a sequence cut short at the end of its cell or within it.
        {"1,資產,\xB2\x7B\xAA\xF7,TRUE,FALSE\n", "ExcelData/T.csv:2:3:"},
        {"1,資產,現金,TRUE,FALSE\n2,\x80,現金,TRUE,FALSE\n", "ExcelData/T.csv:3:2:"},
        {"1,\xC0\xAF,現金,TRUE,FALSE\n", "ExcelData/T.csv:2:2:"},
        {"1,資產,\xED\xA0\x80,TRUE,FALSE\n", "ExcelData/T.csv:2:3:"},
        {"1,資產,現\xE9\x87,TRUE,FALSE\n", "ExcelData/T.csv:2:3:"},
        {"1,資產,現\xE9\x87金,TRUE,FALSE\n", "ExcelData/T.csv:2:3:"},
    };
    for (const Case& c : cases) {
        try {
            parse(kHeader + c.body);
            ADD_FAILURE() << "read without complaint: " << c.body;
        } catch (const host::Failure& f) {
            EXPECT_EQ(f.kind(), host::FailureKind::BadData) << c.body;
            EXPECT_NE(std::string(f.what()).find(c.where), std::string::npos) << f.what();
        }
    }
}

TEST(CsvReading, AHeaderWithoutAFieldIsRefusedAtItsLine) {
    try {
        parse("no,questiontitle,higherstatusbool,lowerstatusbool\n1,現金,TRUE,FALSE\n");
        ADD_FAILURE();
    } catch (const host::Failure& f) {
        EXPECT_EQ(f.kind(), host::FailureKind::BadData);
        // Only the line is checked, since an absent column has no position of its own; the message
        // must give its name instead.
        EXPECT_NE(std::string(f.what()).find("ExcelData/T.csv:1:"), std::string::npos) << f.what();
        EXPECT_NE(std::string(f.what()).find("assetaccounts"), std::string::npos) << f.what();
    }
}

TEST(Rows, FindTakesTheFirstMatchInListOrderAndRowsMayComeInAnyOrder) {
    // The number 2 occurs twice and parsing accepts it. Find returns the first in file order, 現金,
    // and not 重複.
    auto t = parse(std::string(kHeader) + "2,資產,現金,TRUE,FALSE\n1,負債,應付帳款,FALSE,TRUE\n2,費用,重複,TRUE,FALSE\n");
    EXPECT_EQ(t->dataList.Find(&Stage1_Level1Data::No, 1).Questiontitle(), "應付帳款");
    EXPECT_EQ(t->dataList.Find(&Stage1_Level1Data::No, 2).Questiontitle(), "現金");
    try {
        // A number that no row carries must throw MissingRow; Find does not hand back a blank row.
        t->dataList.Find(&Stage1_Level1Data::No, 3);
        ADD_FAILURE();
    } catch (const host::Failure& f) {
        EXPECT_EQ(f.kind(), host::FailureKind::MissingRow);
    }
}

TEST(Rows, AFileWithoutRowsHasNoRowListAndAStoredArrayIsMadeEmpty) {
    // Empty text and a header without rows are different cases. The first leaves no row list, so
    // even Count() throws, while the second gives a list with a count of 0.
    auto empty = parse("");
    EXPECT_FALSE(empty->dataList.exists());
    EXPECT_THROW(empty->dataList.Count(), host::Failure);
    auto header_only = parse(kHeader);
    EXPECT_EQ(header_only->dataList.Count(), 0);
    ASSERT_TRUE(header_only->dataArray.has_value());
    EXPECT_TRUE(header_only->dataArray->empty());
}

TEST_F(TablesTest, APoolLogsItsCountAndSetsTheTotalEveryTimeItLoads) {
    QuestionDataPoolS1L1_01::f_InitPool_S1L1();
    QuestionDataPoolS1L2_01::f_InitPool_S1L2();
    const int n1 = QuestionDataPoolS1L1_01::m_Stage1_Level1->dataList.Count();
    EXPECT_EQ(V::Stage1_Level1_QustionTotal, n1);
    EXPECT_EQ(V::Stage1_Level2_QustionTotal, QuestionDataPoolS1L2_01::m_Stage1_Level2->dataList.Count());
    EXPECT_TRUE(logged("第一和二關1級，題目總計" + std::to_string(n1) + "題"));

    // Loading twice shows that the pool does not skip a table it already holds: each call logs two
    // lines, one per table, which makes the four counted below.
    QuestionDataPool::f_InitPool();
    QuestionDataPool::f_InitPool();
    int lines = 0;
    for (const auto& l : log_lines()) lines += l.starts_with("第三關") ? 1 : 0;
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(V::QustionTotal, QuestionDataPool::m_Project_001->dataList.Count());
    EXPECT_EQ(V::Stage3_Level2_QustionTotal, QuestionDataPool::m_Stage3_Level2->dataList.Count());
    const auto all = log_lines();
    // The last two log lines belong to the second call and must come in this order, 1級 before 2級.
    EXPECT_EQ(std::vector<std::string>(all.end() - 2, all.end()),
              (std::vector<std::string>{"第三關1級，題目總計" + std::to_string(V::QustionTotal) + "題",
                                        "第三關2級，題目總計" + std::to_string(V::Stage3_Level2_QustionTotal) + "題"}));
    EXPECT_TRUE(logged("第一和二關2級，題目總計" + std::to_string(V::Stage1_Level2_QustionTotal) + "題"));
}

TEST_F(TablesTest, APoolWhoseTableCannotLoadEmptiesItsFieldKeepsTheTotalAndStopsTheCaller) {
    // A successful load comes first, so that there is a table to lose and a total to keep when the
    // later loads fail.
    QuestionDataPoolS1L1_01::f_InitPool_S1L1();
    const int before = V::Stage1_Level1_QustionTotal;
    const std::size_t lines_before = log_lines().size();
    struct Case {
        std::string contents;  // empty: no file at all
        host::FailureKind kind;
    } cases[] = {
        {"", host::FailureKind::MissingResource},
        {std::string(kHeader) + "1,資產,現金,yes,FALSE\n", host::FailureKind::BadData},
        {" ", host::FailureKind::MissingTable},
    };
    for (const Case& c : cases) {
        // An empty string removes the file, while a single space stands for a file that exists
        // with nothing in it. The two must fail differently, as MissingResource and MissingTable.
        if (c.contents.empty()) remove_resource("ExcelData/Stage1_Level1.csv");
        else write_resource("ExcelData/Stage1_Level1.csv", c.contents == " " ? "" : c.contents);
        // Called through the host, which records the failure and returns false, so the test can go
        // on to look at what the routine left behind.
        EXPECT_FALSE(host().call_routine(nullptr, "QuestionDataPoolS1L1_01", "f_InitPool_S1L1"));
        EXPECT_EQ(failures().back().kind, c.kind) << failure_text();
        EXPECT_FALSE(QuestionDataPoolS1L1_01::m_Stage1_Level1.loaded());
        EXPECT_EQ(V::Stage1_Level1_QustionTotal, before);
    }
    // Each of the three failed loads adds exactly one line. A fourth would mean that a pool had
    // gone on to log its count after failing.
    EXPECT_EQ(log_lines().size(), lines_before + 3) << "three failure lines and no count line";
    // Index 1 is the second case, where yes stands in column 4, higherstatusbool.
    EXPECT_NE(failures()[1].what.find("ExcelData/Stage1_Level1.csv:2:4:"), std::string::npos) << failure_text();
}

TEST_F(TablesTest, AFailureOnTheTwoLineTableLeavesTheFourLineTableUnloaded) {
    // f_InitPool loads Project_001 first, so its failure ends the routine before Stage3_Level2 is
    // tried, and that table's total stays 0.
    remove_resource("ExcelData/Project_001.csv");
    EXPECT_FALSE(host().call_routine(nullptr, "QuestionDataPool", "f_InitPool"));
    EXPECT_FALSE(QuestionDataPool::m_Project_001.loaded());
    EXPECT_FALSE(QuestionDataPool::m_Stage3_Level2.loaded());
    EXPECT_EQ(V::Stage3_Level2_QustionTotal, 0);
}

TEST_F(TablesTest, ATableNamedInASceneLoadsByItsPathOnFirstUse) {
    // A binding context that finds nothing. Reading a table reference needs only the path string,
    // so no object or component has to exist.
    struct NoBinding : host::BindContext {
        host::ObjectRef object(const std::string&) const override { return {}; }
        host::Component* component(const std::string&, std::type_index) const override { return nullptr; }
    } ctx;
    tables::TableRef<Stage1_Level2> ref;
    // Reading the field only takes in the path; the file is loaded when the reference is first
    // followed with ->.
    host::FieldCodec<tables::TableRef<Stage1_Level2>>::read(host::Value("ExcelData/Stage1_Level2"), ref, ctx);
    EXPECT_FALSE(ref.loaded());
    EXPECT_GE(ref->dataList.Count(), 40);
    EXPECT_TRUE(ref.loaded());

    tables::TableRef<Stage1_Level2> nowhere;
    // A path to no table is accepted at this point as well, and the failure comes only on first
    // use.
    host::FieldCodec<tables::TableRef<Stage1_Level2>>::read(host::Value("ExcelData/NoSuchTable"), nowhere, ctx);
    EXPECT_THROW((void)nowhere->dataList, host::Failure);
}

TEST_F(TablesTest, AutomationReadsAPoolTableWithItsRows) {
    QuestionDataPoolS1L1_01::f_InitPool_S1L1();
    const std::string reply = control("static QuestionDataPoolS1L1_01 m_Stage1_Level1");
    // The reply must spell out the rows themselves, beginning with number 1, and dataArray must be
    // there as an empty list.
    EXPECT_NE(reply.find("\"dataList\":[{\"no\":1,"), std::string::npos) << reply.substr(0, 200);
    EXPECT_NE(reply.find("\"dataArray\":[]"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(TablesTest, AStageWhoseQuestionsCannotBeReadSaysSoOnScreenUntilThePlayerLeaves) {
    std::string table = "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n1,資產,現金,TRUE,FALSE\n";
    table += "2,資產,\"銀行存款,TRUE,FALSE\n3,負債,應付帳款,FALSE,TRUE\n";
    write_resource("ExcelData/Stage1_Level1.csv", table);
    load("S2_Stage1_1");
    frames(2);
    const auto& notices = host().notices().scene_notices();
    ASSERT_EQ(notices.size(), 1u) << failure_text();
    EXPECT_EQ(notices[0], "這一關的題目無法讀取\nExcelData/Stage1_Level1.csv 第 3 列：第 3 欄：這一格的引號沒有結束；請補上結尾的引號\n"
                         "請按「返回」離開");
    EXPECT_NE(host().try_find("Canvas/Back"), nullptr) << "the way back is there";
    // Leaving for another scene clears the notice, and coming back reads the table again and fails
    // again, so it is shown once per visit and does not pile up.
    load("S1_Stage1");
    EXPECT_TRUE(host().notices().scene_notices().empty());
    load("S2_Stage1_1");
    EXPECT_EQ(host().notices().scene_notices().size(), 1u) << "told again on the next visit";
}

}  // namespace

namespace {

TEST_F(TablesTest, AnEmptyEntryTableIsToldOnScreenAndItsFailuresAreWrittenOnceNotEveryFrame) {
    write_resource("ExcelData/Project_001.csv", "");
    load("S2_Stage3_1");
    frames(2);
    const std::size_t after_start = failures().size();
    // Without at least one failure at the start, the comparison below would pass even if nothing
    // had been detected.
    ASSERT_GT(after_start, 0u);
    // Anything that failed on each update would add to the list during these 120 frames, so an
    // unchanged size shows that the failures are not repeated.
    frames(120);
    EXPECT_EQ(failures().size(), after_start) << failure_text();
    ASSERT_EQ(host().notices().scene_notices().size(), 1u);
    EXPECT_EQ(host().notices().scene_notices()[0], "這一關的題目無法讀取\nExcelData/Project_001.csv 是空的\n請按「返回」離開");
}

}  // namespace
