// The answer history in the save: migration of older saves, refusal of a newer one, review state.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "host/save.h"
#include "learn/history_store.h"
#include "support/game_fixture.h"

namespace {

// Each test builds a settings.db in its own temporary directory, opens it as a game does, and
// checks what the history reports and what reached the file. Older, newer or damaged saves are
// prepared through plain SQLite connections that are closed again before the game's own classes
// open the file. The save is opened first and the history is built over it, so migration results,
// reported problems and failed writes all show through that pair. Closing one pair and opening
// another on the same directory stands for a restart, and separates what was stored from what was
// only in memory.
std::string db_file(const test::TempDir& dir) { return (dir.path() / "settings.db").string(); }

// A save as an earlier game wrote it: the settings table with the score, and a schema version.
void write_save(const test::TempDir& dir, int version, int score) {
    // The ASSERT macros return from the function they stand in, so this helper must return void. A
    // failure here ends the helper but not the test that called it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(db_file(dir).c_str(), &db), SQLITE_OK);
    // The score is stored as an integer row and the version in SQLite's user_version header field,
    // which is 0 in a database where nobody set it. Version 0 therefore stands for a save from
    // before any schema version.
    const std::string sql = "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                            "INSERT INTO settings VALUES ('score', " + std::to_string(score) + ");"
                            "PRAGMA user_version=" + std::to_string(version) + ";";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Reads in binary mode so that no newline translation hides a difference: the result is compared
// byte for byte before and after an opening.
std::string bytes_of(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The save and the history over it, as a game opens them.
struct Opened {
    // Members are built in declaration order, so save must stay declared before history, which is
    // constructed from it. Destruction runs the other way round, and the history goes while its
    // save still exists.
    explicit Opened(const test::TempDir& dir, host::Save::Reporter reporter = nullptr)
        : save(dir.path().string(), std::move(reporter)), history(save) {}
    host::Save save;
    learn::HistoryStore history;
};

// Changes the file behind the game's back. The tests call it while no Opened is alive, so the next
// opening meets the change as something already in the file.
void exec(const test::TempDir& dir, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(db_file(dir).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// Every record carries the same time, so an expected order among answers can only come from the
// order of recording, and all of them fall on one day. Outcomes other than Right, a time-out
// included, get a given answer that differs from the expected one.
learn::AnswerRecord answer(const std::string& item, learn::Outcome outcome) {
    learn::AnswerRecord a;
    a.at = 1766534400;
    a.stage = "S2_Stage1_1";
    a.item = item;
    a.question = "應付帳款";
    a.given = outcome == learn::Outcome::Right ? "負債" : "資產";
    a.expected = "負債";
    a.outcome = outcome;
    a.seconds = 2.5;
    a.category = "負債";
    a.reason = "應付帳款屬於負債";
    return a;
}

TEST(HistoryStoreTest, ASaveHoldingOnlyTheScoreMigratesAndKeepsItsScore) {
    test::TempDir dir;
    write_save(dir, 0, 7);
    {
        // This opening migrates the file, yet schema_version_found still says 0: it reports the
        // version met at opening, not the one migrated to. Only the second opening below sees
        // kHistorySchema.
        Opened old(dir);
        EXPECT_TRUE(old.save.durable());
        EXPECT_EQ(old.save.schema_version_found(), 0);
        EXPECT_EQ(old.save.get_int("score"), 7);
        old.history.record(answer("Stage1_Level1#3", learn::Outcome::Wrong));
    }
    Opened opened(dir);
    EXPECT_EQ(opened.save.schema_version_found(), learn::kHistorySchema);
    EXPECT_EQ(opened.save.get_int("score"), 7);
    const auto rows = opened.history.recent(5);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].item, "Stage1_Level1#3");
    EXPECT_EQ(rows[0].outcome, learn::Outcome::Wrong);
    EXPECT_EQ(rows[0].reason, "應付帳款屬於負債");
    EXPECT_DOUBLE_EQ(rows[0].seconds, 2.5);
}

// Version 1 kept an exam's blank question as a wrong answer with nothing given.
TEST(HistoryStoreTest, AVersionOneSaveHasItsExamBlanksMarkedUnansweredAndKeepsEverythingElse) {
    test::TempDir dir;
    write_save(dir, 1, 4);
    // The three rows differ in just what the migration must tell apart. Row 1 is an exam answer
    // marked wrong with nothing given, row 2 an exam answer marked wrong with something given, and
    // row 3 has nothing given but is a stage's time-out.
    exec(dir,
         "CREATE TABLE answers (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, stage TEXT NOT NULL, kind TEXT NOT NULL,"
         " item TEXT NOT NULL, question TEXT NOT NULL, given TEXT NOT NULL, expected TEXT NOT NULL, outcome TEXT NOT NULL,"
         " seconds REAL NOT NULL, category TEXT NOT NULL, reason TEXT NOT NULL);"
         "CREATE TABLE stage_plays (id INTEGER PRIMARY KEY, stage TEXT NOT NULL, right INTEGER NOT NULL,"
         " wrong INTEGER NOT NULL, timeouts INTEGER NOT NULL, seconds REAL NOT NULL, coins INTEGER NOT NULL,"
         " cleared INTEGER NOT NULL);"
         "INSERT INTO answers VALUES (1, 1, 'S2_MockExam', 'panel', 'bank#1', 'q', '', 'a', 'wrong', 0, '分錄', '');"
         "INSERT INTO answers VALUES (2, 1, 'S2_MockExam', 'panel', 'bank#2', 'q', 'b', 'a', 'wrong', 0, '分錄', '');"
         "INSERT INTO answers VALUES (3, 1, 'S2_Stage1_1', 'classification', 'x#1', 'q', '', 'a', 'timeout', 0, '資產', '');"
         "INSERT INTO stage_plays VALUES (1, 'S2_Stage1_1', 3, 1, 0, 20, 3, 0);");
    Opened opened(dir);
    EXPECT_EQ(opened.save.schema_version_found(), 1);
    const auto rows = opened.history.recent(5);
    ASSERT_EQ(rows.size(), 3u);
    // Rows come back oldest first. Only the first changes its outcome; an empty given alone is not
    // enough, as the time-out in the third shows.
    EXPECT_EQ(rows[0].outcome, learn::Outcome::Unanswered);
    EXPECT_EQ(rows[1].outcome, learn::Outcome::Wrong);
    EXPECT_EQ(rows[2].outcome, learn::Outcome::TimedOut);
    EXPECT_EQ(opened.history.review_items().size(), 2u) << "the blank waits for no review";
    // The stored play has 3 right, 1 wrong and 0 time-outs: 3 of 4 is 75.
    EXPECT_EQ(opened.history.progress().at("S2_Stage1_1").best_accuracy, 75);
    EXPECT_EQ(opened.save.get_int("score"), 4);
}

TEST(HistoryStoreTest, ASaveFromANewerGameIsRefusedClearlyAndLeftUntouched) {
    test::TempDir dir;
    write_save(dir, learn::kHistorySchema + 1, 3);
    // Taken before the opening, so that any write by the migration, the settings or the history
    // would show in the comparison at the end.
    const std::string before = bytes_of(db_file(dir));
    {
        // Declared before the Opened whose reporter refers to it, so it outlives every call the
        // reporter may get.
        std::vector<host::SaveProblem> problems;
        Opened opened(dir, [&](host::SaveProblem p, const std::string&) { problems.push_back(p); });
        EXPECT_EQ(problems, std::vector<host::SaveProblem>{host::SaveProblem::Newer});
        EXPECT_FALSE(opened.save.durable());
        opened.save.set_int("score", 9);
        // False says the answer did not reach the file; the next check shows it was kept in memory
        // all the same.
        EXPECT_FALSE(opened.history.record(answer("Stage1_Level1#3", learn::Outcome::Wrong)));
        EXPECT_EQ(opened.history.recent(5).size(), 1u) << "the run still keeps its answers in memory";
    }
    // Compared after the inner scope has closed the save, so a write made only on closing would be
    // caught too. The missing -wal file rules out changes waiting beside the database.
    EXPECT_EQ(bytes_of(db_file(dir)), before);
    EXPECT_FALSE(std::filesystem::exists(db_file(dir) + "-wal"));
}

// Every write to a fresh log forces it to the disk, so a start that changes nothing must not
// write: with the settings and the history open on a current save, the log stays empty.
TEST(HistoryStoreTest, OpeningACurrentSaveWritesNothing) {
    test::TempDir dir;
    { Opened made(dir); }
    // SQLite removes the log when the last connection closes cleanly. With it gone here, whatever
    // the log holds below comes from the second opening alone.
    ASSERT_FALSE(std::filesystem::exists(db_file(dir) + "-wal"));
    Opened opened(dir);
    EXPECT_TRUE(opened.save.durable());
    EXPECT_EQ(opened.save.schema_version_found(), learn::kHistorySchema);
    // This form of file_size throws when the file is missing, so the check asks for a log that
    // exists and is empty, not merely for no log.
    EXPECT_EQ(std::filesystem::file_size(db_file(dir) + "-wal"), 0u);
    EXPECT_TRUE(opened.history.record(answer("Stage1_Level1#3", learn::Outcome::Right)));
}

TEST(HistoryStoreTest, ADroppedTableIsMadeAgainEmptyAndThePlayerIsTold) {
    test::TempDir dir;
    {
        Opened made(dir);
        made.history.record(answer("a", learn::Outcome::Wrong));
        // The values are stage, right, wrong, time-outs, seconds, coins and cleared, in that
        // order.
        made.history.record_play({"S2_Stage1_1", 1, 0, 0, 5, 1, false});
        made.save.set_int("score", 3);
    }
    exec(dir, "DROP TABLE answers");
    std::vector<std::string> told;
    Opened opened(dir, [&](host::SaveProblem p, const std::string& detail) {
        // Other problems are passed over here; the list compared below holds the recreated tables
        // only, by the name the player reads.
        if (p == host::SaveProblem::TableRecreated) told.push_back(detail);
    });
    EXPECT_EQ(told, std::vector<std::string>{"作答紀錄"});
    EXPECT_TRUE(opened.history.recent(5).empty());
    EXPECT_EQ(opened.history.progress().size(), 1u) << "the other tables keep what they hold";
    EXPECT_EQ(opened.save.get_int("score"), 3);
    EXPECT_TRUE(opened.history.record(answer("b", learn::Outcome::Wrong)));
}

TEST(HistoryStoreTest, AMissedItemWaitsForReviewUntilTwoRightAnswersInARow) {
    test::TempDir dir;
    Opened opened(dir);
    learn::HistoryStore& history = opened.history;
    using learn::Outcome;
    history.record(answer("a", Outcome::Right));
    history.record(answer("b", Outcome::Wrong));
    history.record(answer("c", Outcome::TimedOut));
    // Only b and c wait: a was answered right and never missed.
    ASSERT_EQ(history.review_items().size(), 2u);
    history.record(answer("b", Outcome::Right));
    history.record(answer("b", Outcome::Wrong));  // a miss between starts the count again
    history.record(answer("b", Outcome::Right));
    // The answers to b so far are wrong, right, wrong, right. Two of them are right, but only one
    // since the last miss, so b still waits.
    EXPECT_EQ(history.review_items().size(), 2u);
    history.record(answer("b", Outcome::Right));
    const auto waiting = history.review_items();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].last.item, "c");
}

TEST(HistoryStoreTest, ItemsWaitInTheOrderTheyWereFirstAnswered) {
    test::TempDir dir;
    Opened opened(dir);
    using learn::Outcome;
    opened.history.record(answer("a", Outcome::Right));
    opened.history.record(answer("b", Outcome::Wrong));
    // The miss of a comes after the miss of b, but a was answered first, so it still leads the
    // list. Sorting by the time of the miss would turn the two round.
    opened.history.record(answer("a", Outcome::Wrong));
    const auto waiting = opened.history.review_items();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].last.item, "a");
    EXPECT_EQ(waiting[1].last.item, "b");
}

