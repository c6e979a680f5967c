// `jiedai check --content DIR`: the teacher's files over the shipped ones, problems named by their
// own path, and every entry the game would not read told, without a byte written outside the
// checker's own temporary folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>

#include "app/content_check.h"
#include "support/game_fixture.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, which the comparison with the master copy relies on.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Points the checker's temporary folder at a folder of the test's, to see that it is removed.
class ContentCheck : public ::testing::Test {
protected:
    // TMPDIR belongs to the whole process, so the old value is kept for the destructor to put
    // back. ExcelData is made here because the tests write straight into it.
    ContentCheck() {
        if (const char* old = std::getenv("TMPDIR")) old_tmpdir_ = old;
        setenv("TMPDIR", scratch_.path().c_str(), 1);
        fs::create_directories(content() / "ExcelData");
    }
    ~ContentCheck() override {
        // An empty saved value stands for a variable that was not set. This runs before the
        // members are destroyed, so TMPDIR no longer names the scratch folder when that folder
        // goes.
        if (old_tmpdir_.empty()) unsetenv("TMPDIR");
        else setenv("TMPDIR", old_tmpdir_.c_str(), 1);
    }
    fs::path content() const { return folder_.path() / "content"; }
    fs::path outside() const { return folder_.path(); }
    // Runs the checker on the real resources with the test's folder on top; returns the number of
    // problems and leaves the report in text, which the assertions print on failure.
    int check(std::string* text) {
        std::ostringstream out;
        const int problems = app::check_with_content(test::real_resources(), content(), out);
        *text = out.str();
        return problems;
    }
    // Holds only if whatever the checker put under TMPDIR is gone again.
    bool scratch_is_empty() const { return fs::is_empty(scratch_.path()); }

private:
    test::TempDir folder_, scratch_;
    std::string old_tmpdir_;
};

TEST_F(ContentCheck, ATeachersFileIsCheckedInPlaceOfTheShippedOneAndNamedByItsOwnPath) {
    const auto cards = content() / "ExcelData/Stage1_Level1.csv";
    std::ofstream(cards) << "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n"
                            "1,資產,現金,TRUE,FALSE\n"
                            "2,收入,服務收入,FALSE,TRUE\n";
    std::string out;
    EXPECT_EQ(check(&out), 1) << out;
    // The message must carry the path in the teacher's folder, not that of a working copy in the
    // temporary folder.
    EXPECT_NE(out.find(cards.string() + " 第 3 列：「服務收入」已改名為「勞務收入」"), std::string::npos) << out;
    EXPECT_TRUE(scratch_is_empty());

    // A content folder that does not exist counts as one problem instead of passing as an empty
    // one.
    std::ostringstream none;
    EXPECT_EQ(app::check_with_content(test::real_resources(), content() / "missing", none), 1);
    EXPECT_NE(none.str().find("找不到這個教材資料夾"), std::string::npos);
}

// A table that is a link to a master copy elsewhere is refused as the game refuses it, and the
// master copy keeps every byte.
TEST_F(ContentCheck, ALinkToAMasterCopyIsRefusedAndTheMasterIsUntouched) {
    const fs::path master = outside() / "master.csv";
    // The master holds the shipped table's own bytes, so the link is the only thing left to
    // complain about.
    const std::string shipped = read_file(test::real_resources() / "ExcelData/Stage1_Level1.csv");
    std::ofstream(master) << shipped;
    fs::create_symlink(master, content() / "ExcelData/Stage1_Level1.csv");
    std::string out;
    EXPECT_EQ(check(&out), 1) << out;
    EXPECT_NE(out.find("ExcelData/Stage1_Level1.csv：是指向教材資料夾以外的連結"), std::string::npos) << out;
    // The path must still be a plain file with the same bytes; a checker that wrote through the
    // link, or put a link in its place, would fail one of these two.
    EXPECT_FALSE(fs::is_symlink(master));
    EXPECT_EQ(read_file(master), shipped);
    EXPECT_TRUE(scratch_is_empty());
}

