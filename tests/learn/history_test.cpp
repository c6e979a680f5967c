// The answer history in the save: migration of an old save, refusal of a newer one, review state.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "host/settings_store.h"
#include "learn/history_store.h"
#include "support/game_fixture.h"

namespace {

// Runs learn::HistoryStore on real SQLite files in a temporary directory, in several tests next to
// host::SettingsStore on the same settings.db. The helpers forge an older or newer save with raw
// SQL, read a file's bytes and build a sample answer. Most tests then record something, close the
// stores by leaving an inner scope, and open the save again or look at the file, which separates
// what was stored from what was only in memory. Where both stores are used, the settings open
// first.
std::string db_file(const test::TempDir& dir) { return (dir.path() / "settings.db").string(); }

// A save as an earlier game wrote it: the settings table with the score, and a schema version.
void write_save(const test::TempDir& dir, int version, int score) {
    // A failed ASSERT leaves only this helper, not the test that called it, which would go on with
    // an incomplete save.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(db_file(dir).c_str(), &db), SQLITE_OK);
    // SQLite keeps user_version in the database file's header, and it is the version the stores
    // compare with kHistorySchema. Version 0 is also what SQLite reports when none was ever set.
    const std::string sql = "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                            "INSERT INTO settings VALUES ('score', " + std::to_string(score) + ");"
                            "PRAGMA user_version=" + std::to_string(version) + ";";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

std::string bytes_of(const std::string& file) {
    // Binary mode keeps line-end translation out, so two reads compare byte for byte.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Only the item and the outcome vary. The fixed time puts all answers on one day and the fixed
// category puts them in one tally, which the test with many answers relies on. A time-out also
// gets a wrong given answer here.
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
        host::SettingsStore settings(dir.path().string(), nullptr, learn::kHistorySchema);
        learn::HistoryStore history(dir.path().string());
        EXPECT_TRUE(history.durable()) << history.open_error();
        // This is the version met on opening, before the migration, so it is 0 now and
        // kHistorySchema when the save is opened again below.
        EXPECT_EQ(history.schema_version_found(), 0);
        EXPECT_EQ(settings.get_int("score"), 7);
        history.record(answer("Stage1_Level1#3", learn::Outcome::Wrong));
    }
    host::SettingsStore settings(dir.path().string(), nullptr, learn::kHistorySchema);
    learn::HistoryStore history(dir.path().string());
    EXPECT_EQ(history.schema_version_found(), learn::kHistorySchema);
    EXPECT_EQ(settings.get_int("score"), 7);
    const auto rows = history.recent(5);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].item, "Stage1_Level1#3");
    EXPECT_EQ(rows[0].outcome, learn::Outcome::Wrong);
    EXPECT_EQ(rows[0].reason, "應付帳款屬於負債");
    EXPECT_DOUBLE_EQ(rows[0].seconds, 2.5);
}

TEST(HistoryStoreTest, ASaveFromANewerGameIsRefusedClearlyAndLeftUntouched) {
    test::TempDir dir;
    // One above the current schema is the smallest version that must be refused.
    write_save(dir, learn::kHistorySchema + 1, 3);
    const std::string before = bytes_of(db_file(dir));
    {
        std::vector<host::SaveProblem> problems;
        host::SettingsStore settings(
            dir.path().string(), [&](host::SaveProblem p, const std::string&) { problems.push_back(p); },
            learn::kHistorySchema);
        learn::HistoryStore history(dir.path().string());
        // Comparing the whole list also proves that the problem was reported once and not
        // repeated.
        EXPECT_EQ(problems, std::vector<host::SaveProblem>{host::SaveProblem::Newer});
        EXPECT_TRUE(history.refused());
        EXPECT_NE(history.open_error().find("較新版本"), std::string::npos);
        // Both stores are asked to write after the refusal, so the byte comparison covers
        // attempted writes and not just the opening.
        settings.set_int("score", 9);
        history.record(answer("Stage1_Level1#3", learn::Outcome::Wrong));
        EXPECT_EQ(history.recent(5).size(), 1u) << "the run still keeps its answers in memory";
    }
    EXPECT_EQ(bytes_of(db_file(dir)), before);
    // In write-ahead mode new data can sit in the -wal file while the main file stays the same, so
    // equal bytes alone would not prove that nothing was written.
    EXPECT_FALSE(std::filesystem::exists(db_file(dir) + "-wal"));
}