TEST(HistoryStoreTest, ProgressKeepsTheBestAccuracyAndWhetherAStageWasEverCleared) {
    test::TempDir dir;
    {
        Opened opened(dir);
        opened.history.record_play({"S2_Stage1_1", 10, 3, 1, 60, 10, true});
        opened.history.record_play({"S2_Stage1_1", 2, 4, 0, 30, 2, false});
        opened.history.record_play({"S2_Stage2_1", 1, 4, 0, 30, 1, false});
    }
    Opened opened(dir);
    const auto progress = opened.history.progress();
    // The first play gives 10 right of 14, which is 71; the later 2 of 6 must not lower it, nor
    // may that uncleared play take the clear away. Both are read after a new opening, so they come
    // from the file.
    EXPECT_EQ(progress.at("S2_Stage1_1").best_accuracy, 71);
    EXPECT_TRUE(progress.at("S2_Stage1_1").cleared);
    EXPECT_EQ(progress.at("S2_Stage2_1").best_accuracy, 20);
    EXPECT_FALSE(progress.at("S2_Stage2_1").cleared);
}

TEST(HistoryStoreTest, ManyAnswersKeepOnlyTheRecentOnesInMemoryAndTheTalliesCountThemAll) {
    test::TempDir dir;
    // Goes past the limit by 500, so the oldest answers must drop out of memory while the tallies
    // go on counting them.
    const std::size_t many = learn::HistoryStore::kRecentKept + 500;
    const auto item = [](std::size_t i) { return "i" + std::to_string(i); };
    {
        Opened opened(dir);
        learn::HistoryStore& history = opened.history;
        // Declared after opened, so it is destroyed first, while the save it was made from is
        // still open.
        const host::Save::Batch one_transaction(opened.save);
        for (std::size_t i = 0; i < many; ++i)
            history.record(answer(item(i), i % 2 ? learn::Outcome::Right : learn::Outcome::Wrong));
        EXPECT_EQ(history.recent(1'000'000).size(), learn::HistoryStore::kRecentKept);
        // The newest answer stands last in what recent returns, so asking for one row gives the
        // last one recorded.
        EXPECT_EQ(history.recent(1).back().item, item(many - 1));
        EXPECT_EQ(history.by_category().at("負債").answers, static_cast<int>(many));
    }
    Opened reopened(dir);
    EXPECT_EQ(reopened.history.by_category().at("負債").answers, static_cast<int>(many)) << "read back from the file";
    // Odd indices are the right answers, and integer division counts them for an odd total too: of
    // five answers, indices 1 and 3 are right, and 5 / 2 is 2.
    EXPECT_EQ(reopened.history.by_day(7).back().second.right, static_cast<int>(many / 2));
}

TEST(HistoryStoreTest, AnAnswerTheFileRefusesIsReportedKeptPendingAndStillCountsForTheRun) {
    test::TempDir dir;
    { Opened made(dir); }
    // The table must exist before a trigger can be put on it, hence the opening and closing above.
    // The trigger stays in the file and fires only on an INSERT, so the next opening succeeds and
    // the first recorded answer fails.
    exec(dir, "CREATE TRIGGER refuse BEFORE INSERT ON answers BEGIN SELECT RAISE(ABORT, 'full'); END;");
    std::vector<host::SaveProblem> problems;
    Opened opened(dir, [&](host::SaveProblem p, const std::string&) { problems.push_back(p); });
    ASSERT_TRUE(opened.save.durable());
    EXPECT_FALSE(opened.history.record(answer("a", learn::Outcome::Wrong)));
    EXPECT_EQ(problems, std::vector<host::SaveProblem>{host::SaveProblem::WriteFailed});
    EXPECT_TRUE(opened.save.has_pending());
    EXPECT_EQ(opened.history.review_items().size(), 1u);
}

}  // namespace
