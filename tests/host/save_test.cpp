// The save never lies: every failure to read or write it is logged and shown to the player
// once, the game plays on, and nothing in the file is overwritten with a wrong value.
#include <sqlite3.h>

#include <climits>
#include <fstream>

#include "flow/counters.h"
#include "host/api.h"
#include "host/host.h"
#include "host/player_notice.h"
#include "host/save.h"
#include "support/game_fixture.h"

namespace {

// A second connection to the save, as another program would open it.
class RawSave {
public:
    explicit RawSave(const std::filesystem::path& dir) {
        sqlite3_open((dir / "settings.db").string().c_str(), &db_);
        // Makes the table if it is not there yet, so the helper works on a folder with or without
        // a save.
        exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    }
    ~RawSave() { sqlite3_close(db_); }
    // A failed ASSERT returns from exec alone; the calling test runs on but is marked as failed.
    void exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    std::string stored(const std::string& key) {
        sqlite3_stmt* s = nullptr;
        // quote() gives the value as an SQL literal, so its stored type shows as well: the number
        // 5 reads 5, while a text reads 'many' with its quotes.
        sqlite3_prepare_v2(db_, ("SELECT quote(value) FROM settings WHERE key = '" + key + "'").c_str(), -1, &s, nullptr);
        std::string out = "none";
        // The text belongs to the statement and must be copied before sqlite3_finalize frees it.
        if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

class SaveTest : public test::GameTest {
protected:
    // Compares whole notices, not parts of them. The cast lets this const helper reach host().
    bool shown(const std::string& notice) const {
        for (const auto& text : const_cast<SaveTest*>(this)->host().notices().posted())
            if (text == notice) return true;
        return false;
    }
    std::size_t failures_of(host::FailureKind kind) const {
        std::size_t n = 0;
        for (const auto& f : failures()) n += f.kind == kind;
        return n;
    }
};

TEST_F(SaveTest, AWriteBlockedByAnotherProgramIsToldOnceAndSavedWhenTheLockGoes) {
    RawSave other(data_dir());
    host::set_setting("score", 5);
    // The running score and the stored one start equal, so the three points below lead to 8 in
    // memory while the file stays at 5.
    V::x = 5;
    // Takes the write lock and holds it until COMMIT, so each write the game tries in between
    // fails.
    other.exec("BEGIN EXCLUSIVE");
    for (int point = 0; point < 3; ++point) flow::add_score_point();
    EXPECT_EQ(V::x, 8);
    EXPECT_TRUE(shown("無法儲存進度"));
    // Three writes failed, but there is one notice and one failure line: repeats are not reported
    // again.
    EXPECT_EQ(host().notices().posted().size(), 1u);
    EXPECT_EQ(failures_of(host::FailureKind::BadData), 1u) << failure_text();
    EXPECT_TRUE(logged("提示：無法儲存進度"));
    other.exec("COMMIT");
    // Releasing the lock writes nothing by itself; the waiting value goes out only as frames run.
    EXPECT_EQ(other.stored("score"), "5");
    frames(61);  // the unsaved value is written within a second of the file taking writes again
    EXPECT_EQ(other.stored("score"), "8");
    EXPECT_FALSE(host().settings().has_pending());
}

TEST_F(SaveTest, ASecondGameOnTheSameFolderIsRefusedAndCannotOverwriteTheFirst) {
    host::set_setting("score", 42);
    host::HostConfig config;
    config.data_dir = data_dir();
    std::vector<std::string> problems;
    // Opened while the fixture's game still holds the folder. Each report adds an entry, so the
    // comparison below also proves that there was just one.
    host::Save second(data_dir().string(), [&](host::SaveProblem p, const std::string&) {
        problems.push_back(p == host::SaveProblem::InUse ? "in use" : "other");
    });
    EXPECT_EQ(problems, std::vector<std::string>{"in use"});
    EXPECT_FALSE(second.durable());
    EXPECT_EQ(second.get_int("score"), 42);  // it still shows the stored progress
    // The first game's writes go through and end at 43 + 9 = 52, the value found after the
    // restart; the second store refuses the same values one by one.
    for (int n = 0; n < 10; ++n) host::set_setting("score", 43 + n);
    for (int n = 0; n < 10; ++n) EXPECT_FALSE(second.set_int("score", 43 + n));
    restart();
    EXPECT_EQ(setting("score"), 52);
}

TEST_F(SaveTest, ATextIsKeptAcrossStartsReadableBeforeTheStoreOpensAndABlockedOneIsNotTold) {
    EXPECT_EQ(host::Save::peek_text(data_dir().string(), "memo"), "");
    ASSERT_TRUE(host().settings().set_text("memo", "第一\tline"));
    EXPECT_EQ(host::Save::peek_text(data_dir().string(), "memo"), "第一\tline") << "read beside the open store";
    restart();
    EXPECT_EQ(host().settings().get_text("memo"), "第一\tline");
    EXPECT_EQ(host().settings().get_text("never"), "");

    RawSave other(data_dir());
    other.exec("BEGIN EXCLUSIVE");
    // A text is treated unlike the score: the blocked write returns false and the new text lives
    // on in memory, but nothing is queued for a retry and no notice appears. That is why the file
    // still has the first text after COMMIT.
    EXPECT_FALSE(host().settings().set_text("memo", "second"));
    EXPECT_EQ(host().settings().get_text("memo"), "second") << "kept for the run";
    EXPECT_FALSE(host().settings().has_pending());
    EXPECT_TRUE(host().notices().posted().empty());
    other.exec("COMMIT");
    EXPECT_EQ(host::Save::peek_text(data_dir().string(), "memo"), "第一\tline");
}

TEST(SavePeekTest, PeekingMakesNothingWhereThereIsNoSaveAndLeavesNothingBesideAClosedOne) {
    test::TempDir dir;
    // SQLite creates a missing database when it opens one in its default mode, so peeking has to
    // avoid that, both for a missing folder and for an empty one.
    const auto missing = dir.path() / "not yet";
    EXPECT_EQ(host::Save::peek_text(missing.string(), "memo"), "");
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(host::Save::peek_text(dir.path().string(), "memo"), "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    // In an SQLite URI '?' starts the parameters and '#' the fragment, so a path put into one
    // unescaped would be cut short here.
    const auto save = dir.path() / "存檔 #1?";
    { host::Save(save.string(), nullptr).set_text("memo", "kept"); }
    EXPECT_EQ(host::Save::peek_text(save.string(), "memo"), "kept");
    // These two belong to write-ahead logging; a reader can bring them into being just by opening
    // the file.
    EXPECT_FALSE(std::filesystem::exists(save / "settings.db-wal"));
    EXPECT_FALSE(std::filesystem::exists(save / "settings.db-shm"));
}

TEST_F(SaveTest, StoredValuesTheGameCannotKeepAreToldAndNeverOverwritten) {
    struct Case {
        const char* sql_value;
        // What RawSave::stored must still return afterwards. The first value is 2^40 + 7, which a
        // plain cast to int would turn into a believable 7; the last is one below the smallest
        // int. SQLite keeps 'many' and 2.5 as they are, even in an INTEGER column.
        const char* stored;
    } cases[] = {{"1099511627783", "1099511627783"}, {"'many'", "'many'"}, {"2.5", "2.5"}, {"-2147483649", "-2147483649"}};
    for (const auto& c : cases) {
        {
            RawSave raw(data_dir());
            raw.exec(std::string("REPLACE INTO settings VALUES ('score', ") + c.sql_value + ")");
        }
        restart();
        EXPECT_EQ(setting("score"), 0) << c.sql_value;
        EXPECT_TRUE(shown("存檔中有無法讀取的紀錄，遊戲不會覆寫它")) << c.sql_value;
        // One in every round, so the count has to start afresh with each restart.
        EXPECT_EQ(failures_of(host::FailureKind::BadValue), 1u) << c.sql_value;
        flow::add_score_point();
        EXPECT_EQ(V::x, 1);  // play goes on in memory
        EXPECT_TRUE(shown("無法儲存進度"));
        RawSave raw(data_dir());
        EXPECT_EQ(raw.stored("score"), c.stored);
    }
}

TEST_F(SaveTest, AnUnreadableSaveIsShownToThePlayerAndLeftAlone) {
    restart();
    const auto file = data_dir() / "settings.db";
    std::filesystem::remove(file);
    // The side files go too, or SQLite could take content from the old log along with the new
    // file.
    std::filesystem::remove(data_dir() / "settings.db-wal");
    std::filesystem::remove(data_dir() / "settings.db-shm");
    // An SQLite file starts with a fixed header text, so a run of x is no database.
    const std::string junk(8192, 'x');
    std::ofstream(file, std::ios::binary) << junk;
    restart();
    EXPECT_TRUE(shown("無法讀取存檔，這次的進度不會儲存"));
    EXPECT_EQ(failures_of(host::FailureKind::BadData), 1u) << failure_text();
    flow::add_score_point();
    // The score is still counted and read back, from memory alone.
    EXPECT_EQ(setting("score"), 1);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

TEST_F(SaveTest, TheScoreStopsAtTheLargestIntInsteadOfWrapping) {
    host::set_setting("score", INT_MAX);
    // The restart carries the stored value into V::x, so the next point would overflow a signed
    // int, which is undefined in C++. The add has to stop before that.
    restart();
    flow::add_score_point();
    EXPECT_EQ(V::x, INT_MAX);
    EXPECT_EQ(setting("score"), INT_MAX);
}

TEST_F(SaveTest, ANoticeShowsOnceForSixSecondsAndTheNextWaitsItsTurn) {
    host::notify_player("甲");
    host::notify_player("乙");
    // Posted again while the first is still up: it is neither queued nor logged, so nothing shows
    // after the second notice ends.
    host::notify_player("甲");
    ASSERT_NE(host().notices().showing(), nullptr);
    EXPECT_EQ(*host().notices().showing(), "甲");
    wait_seconds(6.1);
    ASSERT_NE(host().notices().showing(), nullptr);
    EXPECT_EQ(*host().notices().showing(), "乙");
    wait_seconds(6.1);
    EXPECT_EQ(host().notices().showing(), nullptr);
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"提示：甲", "提示：乙"}));
}

}  // namespace

namespace {

TEST(LogMemoryTest, KeepsTheRecentLinesInMemoryAndEveryLineInTheFile) {
    test::TempDir dir;
    const auto file = (dir.path() / "game.log").string();
    host::Log log;
    ASSERT_TRUE(log.open_file(file));
    const std::size_t total = 5 * host::Log::kKept;
    for (std::size_t n = 0; n < total; ++n) log.line("行 " + std::to_string(n));
    // The memory may run to twice kKept, which leaves room to drop old lines in batches rather
    // than one at a time.
    EXPECT_LE(log.all_lines().size(), 2 * host::Log::kKept);
    EXPECT_EQ(log.all_lines().back(), "行 " + std::to_string(total - 1));
    const auto fresh = log.take_new_lines();
    EXPECT_GE(fresh.size(), host::Log::kKept);
    EXPECT_EQ(fresh.back(), "行 " + std::to_string(total - 1));
    log.line("最後");
    // Taking the lines also marks them as taken, so the second call returns only what came after
    // the first.
    EXPECT_EQ(log.take_new_lines(), std::vector<std::string>{"最後"});
    std::ifstream in(file);
    std::size_t lines = 0;
    for (std::string l; std::getline(in, l);) ++lines;
    // The one extra is the line added last. The log is still open here, so each line must have
    // reached the file without waiting for a close.
    EXPECT_EQ(lines, total + 1);
}

}  // namespace
