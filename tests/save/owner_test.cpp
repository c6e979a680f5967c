// The one owner of the save, played through the game: a game refused the folder writes nothing
// at all, the history never writes where the save refused, the reset says what the file did,
// a read-only folder is read and never written, a blank exam question is no answer, and what one
// press changes reaches the file whole.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "exam/mock_exam.h"
#include "flow/counters.h"
#include "host/clock.h"
#include "host/host.h"
#include "host/player_notice.h"
#include "host/resources.h"
#include "host/save.h"
#include "host/settings.h"
#include "learn/learning.h"
#include "quiz/classification_quiz.h"
#include "support/game_fixture.h"
#include "support/process.h"
#include "support/write_hook.h"

namespace {

namespace fs = std::filesystem;

// A missing file gives an empty string, just like an empty one, so tests that care whether a file
// exists ask fs::exists as well.
std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The file and its log, byte for byte.
std::string save_bytes(const fs::path& dir) {
    // The log counts too: a commit can land there first and leave settings.db unchanged.
    return bytes_of(dir / "settings.db") + "\n--log--\n" + bytes_of(dir / "settings.db-wal");
}

// What another program reads in the file now: the score and the number of answers.
std::pair<int, int> stored_score_and_answers(const fs::path& dir) {
    sqlite3* db = nullptr;
    // -1 and -1 mean that nothing could be read, which differs from a readable save with no score,
    // where the query gives 0.
    std::pair<int, int> out{-1, -1};
    // Opened read-only, so the check can neither create a missing file nor change the save. Being
    // a separate connection, it sees only what has been committed.
    if (sqlite3_open_v2((dir / "settings.db").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // max() returns a row even when there is no score, and coalesce turns its NULL into 0.
        // Reading both numbers in one statement takes them from the same moment.
        sqlite3_prepare_v2(db, "SELECT (SELECT coalesce(max(value), 0) FROM settings WHERE key = 'score'),"
                               " (SELECT count(*) FROM answers)", -1, &s, nullptr);
        if (s && sqlite3_step(s) == SQLITE_ROW) out = {sqlite3_column_int(s, 0), sqlite3_column_int(s, 1)};
        sqlite3_finalize(s);
    }
    // Runs even after a failed open, because SQLite may hand out a handle that still needs
    // closing.
    sqlite3_close(db);
    return out;
}

// A second game on the same folder, as a player starts one beside the first: it plays a stage,
// opens a paper, answers, and presses 重設進度 three times.
std::string play_a_second_game(const fs::path& data_dir, const std::vector<std::string>& wrapper = {}) {
    // The wrapper comes first, so that the game runs as the command the wrapper starts, for
    // instance under another user.
    std::vector<std::string> argv = wrapper;
    for (const std::string& a : {std::string(JIEDAI_BINARY), std::string("--control"), std::string("--headless"),
                                 std::string("--seed"), std::string("5"), std::string("--data-dir"), data_dir.string()})
        argv.push_back(a);
    test::Process game(argv);
    EXPECT_TRUE(game.started());
    std::string answers;
    // The first line asks for a value before anything is played, so the returned text starts with
    // what the game loaded; callers check this with starts_with. The log comes last, so it covers
    // all that was done.
    for (const char* line : {"static V x", "load S2_Stage1_1", "frame 2", "key 1", "key 2", "key 3", "key 4", "key 5", "key 1", "frame 2",
                             "load S2_MockExam", "frame 2", "key 2", "load S0_Settings", "frame 2",
                             "click Canvas/Settings/Reset", "click Canvas/Settings/Reset", "click Canvas/Settings/Reset",
                             "frame 2", "field Canvas/Settings/Notice TextLabel text", "history 20", "static V x", "log"})
        answers += game.ask(line) + "\n";
    // Asked separately, so its reply is not part of the returned text.
    EXPECT_EQ(game.ask("quit"), R"({"ok":true})");
    return answers;
}

// Helpers for playing in this process while the tests look at the file from outside. They press
// the scene's real buttons, so each write takes the path a player's press would.
class SaveOwnerTest : public test::GameTest {
protected:
    // Needs the whole text of a notice; a part of it does not match.
    bool shown(const std::string& notice) {
        const auto& posted = host().notices().posted();
        return std::find(posted.begin(), posted.end(), notice) != posted.end();
    }
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    // Looks up the category of the card now on show, so repeated calls stay right as the card
    // changes.
    void answer_a_card_right() {
        click("Canvas/Question/AnswerBar/AnswerButton/" + std::string(kButtonOf(QuestionDataControllerS1L1_01::AssetAccounts)));
    }
    // A category other than the first four gives the Expense button.
    static const char* kButtonOf(const std::string& category) {
        if (category == "資產") return "Asset";
        if (category == "負債") return "Liability";
        if (category == "權益") return "Equity";
        if (category == "收入") return "Revenue";
        return "Expense";
    }
    // Leaves the settings page loaded, so the caller can read its notice afterwards.
    void reset_from_the_settings_page() {
        load("S0_Settings");
        frames(1);
        for (int n = 0; n < 3; ++n) click("Canvas/Settings/Reset");
    }
};

TEST_F(SaveOwnerTest, AGameRefusedTheFolderWritesNothingAtAll) {
    load("S2_Stage1_1");
    frames(1);
    for (int n = 0; n < 3; ++n) answer_a_card_right();
    frames(1);
    // Makes sure there is something on disk before the second game starts; otherwise unchanged
    // bytes would prove little.
    ASSERT_EQ(stored_score_and_answers(data_dir()), (std::pair<int, int>{3, 3}));
    const std::string before = save_bytes(data_dir());

    // Runs while this test's game still has the save open, which is why the second one is refused.
    const std::string second = play_a_second_game(data_dir());
    EXPECT_NE(second.find("另一個遊戲視窗正在使用這個存檔，這次的進度不會儲存"), std::string::npos) << second;
    EXPECT_NE(second.find(R"("stage":"S2_Stage1_1")"), std::string::npos) << "it played, in memory: " << second;
    EXPECT_NE(second.find("這次不能寫入存檔，進度沒有清除。"), std::string::npos) << "its reset says so: " << second;
    // Comparing bytes also catches a write that leaves the score and the answers the same.
    EXPECT_EQ(save_bytes(data_dir()), before) << "not a setting, not a row, not the schema";

    answer_a_card_right();
    EXPECT_EQ(stored_score_and_answers(data_dir()), (std::pair<int, int>{4, 4})) << "the first game goes on saving";
}

// A folder named settings.lock is a lock nobody can prove to hold: neither game writes.
TEST_F(SaveOwnerTest, ALockThatCannotBeOpenedLetsNeitherGameWrite) {
    // A stored score to recognize later: both games must show it although neither may write.
    host::set_setting("score", 2);
    restart();
    const std::string before = save_bytes(data_dir());
    fs::remove(data_dir() / "settings.lock");
    // A folder cannot be opened for writing as a file, so taking the lock fails for every process.
    // The restart makes this game try again and fail as well.
    fs::create_directory(data_dir() / "settings.lock");
    restart();
    EXPECT_TRUE(shown("存檔資料夾裡的 settings.lock 無法使用，這次的進度不會儲存"));
    EXPECT_FALSE(host().settings().durable());
    EXPECT_EQ(V::x, 2) << "the coins are shown";
    load("S2_Stage1_1");
    frames(1);
    // Four right answers on top of the stored 2 give 6 in memory. The second game then still
    // starts from 2, which shows that none of them reached the file.
    for (int n = 0; n < 4; ++n) answer_a_card_right();
    frames(1);
    EXPECT_EQ(V::x, 6);
    const std::string second = play_a_second_game(data_dir());
    EXPECT_NE(second.find("settings.lock 無法使用"), std::string::npos) << second;
    EXPECT_TRUE(second.starts_with(R"({"ok":true,"value":2})")) << second;
    EXPECT_EQ(save_bytes(data_dir()), before);
}

TEST_F(SaveOwnerTest, TheHistoryWritesNothingIntoASaveThatCannotBeRead) {
    restart();
    // The log files go as well, so that nothing of the old save is left beside the replacement.
    for (const char* f : {"settings.db", "settings.db-wal", "settings.db-shm"}) fs::remove(data_dir() / f);
    // Bytes without SQLite's header, so the file cannot be read as a database.
    std::ofstream(data_dir() / "settings.db", std::ios::binary) << std::string(8192, 'x');
    restart();
    load("S2_Stage1_1");
    frames(1);
    for (int n = 0; n < 5; ++n) answer_a_card_right();
    frames(2);
    EXPECT_EQ(learn::history().recent(10).size(), 5u) << "kept for the run";
    EXPECT_EQ(bytes_of(data_dir() / "settings.db"), std::string(8192, 'x'));
    EXPECT_FALSE(fs::exists(data_dir() / "settings.db-wal"));
    // The whole list is compared, so five unsaved answers must not add a second notice.
    EXPECT_EQ(host().notices().posted(), std::vector<std::string>{"無法讀取存檔，這次的進度不會儲存"})
        << "told once, on screen";
}

// Each write inside one right answer fails in turn, as a disk that fills up there would: the
// coin and the answer's row reach the file together or not at all.
TEST_F(SaveOwnerTest, ACoinAndItsAnswerReachTheFileTogether) {
    // Installed before the restart, so that the game opens its save with the hook already in
    // place.
    test::WriteHook::install();
    restart();
    load("S2_Stage1_1");
    frames(1);
    // A trial answer that gives the number of writes to fail. The loop below relies on later
    // answers taking the same steps.
    test::WriteHook::arm(test::WriteHook::Count, 0);
    answer_a_card_right();
    const long writes = test::WriteHook::writes();
    test::WriteHook::disarm();
    ASSERT_EQ(stored_score_and_answers(data_dir()), (std::pair<int, int>{1, 1}));
    // With a single write the coin and the row could not be torn apart, and the loop would prove
    // nothing.
    ASSERT_GT(writes, 1);
    std::printf("[ figures  ] one right answer: %ld writes, each failed in turn\n", writes);
    for (long at = 1; at <= writes; ++at) {
        restart();
        load("S2_Stage1_1");
        frames(1);
        // Read anew each round, because the save keeps growing: after the trial answer it is 1 and
        // 1.
        const auto before = stored_score_and_answers(data_dir());
        test::WriteHook::arm(test::WriteHook::Fail, at);
        answer_a_card_right();
        test::WriteHook::disarm();
        const auto after = stored_score_and_answers(data_dir());
        // From 1 and 1 the only other state allowed is 2 and 2. Finding 2 and 1 would be a coin
        // without its answer, 1 and 2 an answer without its coin.
        const std::pair<int, int> both{before.first + 1, before.second + 1};
        EXPECT_TRUE(after == before || after == both)
            << "failed at write " << at << " of " << writes << ": score " << after.first << ", answers " << after.second;
        // The notice is required only when nothing arrived, since a write failing after the commit
        // can leave both stored.
        if (after == before) {
            EXPECT_TRUE(shown("無法儲存進度")) << "failed at write " << at;
        }
        frames(61);  // written whole when the disk takes it again
        // Exactly one more of each, even where the answer had already arrived: trying again must
        // not store it twice.
        EXPECT_EQ(stored_score_and_answers(data_dir()), both);
    }
}

TEST_F(SaveOwnerTest, TheResetOnAFullDiskSaysNothingWasClearedAndClearsNothing) {
    test::WriteHook::install();
    restart();
    load("S2_Stage1_1");
    frames(1);
    for (int n = 0; n < 2; ++n) answer_a_card_right();
    host::set_setting("exam.best", 5000);
    // Armed after the answers and the best score are stored, so the failure falls on what the
    // settings page does.
    test::WriteHook::arm(test::WriteHook::Fail, 1);
    reset_from_the_settings_page();
    test::WriteHook::disarm();
    EXPECT_EQ(text("Canvas/Settings/Notice"), "存檔寫不進去（磁碟可能滿了），進度沒有清除，都還在。");
    // These check the running game's memory; the same checks after the restart see what the file
    // holds.
    EXPECT_EQ(V::x, 2);
    EXPECT_EQ(learn::history().recent(10).size(), 2u);
    restart();
    EXPECT_EQ(V::x, 2) << "nothing was cleared in the file either";
    EXPECT_EQ(learn::history().recent(10).size(), 2u);
    EXPECT_EQ(setting("exam.best"), 5000);
}

TEST_F(SaveOwnerTest, TheResetClearsEverythingTheSaveHoldsOfThePlayerAndKeepsTheSettings) {
    load("S2_Stage1_1");
    frames(1);
    for (int n = 0; n < 2; ++n) answer_a_card_right();
    load("S2_MockExam");
    frames(1);
    // Hands in the paper, so that there are exam results for the reset to clear.
    click("Canvas/HandIn");
    frames(1);
    click("Canvas/Confirm/Panel/Confirm");
    frames(1);
    load("S2_MockExam");  // and a new paper in progress
    frames(2);
    // A setting and not progress, so it must survive the reset.
    host::set_setting("music_volume", 30);
    reset_from_the_settings_page();
    EXPECT_EQ(text("Canvas/Settings/Notice"), "進度已清除。");
    // Everything below is read back from the file, so a reset that cleared only memory would fail.
    restart();
    EXPECT_EQ(V::x, 0);
    EXPECT_TRUE(learn::history().recent(100).empty());
    EXPECT_TRUE(learn::history().progress().empty());
    EXPECT_EQ(setting("music_volume"), 30);
    load("S1_Stage1");
    frames(1);
    // The button offers a fresh start, so the paper in progress is gone, and the line below it
    // gives only the exam's rules, with no earlier score.
    EXPECT_EQ(text("Canvas/ModesPanel/Exam/Text"), "開始作答");
    EXPECT_EQ(text("Canvas/ModesPanel/ExamScores"), "80 題・100 分鐘・60 分及格");
}

TEST_F(SaveOwnerTest, ABlankExamQuestionIsNoAnswerNoMissAndNothingToReview) {
    load("S2_MockExam");
    frames(1);
    const auto bank = exam::read_bank(host().resources().read("ExcelData/QuestionBank", ".csv"), "bank");
    MockExam& paper = component<MockExam>("Canvas/Exam");
    // The bank counts answers from 1 and the choice buttons count from 0: answer 3 is Choice2. The
    // number is taken from the paper, since that decides which question is on show.
    const int right = exam::find_question(bank, paper.Numbers[0])->answer - 1;
    click("Canvas/Question/Choices/Choice" + std::to_string(right));
    click("Canvas/List/Cells/Q2");
    const int second_right = exam::find_question(bank, paper.Numbers[1])->answer - 1;
    // Any choice but the right one will do: Choice1 if the right one is 0, otherwise Choice0.
    click("Canvas/Question/Choices/Choice" + std::to_string(second_right == 0 ? 1 : 0));
    click("Canvas/HandIn");
    frames(1);
    click("Canvas/Confirm/Panel/Confirm");
    frames(1);
    // The history is read back after a restart, so the checks are about what was stored.
    restart();
    const auto days = learn::history().by_day(7);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].second.answers, 2) << "78 blanks are no answers";
    EXPECT_EQ(days[0].second.right, 1);
    EXPECT_EQ(learn::history().review_items().size(), 1u) << "only the wrong answer is on the mistake list";
    EXPECT_EQ(learn::history().due_items(host::wall_seconds()).size(), 1u) << "and only it is due today: blanks are never scheduled";
    // One right out of two given answers makes 50; counting the 78 blanks would bring it down to
    // about 1.
    EXPECT_EQ(learn::history().progress().at("S2_MockExam").best_accuracy, 50);
    // Eighty records cover the whole paper. The blanks are kept as rows with an outcome of their
    // own, though the figures above leave them out.
    const auto kept = learn::history().recent(80);
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const auto& a) { return a.outcome == learn::Outcome::Unanswered; }),
              78);
    load("S5_Records");
    frames(1);
    EXPECT_NE(text("Canvas/Summary").find("共作答 2 題，答對 1 題；錯題 1 題"), std::string::npos) << text("Canvas/Summary");
}

