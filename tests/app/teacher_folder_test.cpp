// A teacher's content folder from end to end: the check's Chinese words for each planted fault,
// a small set that passes and plays, a broken entry table refused on screen, and new-content.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/content_check.h"
#include "app/new_content.h"
#include "exam/mock_exam.h"
#include "host/host.h"
#include "host/player_notice.h"
#include "host/ui.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Four questions of one topic, no plan of their own; the key is never the one longest choice.
const char* const kFourQuestions =
    "no,topic,question,choice_a,choice_b,choice_c,choice_d,answer,explanation\n"
    "1,班上的題目,下列何者屬於資產？,應收帳款,應付帳款,勞務收入,租金支出,A,應收帳款是收款的權利，屬資產。\n"
    "2,班上的題目,現金增加記在哪一方？,借方,貸方,借貸都可,不必記錄,A,資產增加記借方。\n"
    "3,班上的題目,應付帳款增加記在哪一方？,借方,貸方,借貸都可,不必記錄,B,負債增加記貸方。\n"
    "4,班上的題目,以現金支付本月租金，分錄為何？,借 租金支出／貸 現金,借 現金／貸 租金支出,"
    "借 預付租金／貸 現金,借 租金支出／貸 應付費用,A,費用增加記借方，資產減少記貸方。\n";

// Header of an entry table with one debit and one credit line to a row. The status letter gives
// the side: J marks the debit line and D the credit line, so 進貨 $40,000 J against 應付帳款 $4,000 D is
// told as 借方合計 40,000 and 貸方合計 4,000.
const char* const kTwoLineHeader = "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02,topic,compose\n";

// 賒購商品 $40,000 against 應付帳款 $4,000: the entry a teacher's typing error makes.
const std::string kUnbalanced = std::string(kTwoLineHeader) +
                                "1,以現金購買文具用品 $500。,文具用品,$500,J,現金,$500,D,費用,TRUE\n"
                                "2,\"賒購商品 $40,000。\",進貨,\"$40,000\",J,應付帳款,\"$4,000\",D,進貨,TRUE\n";

// Repeats a whole string rather than a char, because one Chinese character takes several bytes in
// UTF-8. With n at zero or below the result is empty.
std::string repeated(const std::string& unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += unit;
    return out;
}

// The folder is made first because ofstream creates no directories. An existing file is replaced,
// and binary mode keeps the newlines as written on every platform.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Runs the whole check over the shipped resources and the given folder, and returns everything it
// printed. The problem count goes through problems, which must not be null; summary may be left
// out.
std::string checked(const fs::path& content, int* problems, std::string* summary = nullptr) {
    std::ostringstream out;
    *problems = app::check_with_content(test::real_resources(), content, out, summary);
    return out.str();
}

TEST(TeacherFolderCheck, EachPlantedFaultIsToldInChineseByFileAndRowInThatOrder) {
    test::TempDir content;
    const fs::path excel = content.path() / "ExcelData";
    // Rows are counted with the header as row 1, so entry 2, the unbalanced one, is told as 第 3 列.
    // Entry 3 balances at $800 on both sides and is faulty only in using the old name 業主提取.
    write(excel / "Project_001.csv", std::string(kTwoLineHeader) +
                                         "1,以現金購買文具用品 $500。,文具用品,$500,J,現金,$500,D,費用,TRUE\n"
                                         "2,\"賒購商品 $40,000。\",進貨,\"$40,000\",J,應付帳款,\"$4,000\",D,進貨,TRUE\n"
                                         "3,業主提取現金 $800。,業主提取,$800,J,現金,$800,D,業主,TRUE\n");
    // Question 1 is too long for the board at 160 characters. Question 2 is short enough but
    // writes 薪資費用 where the official name is 薪資支出.
    write(excel / "QuestionBank.csv",
          "no,topic,question,choice_a,choice_b,choice_c,choice_d,answer,explanation\n"
          "1,班," + repeated("長", 160) + ",借方,貸方,借貸都可,不必記錄,A,太長。\n"
              "2,班,薪資費用增加記在哪一方？,借方,貸方,借貸都可,不必記錄,A,費用增加記借方。\n");
    // The first card is right. The second gives 業主往來 a single side, though that account can stand
    // on either.
    write(excel / "Stage1_Level1.csv", "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n"
                                       "1,資產,現金,TRUE,FALSE\n2,權益,業主往來,TRUE,FALSE\n");
    int problems = 0;
    const std::string out = checked(content.path(), &problems);
    const std::string bank = (excel / "QuestionBank.csv").string(), entries = (excel / "Project_001.csv").string(),
                      cards = (excel / "Stage1_Level1.csv").string();
    const std::vector<std::string> expected = {
        entries + " 第 3 列：借方合計 40,000 與貸方合計 4,000 不相等；請更正金額或借貸方向，讓分錄平衡",
        entries + " 第 4 列：item_01：「業主提取」已改名為「業主往來」；請改寫成「業主往來」",
        bank + " 第 2 列：第 1 題的題目有 160 字，縮到最小字仍放不進題板",
        bank + " 第 3 列：題目寫了「薪資費用」；正式名稱是「薪資支出」，請改寫",
        cards + " 第 3 列：「業主往來」借貸兩用",
    };
    // Each search starts from the top of the output, and the found position may not lie before the
    // previous one. A missing line and a line out of order therefore fail with different messages.
    std::size_t at = 0;
    for (const std::string& line : expected) {
        const std::size_t found = out.find(line);
        ASSERT_NE(found, std::string::npos) << line << "\n" << out;
        EXPECT_GE(found, at) << "sorted by file and row: " << line << "\n" << out;
        at = found;
    }
    // The loop only proves that the expected lines are there. The count catches an extra problem
    // that none of them names.
    EXPECT_EQ(problems, static_cast<int>(expected.size())) << out;
    EXPECT_EQ(out.find("the "), std::string::npos) << "no English reaches the teacher:\n" << out;
}