// Each odd entry gets its one notice; the check ends, and its temporary folder goes.
TEST_F(ContentCheck, EveryEntryTheGameWouldNotReadIsTold) {
    // make builds the odd entry in a fresh content folder. entry is relative to that folder, and
    // an empty one means the folder itself; message is the text expected right after the path and
    // its colon.
    struct Case {
        const char* name;
        std::function<void(const fs::path& content, const fs::path& outside)> make;
        const char* entry;
        const char* message;
    };
    // Coming to an end is part of the test: opening a pipe with no writer blocks, and /dev/zero
    // never runs out, so a checker that simply read these entries would hang. The ASSERT inside
    // the pipe case leaves only its lambda, not the test.
    const std::vector<Case> cases = {
        {"link loop", [](auto& c, auto&) { fs::create_symlink(c / "ExcelData/Project_001.csv", c / "ExcelData/Project_001.csv"); },
         "ExcelData/Project_001.csv", "是指不到任何檔案的連結"},
        {"link to a missing file", [](auto& c, auto& o) { fs::create_symlink(o / "gone/x.csv", c / "ExcelData/Project_001.csv"); },
         "ExcelData/Project_001.csv", "是指不到任何檔案的連結"},
        {"folder named like a table", [](auto& c, auto&) { fs::create_directories(c / "ExcelData/QuestionBank.csv/inner"); },
         "ExcelData/QuestionBank.csv", "是資料夾，但遊戲在這裡讀的是同名的檔案"},
        {"pipe", [](auto& c, auto&) { ASSERT_EQ(mkfifo((c / "ExcelData/QuestionBank.csv").c_str(), 0600), 0); },
         "ExcelData/QuestionBank.csv", "不是一般檔案（而是管線、通訊端或裝置）"},
        {"link to /dev/zero", [](auto& c, auto&) { fs::create_symlink("/dev/zero", c / "ExcelData/QuestionBank.csv"); },
         "ExcelData/QuestionBank.csv", "不是一般檔案（而是管線、通訊端或裝置）"},
        {"folder link leading out", [](auto& c, auto& o) {
             // The empty folder has to go first, since a link cannot be created under a name that
             // is taken.
             fs::remove(c / "ExcelData");
             fs::create_directories(o / "tables");
             std::ofstream(o / "tables/QuestionBank.csv") << "no\n";
             fs::create_symlink(o / "tables", c / "ExcelData");
         }, "ExcelData", "是指向教材資料夾以外的連結"},
        {"table beside ExcelData/", [](auto& c, auto&) { std::ofstream(c / "QuestionBank.csv") << "no\n"; },
         "QuestionBank.csv", "不在遊戲讀取的位置；請移到 ExcelData/QuestionBank.csv"},
        {"unknown table name", [](auto& c, auto&) { std::ofstream(c / "ExcelData/Questions.csv") << "no\n"; },
         "ExcelData/Questions.csv", "的檔名遊戲不認得"},
        {"unknown folder", [](auto& c, auto&) { fs::create_directories(c / "Tables"); },
         "Tables", "是遊戲不會讀取的資料夾"},
        {"spreadsheet", [](auto& c, auto&) { std::ofstream(c / "ExcelData/QuestionBank.xlsx") << "PK"; },
         "ExcelData/QuestionBank.xlsx", "是試算表檔案"},
        {"nothing but notes", [](auto& c, auto&) { std::ofstream(c / "README.md") << "我的題目\n"; },
         "", "裡沒有遊戲會讀取的檔案"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty ExcelData. remove_all deletes a link itself and not what
        // it points to, so targets outside the folder survive this.
        fs::remove_all(content());
        fs::create_directories(content() / "ExcelData");
        c.make(content(), outside());
        std::string out;
        EXPECT_EQ(check(&out), 1) << out;
        const fs::path entry = *c.entry ? content() / c.entry : content();
        // Path, colon and message are matched as one string, so the right message against the
        // wrong entry does not pass.
        EXPECT_NE(out.find(entry.string() + "：" + c.message), std::string::npos) << out;
        EXPECT_TRUE(scratch_is_empty());
        // Clears what the outward folder link pointed to; for the other cases there is nothing
        // here and remove_all does nothing.
        fs::remove_all(outside() / "tables");
    }
}

// A link within the folder is read as the game reads it: the file it reaches.
TEST_F(ContentCheck, ALinkWithinTheFolderIsReadThroughAndNotesAreLeftAlone) {
    const auto level2 = content() / "ExcelData/Stage1_Level2.csv";
    std::ofstream(level2) << "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n"
                             "1,資產,現金,TRUE,FALSE\n"
                             "2,收入,服務收入,FALSE,TRUE\n";
    // A relative target is resolved from the link's own folder, so this one stays inside
    // ExcelData.
    fs::create_symlink("Stage1_Level2.csv", content() / "ExcelData/Stage1_Level1.csv");
    std::ofstream(content() / "README.md") << "說明\n";
    std::string out;
    EXPECT_EQ(check(&out), 3) << out;  // the old name in each table, and a level-1 card in level 2
    // The problem is told under the link's name, although the row itself lives in the level 2
    // file.
    EXPECT_NE(out.find((content() / "ExcelData/Stage1_Level1.csv").string() + " 第 3 列：「服務收入」已改名為「勞務收入」"), std::string::npos) << out;
    // Neither the inner link nor the README earns a notice, so the three problems above come from
    // the tables' rows.
    EXPECT_EQ(app::content_notices(test::real_resources(), content()).size(), 0u);
}

// The binary: an odd folder is a problem with status 1, not an abort or 「全部通過」.
TEST_F(ContentCheck, TheCommandEndsWithItsCountForAnOddFolder) {
    // Two separate problems, a table outside ExcelData and a link to itself, so that the printed
    // total of 2 can be told apart from the exit status of 1.
    std::ofstream(content() / "QuestionBank.csv") << "no\n";
    fs::create_symlink(content() / "ExcelData/Project_001.csv", content() / "ExcelData/Project_001.csv");
    // The quotes keep paths with spaces whole, and 2>&1 brings error output into the same pipe.
    // The child inherits the fixture's TMPDIR, so the scratch check at the end covers the real
    // binary too.
    const std::string command = std::string(JIEDAI_BINARY) + " check --resources '" + test::real_resources().string() +
                                "' --content '" + content().string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // Reading went on to the end of output first, so the child cannot be stuck on a full pipe
    // while pclose waits for it.
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    // popen goes through a shell, which can turn a crash into an ordinary exit status, such as 134
    // for an abort (128 + 6). Asking for exactly 1 rules that out as well.
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("共 2 個問題"), std::string::npos) << out;
    EXPECT_EQ(out.find("全部通過"), std::string::npos) << out;
    EXPECT_TRUE(scratch_is_empty());
}

}  // namespace

namespace {

// The game itself tells the teacher once, on screen, that part of the folder is not read.
TEST(ContentNotices, TheGameTellsOnceWhatItWillNotRead) {
    test::TempDir data, content;
    fs::create_directories(content.path() / "ExcelData");
    // A pipe under the name of a real table: the game has to name it and still reach its first
    // frame without blocking on it.
    ASSERT_EQ(mkfifo((content.path() / "ExcelData/QuestionBank.csv").c_str(), 0600), 0);
    test::Process game({JIEDAI_BINARY, "--control", "--headless", "--seed", "1", "--data-dir", data.path().string(),
                        "--resources", test::real_resources().string(), "--content", content.path().string(),
                        "--scene", "S0_Menu222"});
    // One frame is run before the log is fetched, so lines written during that frame are included.
    game.ask("frame");
    const std::string lines = game.ask("log");
    EXPECT_NE(lines.find("內容資料夾裡有 1 個項目遊戲不會讀取（ExcelData/QuestionBank.csv）"), std::string::npos) << lines;
    // A clean answer to quit shows that the game was still serving commands after the notice.
    EXPECT_EQ(game.ask("quit"), R"({"ok":true})");
}

}  // namespace
