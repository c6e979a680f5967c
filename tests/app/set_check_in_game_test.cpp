// A class's content set checked inside the game that is playing (the browser has no second
// process): the same verdict and the same table lines as `jiedai check --content` for every set
// of tables, and the game's own host, tables and run left as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/content_check.h"
#include "host/host.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string shipped_rows(const std::string& table, int rows) {
    std::ifstream in(test::real_resources() / "ExcelData" / (table + ".csv"));
    std::string text, line;
    for (int n = 0; n <= rows && std::getline(in, line); ++n) text += line + "\n";
    return text;
}

// The lines of `jiedai check --content`, with the folder left out as the game leaves it out.
std::vector<std::string> full_check(const fs::path& content) {
    std::ostringstream out;
    app::check_with_content(test::real_resources(), content, out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    const std::string prefix = content.string() + "/";
    for (std::string line; std::getline(in, line);) {
        for (std::size_t at; (at = line.find(prefix)) != std::string::npos;) line.erase(at, prefix.size());
        lines.push_back(line);
    }
    return lines;
}

TEST(SetCheckInGame, EverySetOfTablesGetsTheVerdictAndTheLinesOfTheWholeCheck) {
    const char* const cards = "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n";
    const char* const entries = "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02,topic,compose\n";
    const std::vector<std::pair<std::string, std::map<std::string, std::string>>> sets = {
        {"three shipped rows", {{"Stage1_Level1", shipped_rows("Stage1_Level1", 3)}}},
        {"a wrong category", {{"Stage1_Level1", std::string(cards) + "1,外星,租金收入,FALSE,TRUE\n"}}},
        {"an old account name", {{"Stage1_Level1", std::string(cards) + "1,資產,現金,TRUE,FALSE\n2,收入,服務收入,FALSE,TRUE\n"}}},
        {"a quote left open", {{"Stage1_Level2", std::string(cards) + "1,資產,\"現金,TRUE,FALSE\n"}}},
        {"a header only", {{"Stage1_Level1", cards}}},
        {"an empty file", {{"Stage1_Level1", ""}}},
        {"an entry that does not balance",
         {{"Project_001", std::string(entries) + "1,以現金購買文具用品 $500。,文具用品,$500,J,現金,$500,D,費用,TRUE\n"
                                                 "2,\"賒購商品 $40,000。\",進貨,\"$40,000\",J,應付帳款,\"$4,000\",D,進貨,TRUE\n"}}},
        {"a bank without its plan and a stage of its own",
         {{"QuestionBank", shipped_rows("QuestionBank", 6)}, {"Stage1_Level1", shipped_rows("Stage1_Level1", 4)}}},
    };
    for (const auto& [name, tables] : sets) {
        test::TempDir content;
        for (const auto& [table, text] : tables) write(content.path() / "ExcelData" / (table + ".csv"), text);
        // A scene built over a broken table repeats, in the log's words, the fault its table's
        // own check names: the command prints it too, the game needs no scene built to know it.
        std::vector<std::string> tables_lines, scene_lines;
        for (const std::string& line : full_check(content.path()))
            (line.starts_with("scenes/") ? scene_lines : tables_lines).push_back(line);
        const std::vector<std::string> in_game = app::check_set_in_game(test::real_resources(), content.path());
        EXPECT_EQ(in_game, tables_lines) << name;
        EXPECT_TRUE(scene_lines.empty() || !in_game.empty()) << name << ": " << scene_lines.front();
        const bool passes = name == "three shipped rows" || name == "a bank without its plan and a stage of its own";
        EXPECT_EQ(in_game.empty(), passes) << name;
    }
}

// Inside the game a set may hold tables only: a scene or a picture is checked by building scenes,
// which only `jiedai check --content` may do.
TEST(SetCheckInGame, AnythingButTablesIsLeftToTheCommand) {
    test::TempDir content;
    write(content.path() / "ExcelData/Stage1_Level1.csv", shipped_rows("Stage1_Level1", 3));
    fs::create_directories(content.path() / "scenes");
    fs::copy_file(test::real_resources() / "scenes/S0_Class.json", content.path() / "scenes/S0_Class.json");
    EXPECT_TRUE(full_check(content.path()).empty());
    const std::vector<std::string> lines = app::check_set_in_game(test::real_resources(), content.path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "scenes/S0_Class.json：遊戲裡只能檢查 ExcelData 的表格；這個檔案請在電腦上用 jiedai check --content 檢查");
}

// The whole check builds every scene on hosts of its own, which leave the game without its host
// and fill its tables with the set's; the check inside the game does neither.
class SetCheckBesideAStage : public test::GameTest {};

TEST_F(SetCheckBesideAStage, TheGamesHostTablesAndRunStayAsTheyWere) {
    load("S2_Stage1_1");
    frames(2);
    const std::string total = control("static V Stage1_Level1_QustionTotal");
    const std::string question = control("static QuestionDataControllerS1L1_01 QuestionTitleImgPath");
    host::Host* const playing = &host::Host::current();

    test::TempDir content;
    write(content.path() / "ExcelData/Stage1_Level1.csv", shipped_rows("Stage1_Level1", 3));
    EXPECT_TRUE(app::check_set_in_game(test::real_resources(), content.path()).empty());

    ASSERT_TRUE(host::Host::exists());
    EXPECT_EQ(&host::Host::current(), playing);
    EXPECT_EQ(host().scene_name(), "S2_Stage1_1");
    EXPECT_EQ(control("static V Stage1_Level1_QustionTotal"), total);
    EXPECT_EQ(control("static QuestionDataControllerS1L1_01 QuestionTitleImgPath"), question);
    frames(2);
    EXPECT_EQ(failure_text(), "");
}

}  // namespace
