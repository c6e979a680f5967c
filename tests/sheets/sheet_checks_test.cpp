/*
 * Runs two sheet checks inside small scenes and judges them by their log lines, their failure
 * records and the values they leave in their components. One check reads a character sheet, the
 * other works out five statistics from a sheet of formulas. Most cases write a CSV and a scene
 * into the test's own resources, load the scene, and let a frame run the check. The order of
 * statistics is STR, DEX, ITL, HP, MP, and a failure leaves the one it struck and those after it
 * at zero.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/log.h"
#include "support/game_fixture.h"
#include "tables/sheet_checks.h"

namespace {

// The two checks on their own objects, the formula check reading the sheet at `formulas`.
std::string checks_scene(const std::string& formulas = "ExcelData/CharacterFormula") {
    // The JSON is cut in two around the formula path. Tests that read the log from its first line
    // rely on the character check's lines coming before those of the formula check.
    return R"({"objects": [
        {"name": "Sheets", "components": [{"class": "GameMain"}]},
        {"name": "Formulas", "components": [{"class": "UnitTest_Formula", "fighterFormula": ")" +
           formulas + R"("}]}]})";
}

class SheetChecks : public test::GameTest {
protected:
    // Runs the formula check alone over a formula sheet of the given CSV text.
    const PlayerStat& run_formulas(const std::string& csv) {
        // Sheet and scene must both be written before the load that reads them. The returned
        // reference points into the loaded scene's component, so a caller should finish with it
        // before loading another scene.
        write_resource("ExcelData/TestFormula.csv", csv);
        write_scene("FormulaOnly", R"({"objects": [{"name": "Formulas", "components": [
            {"class": "UnitTest_Formula", "fighterFormula": "ExcelData/TestFormula"}]}]})");
        load("FormulaOnly");
        frames(1);
        return component<UnitTest_Formula>("Formulas").player_status();
    }

    // Returns the log from the first line equal to the given one to the end. If there is no such
    // line the result is empty, so a comparison fails instead of reading past the end.
    std::vector<std::string> lines_from(const std::string& first) const {
        auto all = log_lines();
        auto at = std::find(all.begin(), all.end(), first);
        return {at, all.end()};
    }
};

TEST_F(SheetChecks, the_developer_scene_logs_each_formula_followed_by_its_value) {
    load("Dev_Sheets");
    frames(2);
    // With SkillLevel 4: STR is 12 + 8 = 20, DEX is 8 + 20 / 4 = 13, and ITL is 16 + 33 / 10 =
    // 19.3, so division keeps its fraction. HP is 50 + 120 + 26 + 40 = 236, and MP is 30 +
    // max(77.2, 40) = 107.2.
    const std::vector<std::string> expected{
        "SkillLevel * 3 + 8", "STR: 20",
        "SkillLevel * 2 + STR / 4", "DEX: 13",
        "SkillLevel * 4 + (STR + DEX) / 10", "ITL: 19.3",
        "50 + STR * 6 + DEX * 2 + SkillLevel * 10", "HP: 236",
        "30 + max(ITL * 4, SkillLevel * 10)", "MP: 107.2",
    };
    EXPECT_EQ(lines_from("SkillLevel * 3 + 8"), expected);
    EXPECT_TRUE(failures().empty()) << failure_text();
}

TEST_F(SheetChecks, the_character_check_logs_the_count_the_two_lookups_and_every_row) {
    write_scene("Checks", checks_scene());
    load("Checks");
    frames(1);
    const std::vector<std::string> expected{
        "4", "12", "22",
        "Int Have Bug 不只不能用int,而且不能有空白 : 3",
        "Int Have Bug 不只不能用int,而且不能有空白 : 0",
        "Int Have Bug 不只不能用int,而且不能有空白 : 42",
        "Int Have Bug 不只不能用int,而且不能有空白 : 7",
    };
    const auto lines = log_lines();
    ASSERT_GE(lines.size(), expected.size());
    // Only the head of the log is compared, because the formula check in the same scene logs too.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
    EXPECT_EQ(component<GameMain>("Sheets").CharacterCC_Data.Count(), 4);
}

TEST_F(SheetChecks, character_lookups_take_the_first_matching_row_in_list_order) {
    write_resource("ExcelData/CharacterCC.csv",
                   "name,lv,agi,str,dex,int_have_bug\n"
                   "我是後來新增的傢伙,1,1,30,1,5\n"
                   "KORVEL,7,1,1,1,6\n"
                   "KORVEL,99,1,1,1,8\n"
                   "我是後來新增的傢伙,1,1,31,1,9\n");
    write_scene("Checks", checks_scene());
    load("Checks");
    frames(1);
    const auto lines = log_lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "7");
    EXPECT_EQ(lines[2], "30");
}

TEST_F(SheetChecks, an_empty_character_sheet_stops_after_the_row_count) {
    write_resource("ExcelData/CharacterCC.csv", "lv,agi,str,dex,name,int_have_bug\n");
    // The formula check is left out here, since its lines would spoil the exact count of two.
    write_scene("Sheets", R"({"objects": [{"name": "Sheets", "components": [{"class": "GameMain"}]}]})");
    load("Sheets");
    frames(1);
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_EQ(log_lines().size(), 2u) << "the row count, then only the failure line";
    EXPECT_EQ(log_lines()[0], "0");
    EXPECT_EQ(failures()[0].kind, host::FailureKind::MissingRow);
}

// STR is 4 + 0 + 0 because HP and MP are not worked out yet. DEX is then 40, ITL is 40 + 4 + 0 as
// its own value is still zero, HP is 44 / 4 = 11 and MP is 11 + 4 = 15.
TEST_F(SheetChecks, each_formula_sees_the_statistics_before_it_and_zero_for_those_after) {
    const PlayerStat& p = run_formulas(
        "stat,formula\n"
        "STR,SkillLevel + HP + MP\n"
        "DEX,STR * 10\n"
        "ITL,DEX + STR + ITL\n"
        "HP,ITL / 4\n"
        "MP,HP + SkillLevel\n");
    EXPECT_EQ(p.SkillLevel, 4);
    EXPECT_FLOAT_EQ(p.STR, 4);
    EXPECT_FLOAT_EQ(p.DEX, 40);
    EXPECT_FLOAT_EQ(p.ITL, 44);
    EXPECT_FLOAT_EQ(p.HP, 11);
    EXPECT_FLOAT_EQ(p.MP, 15);
}

// Rows are looked up by statistic, so the broken LUK formula is never evaluated, and the first STR
// row wins over the later one.
TEST_F(SheetChecks, extra_rows_for_other_statistics_are_never_read) {
    const PlayerStat& p = run_formulas(
        "stat,formula\n"
        "LUK,this is not a formula (\n"
        "STR,1\nDEX,2\nITL,3\nHP,4\nMP,5\n"
        "STR,100\n");
    EXPECT_FLOAT_EQ(p.STR, 1);
    EXPECT_FLOAT_EQ(p.MP, 5);
    EXPECT_TRUE(failures().empty()) << failure_text();
}

// An assignment yields its value, so DEX becomes 50, but the write is dropped afterwards: ITL
// still reads STR as 20, and MP still reads SkillLevel as 4 after HP set it to 9.
TEST_F(SheetChecks, a_formula_that_assigns_changes_only_its_copy_of_the_record) {
    const PlayerStat& p = run_formulas(
        "stat,formula\n"
        "STR,20\n"
        "DEX,STR = 50\n"
        "ITL,STR\n"
        "HP,SkillLevel = 9\n"
        "MP,SkillLevel\n");
    EXPECT_FLOAT_EQ(p.STR, 20);
    EXPECT_FLOAT_EQ(p.DEX, 50);
    EXPECT_FLOAT_EQ(p.ITL, 20);
    EXPECT_FLOAT_EQ(p.HP, 9);
    EXPECT_FLOAT_EQ(p.MP, 4);
    EXPECT_EQ(p.SkillLevel, 4);
}

TEST_F(SheetChecks, a_missing_formula_row_stops_the_check_at_that_statistic) {
    const PlayerStat& p = run_formulas("stat,formula\nSTR,5\nDEX,6\nHP,7\nMP,8\n");
    EXPECT_FLOAT_EQ(p.STR, 5);
    EXPECT_FLOAT_EQ(p.DEX, 6);
    EXPECT_FLOAT_EQ(p.ITL, 0);
    EXPECT_FLOAT_EQ(p.HP, 0);
    EXPECT_FLOAT_EQ(p.MP, 0);
    // The formula text is logged before it is evaluated, so the absence of "7" shows that HP was
    // not even begun.
    EXPECT_FALSE(logged("7"));
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_EQ(failures()[0].kind, host::FailureKind::MissingRow);
    EXPECT_EQ(failures()[0].class_name, "UnitTest_Formula");
}

// The name becomes the suffix of the generated test's name, so it must be unique and made of
// letters, digits and underscores.
struct BadFormulaCase {
    const char* name;
    const char* itl_formula;
};

class BadFormulas : public SheetChecks, public ::testing::WithParamInterface<BadFormulaCase> {};

TEST_P(BadFormulas, stop_the_check_at_that_statistic_as_a_bad_formula) {
    // The formula is quoted in the CSV because one case holds a comma, which would otherwise split
    // it over two cells.
    const std::string csv = std::string("stat,formula\nSTR,5\nDEX,6\nITL,\"") + GetParam().itl_formula +
                            "\"\nHP,7\nMP,8\n";
    const PlayerStat& p = run_formulas(csv);
    EXPECT_FLOAT_EQ(p.DEX, 6);
    EXPECT_FLOAT_EQ(p.ITL, 0);
    EXPECT_FLOAT_EQ(p.HP, 0);
    EXPECT_TRUE(logged(GetParam().itl_formula)) << "the formula line comes before the evaluation";
    EXPECT_FALSE(logged("ITL: 0"));
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_EQ(failures()[0].kind, host::FailureKind::BadFormula);
}

// muparser lives in a module loaded by the first formula: one that is not there stops the check
// at its first statistic like a bad formula, saying which file it could not load.
TEST_F(SheetChecks, a_formula_module_that_does_not_load_stops_the_check_as_a_bad_formula) {
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // setenv changes the variable.
    const std::string kept = std::getenv("JIEDAI_FORMULA_MODULE") ? std::getenv("JIEDAI_FORMULA_MODULE") : "";
    setenv("JIEDAI_FORMULA_MODULE", "/nonexistent/no_such_formula.so", 1);
    const PlayerStat& p = run_formulas("stat,formula\nSTR,5\nDEX,6\nITL,7\nHP,8\nMP,9\n");
    // The environment belongs to the whole process, so the override ends here, before a failing
    // ASSERT could leave the test early.
    setenv("JIEDAI_FORMULA_MODULE", kept.c_str(), 1);
    EXPECT_FLOAT_EQ(p.STR, 0);
    ASSERT_EQ(failures().size(), 1u);
    EXPECT_EQ(failures()[0].kind, host::FailureKind::BadFormula);
    EXPECT_NE(failure_text().find("no_such_formula.so"), std::string::npos) << failure_text();
}

// Two cases parse well and fail only by their result: DEX is 6, so STR / (DEX - 6) is 5 / 0, and
// sqrt(-1) is not a number. Both must be reported like a syntax error.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFormulas,
    ::testing::Values(BadFormulaCase{"syntax", "SkillLevel *"}, BadFormulaCase{"unknown_name", "LUCK * 2"},
                      BadFormulaCase{"empty", ""}, BadFormulaCase{"division_by_zero", "STR / (DEX - 6)"},
                      BadFormulaCase{"not_a_number", "sqrt(-1)"}, BadFormulaCase{"unclosed", "max(STR, DEX"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