// Every write to a fresh log forces it to the disk, so a start that changes nothing must not
// write: with the settings and the history open on a current save, the log stays empty.
TEST(HistoryStoreTest, OpeningACurrentSaveWritesNothing) {
    test::TempDir dir;
    {
        host::SettingsStore settings(dir.path().string(), nullptr, learn::kHistorySchema);
        learn::HistoryStore made(dir.path().string());
    }
    // SQLite removes the log when the last connection closes cleanly. Its absence means the size
    // measured below belongs to the second opening alone.
    ASSERT_FALSE(std::filesystem::exists(db_file(dir) + "-wal"));
    host::SettingsStore settings(dir.path().string(), nullptr, learn::kHistorySchema);
    learn::HistoryStore history(dir.path().string());
    EXPECT_TRUE(history.durable()) << history.open_error();
    EXPECT_EQ(history.schema_version_found(), learn::kHistorySchema);
    // An open connection in write-ahead mode may create the log, but it grows only when something
    // is written, hence a size of 0 and not a missing file.
    EXPECT_EQ(std::filesystem::file_size(db_file(dir) + "-wal"), 0u);
    EXPECT_TRUE(history.record(answer("Stage1_Level1#3", learn::Outcome::Right)));
}

TEST(HistoryStoreTest, AMissedItemWaitsForReviewUntilTwoRightAnswersInARow) {
    test::TempDir dir;
    learn::HistoryStore history(dir.path().string());
    using learn::Outcome;
    history.record(answer("a", Outcome::Right));
    history.record(answer("b", Outcome::Wrong));
    history.record(answer("c", Outcome::TimedOut));
    // Only b and c wait; a was never missed, so it doesn't enter the review.
    ASSERT_EQ(history.review_items().size(), 2u);
    history.record(answer("b", Outcome::Right));
    history.record(answer("b", Outcome::Wrong));  // a miss between starts the count again
    history.record(answer("b", Outcome::Right));
    EXPECT_EQ(history.review_items().size(), 2u);
    // The second right answer since the last miss, so b leaves. Counting right answers in total
    // would have dropped it one step earlier.
    history.record(answer("b", Outcome::Right));
    const auto waiting = history.review_items();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].last.item, "c");
}

TEST(HistoryStoreTest, ProgressKeepsTheBestAccuracyAndWhetherAStageWasEverCleared) {
    test::TempDir dir;
    {
        learn::HistoryStore history(dir.path().string());
        // Accuracy is right answers over all answers, time-outs included: 10 of 14 gives 71. The
        // later play reaches only 2 of 6 and isn't cleared, yet it must lower neither the best
        // figure nor the cleared mark.
        history.record_play({"S2_Stage1_1", 10, 3, 1, 60, 10, true});
        history.record_play({"S2_Stage1_1", 2, 4, 0, 30, 2, false});
        history.record_play({"S2_Stage2_1", 1, 4, 0, 30, 1, false});
    }
    learn::HistoryStore history(dir.path().string());
    const auto progress = history.progress();
    EXPECT_EQ(progress.at("S2_Stage1_1").best_accuracy, 71);
    EXPECT_TRUE(progress.at("S2_Stage1_1").cleared);
    EXPECT_EQ(progress.at("S2_Stage2_1").best_accuracy, 20);
    EXPECT_FALSE(progress.at("S2_Stage2_1").cleared);
}

TEST(HistoryStoreTest, ManyAnswersKeepOnlyTheRecentOnesInMemoryAndTheTalliesCountThemAll) {
    test::TempDir dir;
    const std::size_t many = learn::HistoryStore::kRecentKept + 500;
    const auto item = [](std::size_t i) { return "i" + std::to_string(i); };
    {
        learn::HistoryStore history(dir.path().string());
        // Even numbers are wrong and odd ones right, so many / 2 answers are right, the count
        // expected from the reopened store.
        for (std::size_t i = 0; i < many; ++i)
            history.record(answer(item(i), i % 2 ? learn::Outcome::Right : learn::Outcome::Wrong));
        // Asks for far more than is kept, so the size returned is the limit itself.
        EXPECT_EQ(history.recent(1'000'000).size(), learn::HistoryStore::kRecentKept);
        EXPECT_EQ(history.recent(1).back().item, item(many - 1));
        EXPECT_EQ(history.by_category().at("負債").answers, static_cast<int>(many));
    }
    learn::HistoryStore reopened(dir.path().string());
    EXPECT_EQ(reopened.by_category().at("負債").answers, static_cast<int>(many)) << "read back from the file";
    EXPECT_EQ(reopened.by_day(7).back().second.right, static_cast<int>(many / 2));
}

TEST(HistoryStoreTest, AnAnswerTheFileRefusesIsReportedAndStillCountsForTheRun) {
    test::TempDir dir;
    { learn::HistoryStore history(dir.path().string()); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(db_file(dir).c_str(), &db), SQLITE_OK);
    // The trigger aborts each insert into answers but leaves the tables and the schema version
    // alone. The store therefore opens as durable, and the failure appears only when an answer is
    // recorded.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON answers BEGIN SELECT RAISE(ABORT, 'full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    learn::HistoryStore history(dir.path().string());
    ASSERT_TRUE(history.durable());
    // False means the row didn't reach the file. The answer still enters the review state in
    // memory, so the missed item waits there.
    EXPECT_FALSE(history.record(answer("a", learn::Outcome::Wrong)));
    EXPECT_EQ(history.review_items().size(), 1u);
}

}  // namespace