// A folder the player may not write (a school's shared read-only profile): the coins are read
// and shown, the player is told progress will not be saved, and nothing is written there.
TEST(SaveReadOnlyFolderTest, AGoodSaveInAReadOnlyFolderIsReadAndNeverWritten) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    {
        // Closed at the end of its block, before the modes change, so that its last writes are
        // done and it no longer holds the folder.
        host::Save save(data.string(), nullptr);
        save.set_int("score", 7);
    }
    // The files become read-only and the folder refuses new ones, so no log can be created beside
    // the save. The parent gets 0755 so that another user can pass through it. The folder is made
    // writable again at the end, because otherwise its owner could not delete the files in it.
    for (const auto& entry : fs::directory_iterator(data)) ::chmod(entry.path().c_str(), 0444);
    ::chmod(data.c_str(), 0555);
    ::chmod(dir.path().c_str(), 0755);
    // Taken after the modes are set and before the game starts, so any difference is the game's
    // doing.
    const std::string before = save_bytes(data);
    // Root writes anywhere: the game runs as a user the folder's modes apply to.
    const std::vector<std::string> as_a_user =
        geteuid() == 0 ? std::vector<std::string>{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}
                       : std::vector<std::string>{};
    const std::string answers = play_a_second_game(data, as_a_user);
    EXPECT_NE(answers.find("存檔資料夾不能寫入：看得到原來的進度，但這次的進度不會儲存"), std::string::npos) << answers;
    // The player must be told that the folder is read-only, not that the save is unreadable, since
    // the old progress is shown.
    EXPECT_EQ(answers.find("無法讀取存檔"), std::string::npos) << answers;
    EXPECT_TRUE(answers.starts_with(R"({"ok":true,"value":7})")) << "the coins are shown: " << answers;
    EXPECT_EQ(save_bytes(data), before);
    // Checked separately, because an empty log file would look the same as none in the byte
    // comparison.
    EXPECT_FALSE(fs::exists(data / "settings.db-wal"));
    ::chmod(data.c_str(), 0755);
}

}  // namespace
