// The tables one check run reads: each file parsed once, read again when it changes, and a
// failure met by every rule that asks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/game_fixture.h"
#include "tables/sheet_cache.h"

namespace {

// Writes small tables into a temporary directory and asks for them through the sheet cache that
// sheets_of ties to a check report. Asking again through the same report must give the very same
// sheet until the file changes, while another report has a cache of its own. A table that cannot
// be parsed must fail on each request, whether asked for as a sheet or as a bank.
void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(SheetCache, OneParseARunAndAChangedFileIsReadAgain) {
    const test::TempDir dir;
    const auto file = dir.path() / "T.csv";
    write(file, "no,name\n1,現金\n");
    std::ostringstream out;
    host::CheckReport report(out);
    const auto first = tables::sheets_of(report).sheet(file, "ExcelData/T.csv");
    EXPECT_EQ(tables::sheets_of(report).sheet(file, "ExcelData/T.csv"), first) << "the same sheet for every rule";
    EXPECT_EQ(first->records.size(), 1u);

    // The path stays the same and only the contents change, so a cache that went by the path alone
    // would still answer with one record.
    write(file, "no,name\n1,現金\n2,存貨\n");
    EXPECT_EQ(tables::sheets_of(report).sheet(file, "ExcelData/T.csv")->records.size(), 2u);

    std::ostringstream other_out;
    host::CheckReport other_run(other_out);
    EXPECT_NE(tables::sheets_of(other_run).sheet(file, "ExcelData/T.csv"), first) << "a run has its own cache";
}

TEST(SheetCache, AFailureIsThrownToEveryRuleThatAsks) {
    const test::TempDir dir;
    const auto file = dir.path() / "Bank.csv";
    write(file, "no,topic\n1,\"unclosed\n");
    std::ostringstream out;
    host::CheckReport report(out);
    for (int ask = 0; ask < 2; ++ask) {
        try {
            tables::sheets_of(report).sheet(file, "ExcelData/Bank.csv");
            ADD_FAILURE() << "a malformed table read as a sheet";
        } catch (const tables::CellFailure& f) {
            EXPECT_EQ(f.line(), 2) << f.what();
        }
        EXPECT_THROW(tables::sheets_of(report).bank(file, "ExcelData/Bank.csv"), host::Failure);
    }
}

}  // namespace