TEST(TeacherFolderCheck, AFourQuestionFolderWithoutAMockPlanPassesAndSaysWhatItHolds) {
    test::TempDir content;
    write(content.path() / "ExcelData/QuestionBank.csv", kFourQuestions);
    int problems = 0;
    std::string summary;
    const std::string out = checked(content.path(), &problems, &summary);
    EXPECT_EQ(problems, 0) << out;
    // Only the first line of the summary is compared. The folder holds four questions and no entry
    // table, so the 227 entries come from the shipped tables, and this number has to follow when
    // those change.
    EXPECT_EQ(summary.substr(0, summary.find('\n')), "全部通過：4 題、227 筆分錄");
}

class TeacherFolderPlay : public test::GameTest {
protected:
    // Looks for a part of the text among the notices of the scene, where told below searches the
    // posted ones. The two lists are separate, so a test has to ask the one its message goes to.
    bool told_on_scene(const std::string& part) {
        const auto& all = host().notices().scene_notices();
        return std::any_of(all.begin(), all.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
    bool told(const std::string& part) {
        const auto& all = host().notices().posted();
        return std::any_of(all.begin(), all.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
    // A member, so that the folder is still there while the game started by the test reads from
    // it. Each test gets a new fixture and with it an empty folder.
    test::TempDir content_;
};

TEST_F(TeacherFolderPlay, AFourQuestionFolderPlaysItsMockExamFromItsOwnQuestionsAndSaysSo) {
    write(content_.path() / "ExcelData/QuestionBank.csv", kFourQuestions);
    restart_with_content(content_.path());
    load("S2_MockExam");
    frames(2);
    // Four numbers means the paper was drawn from the folder's four questions alone.
    EXPECT_EQ(component<MockExam>("Canvas/Exam").Numbers.size(), 4u);
    EXPECT_TRUE(told("這次從教材的 4 題中出題")) << failure_text();
}

TEST_F(TeacherFolderPlay, ABrokenTeacherEntryTableIsRefusedOnScreenWithFileRowFaultAndTheWayOut) {
    write(content_.path() / "ExcelData/Project_001.csv", kUnbalanced);
    restart_with_content(content_.path());
    // Both scenes are tried because each has to refuse the same Project_001 table by itself.
    for (const char* scene : {"S2_Stage3_1", "S2_Stage3_3"}) {
        load(scene);
        frames(2);
        EXPECT_TRUE(told_on_scene("ExcelData/Project_001.csv 第 3 列：借方合計 40,000 與貸方合計 4,000 不相等")) << scene;
        // The notice names the scene's own way out by its label.
        EXPECT_TRUE(told_on_scene("請按「" + component<host::TextLabel>("Canvas/Back/Text").text + "」離開")) << scene;
    }
}

TEST(NewContent, WritesEveryTableHeaderWithAnExampleRowAndAChineseReadmeAndKeepsAFullFolder) {
    test::TempDir where;
    // The folder does not exist yet and has a Chinese name, so the command must create it and cope
    // with a path outside ASCII.
    const fs::path folder = where.path() / "教材";
    std::ostringstream out;
    ASSERT_EQ(app::write_new_content(test::real_resources(), folder, out), 0) << out.str();
    for (const char* table : {"QuestionBank", "Project_001", "Stage3_Level2", "Stage1_Level1", "Stage1_Level2"}) {
        std::ifstream written(folder / "ExcelData" / (std::string(table) + ".csv"));
        std::ifstream shipped(test::real_resources() / "ExcelData" / (std::string(table) + ".csv"));
        std::string header, example, shipped_header, shipped_first;
        std::getline(written, header);
        std::getline(written, example);
        std::getline(shipped, shipped_header);
        std::getline(shipped, shipped_first);
        EXPECT_EQ(header, shipped_header) << table;
        EXPECT_EQ(example, shipped_first) << table;
        std::string more;
        // The header and the example have been read, so a third read must fail; a second example
        // row would make it succeed.
        EXPECT_FALSE(std::getline(written, more)) << table << ": one example row only";
    }
    std::ifstream readme(folder / "README.txt");
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string words((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    EXPECT_NE(words.find("jiedai check --content"), std::string::npos);
    EXPECT_NE(words.find("全部通過"), std::string::npos);
    // A second run never overwrites the teacher's work.
    std::ofstream(folder / "ExcelData/QuestionBank.csv") << "mine";
    std::ostringstream again;
    // The refusal has to show in the exit value as well as in the words, and reading the file back
    // proves that nothing was written before the refusal.
    EXPECT_NE(app::write_new_content(test::real_resources(), folder, again), 0);
    EXPECT_NE(again.str().find("不覆寫"), std::string::npos) << again.str();
    std::ifstream kept(folder / "ExcelData/QuestionBank.csv");
    std::string mine;
    std::getline(kept, mine);
    EXPECT_EQ(mine, "mine");
}

}  // namespace
