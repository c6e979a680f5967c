// Every operation that writes more than once is all or nothing: killed at any one of its writes
// to the disk, the save opens afterwards as it was before the operation or as it is after it,
// never in between. Each case counts the writes of the operation, then kills a child process
// at each of them in turn (SIGKILL just before the write reaches the file) and reads the save
// it left behind.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>

#include "exam/exam_paper.h"
#include "host/save.h"
#include "learn/history_store.h"
#include "support/game_fixture.h"
#include "support/write_hook.h"

namespace {

namespace fs = std::filesystem;

// Everything the save holds, as text, leaving out the clock's "at" (the counting run and the
// killed ones run at different seconds).
std::string contents_of(const fs::path& dir) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open((dir / "settings.db").string().c_str(), &db) != SQLITE_OK) return "cannot open";
    // Runs one query and hands each row to the callback. A query that cannot be prepared leaves a
    // line in the text, so a damaged save matches neither expected state. The statement is then
    // null, which sqlite3_finalize accepts.
    auto rows = [&](const std::string& sql, const std::function<void(sqlite3_stmt*)>& each) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) out += "cannot read: " + sql + "\n";
        while (s && sqlite3_step(s) == SQLITE_ROW) each(s);
        sqlite3_finalize(s);
    };
    // Part of the text so that a migration that changed the tables but not the version, or the
    // reverse, counts as in between.
    rows("PRAGMA user_version", [&](sqlite3_stmt* s) { out += "version " + std::to_string(sqlite3_column_int(s, 0)) + "\n"; });
    std::vector<std::string> tables;
    // Sorted by name, so the text does not depend on the order in which tables were created.
    rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
         [&](sqlite3_stmt* s) { tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))); });
    for (const std::string& table : tables) {
        out += "[" + table + "]\n";
        // One line for each row, in rowid order: the setting score with value 17 becomes
        // "score|17|". A column added by a migration shows as one more field.
        rows("SELECT * FROM " + table + " ORDER BY rowid", [&](sqlite3_stmt* s) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (std::string(sqlite3_column_name(s, c)) == "at") continue;
                // SQLite returns a null pointer for an SQL NULL, and a std::string must not be
                // built from one.
                const unsigned char* text = sqlite3_column_text(s, c);
                out += std::string(text ? reinterpret_cast<const char*>(text) : "NULL") + "|";
            }
            out += "\n";
        });
    }
    sqlite3_close(db);
    return out;
}

// Copies the whole folder, not just settings.db, because committed data may still be only in the
// log file beside it.
void copy_folder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Runs raw SQL without host::Save, so a test can build an older save that is not migrated on the
// way. A failed ASSERT returns from this function only, not from its caller.
void exec(const fs::path& dir, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.db").string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// The right choice is 1 + no % 4, which stays within 1 to 4: question 3 has answer 4 and question
// 4 has answer 1.
std::vector<exam::BankQuestion> bank() {
    std::vector<exam::BankQuestion> out;
    for (int no = 1; no <= 100; ++no)
        out.push_back({no, "分錄", "第 " + std::to_string(no) + " 題的題目，長一點的文字讓每一列佔一些位置", {"甲", "乙", "丙", "丁"},
                       1 + no % 4, "解析：這一題的道理寫在這裡"});
    return out;
}

// Takes consecutive question numbers from `first`. The answers cycle through 0 to 4, where 0 is
// the blank and 1 to 4 are choices, so the paper mixes right, wrong and blank ones.
exam::Paper paper_of(int first) {
    exam::Paper p;
    for (int k = 0; k < exam::kQuestions; ++k) {
        p.numbers.push_back(first + k);
        p.answers.push_back(k % 5);  // every fifth left blank
    }
    p.seconds_left = 1234;
    return p;
}

// `n` goes into both the time and the item, which keeps the records distinct.
learn::AnswerRecord an_answer(int n) {
    return {1766534400 + n, "S2_Stage1_1", learn::QuestionKind::Classification, "Stage1_Level1#" + std::to_string(n),
            "應付帳款", "資產", "負債", learn::Outcome::Wrong, 2.5, "負債", "應付帳款屬於負債"};
}

// A save with some of everything: coins, answers, a play, the exam's scores and a paper in progress.
void a_played_save(const fs::path& dir) {
    host::Save save(dir.string(), nullptr);
    learn::HistoryStore history(save);
    // Declared last, so it is destroyed first and the batch ends while the save and the history
    // are still alive.
    const host::Save::Batch one_transaction(save);
    save.set_int("score", 17);
    save.set_int("music_volume", 60);
    for (int n = 0; n < 30; ++n) history.record(an_answer(n));
    history.record_play({"S2_Stage1_1", 7, 3, 1, 90, 7, false});
    save.set_int("exam.taken", 1);
    save.set_int("exam.best", 7250);
    save.set_int("exam.last", 5000);
    // Handing in needs this paper, and saving a new one needs something to replace.
    exam::save_paper(save, paper_of(1));
}

// `before` and `after` add up to `writes` unless some kill left a state that is neither.
struct Figures {
    long writes = 0;
    int before = 0, after = 0;
};

// Runs `operation` once to count its writes and see its result, then once per write, killed at it.
Figures kill_at_every_write(const std::function<void(const fs::path&)>& prepare,
                            const std::function<void(const fs::path&)>& operation) {
    Figures f;
    test::WriteHook::install();
    test::TempDir work;
    const fs::path start = work.path() / "start";
    fs::create_directories(start);
    prepare(start);
    // The state is read from a copy because opening and closing a database can itself move the log
    // into the main file. `start` must stay as prepared, since every later run is copied from it.
    copy_folder(start, work.path() / "before");
    const std::string before = contents_of(work.path() / "before");

    const fs::path counted = work.path() / "counted";
    copy_folder(start, counted);
    // Armed after the copy and disarmed before the save is read, so that only the operation's own
    // writes are counted.
    test::WriteHook::arm(test::WriteHook::Count, 0);
    operation(counted);
    f.writes = test::WriteHook::writes();
    test::WriteHook::disarm();
    const std::string after = contents_of(counted);
    // With equal states the comparison below would accept anything, and with a single write there
    // would be no in between to test.
    EXPECT_NE(before, after) << "the operation changes the save";
    EXPECT_GT(f.writes, 1);

    // Killing at write n leaves n - 1 writes done: at 1 nothing has reached the file, at 3 two
    // writes have.
    for (long at = 1; at <= f.writes; ++at) {
        const fs::path dir = work.path() / ("killed" + std::to_string(at));
        copy_folder(start, dir);
        // The child inherits the installed hook and dies alone, while the parent goes on to
        // examine the folder.
        const pid_t child = fork();
        if (child == 0) {
            test::WriteHook::arm(test::WriteHook::Kill, at);
            operation(dir);
            // Reached only if the kill never came. _exit skips the exit handlers and buffered
            // output inherited from the parent, and the normal exit fails the signal check below.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "write " << at << " of " << f.writes;
        // Opening the database lets SQLite recover from the interrupted write, so this is the
        // state a later start would find.
        const std::string left = contents_of(dir);
        if (left == before) ++f.before;
        else if (left == after) ++f.after;
        else ADD_FAILURE() << "killed at write " << at << " of " << f.writes << ", the save holds neither:\n" << left;
        // Done after the comparison, because host::Save may migrate an old save on opening and so
        // change what the kill left.
        std::vector<host::SaveProblem> problems;
        { host::Save reopened(dir.string(), [&](host::SaveProblem p, const std::string&) { problems.push_back(p); }); }
        EXPECT_TRUE(problems.empty()) << "killed at write " << at << ": the save opens cleanly";
        fs::remove_all(dir);
    }
    std::printf("[ figures  ] %ld writes, %ld kills: %d left the save as before, %d as after\n", f.writes, f.writes,
                f.before, f.after);
    return f;
}

TEST(SaveKillTest, HandingInThePaperIsAllOrNothing) {
    const Figures f = kill_at_every_write(a_played_save, [](const fs::path& dir) {
        host::Save save(dir.string(), nullptr);
        learn::HistoryStore history(save);
        std::string refused;
        const auto paper = exam::load_paper(save, bank(), &refused);
        ASSERT_TRUE(paper) << refused;
        exam::hand_in(save, history, *paper, bank(), "S2_MockExam", 1766534400);
    });
    // Some kills must fall after the commit, when the handed-in paper has to survive. Without one,
    // only the way back to the old state would have been tested.
    EXPECT_GT(f.after, 0);
}

TEST(SaveKillTest, ANewPaperIsAllOrNothing) {
    kill_at_every_write(a_played_save, [](const fs::path& dir) {
        host::Save save(dir.string(), nullptr);
        // Numbers starting at 21 replace numbers starting at 1, so the old and new papers differ
        // at every position.
        exam::save_paper(save, paper_of(21));
    });
}

TEST(SaveKillTest, TheResetIsAllOrNothing) {
    kill_at_every_write(a_played_save, [](const fs::path& dir) {
        host::Save save(dir.string(), nullptr);
        EXPECT_EQ(save.reset_progress(), host::Save::ResetResult::Cleared);
    });
}

TEST(SaveKillTest, MigratingAVersionOneSaveIsAllOrNothing) {
    const auto version_one = [](const fs::path& dir) {
        // The recursive query makes 160 answers: odd k gets an empty `given` and even k gets 甲, 80
        // of each. The play's 10 right and 150 wrong add up to the same 160. The version is set
        // last, once the tables are filled.
        exec(dir,
             "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
             "INSERT INTO settings VALUES ('score', 9);"
             "CREATE TABLE texts (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
             "CREATE TABLE answers (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, stage TEXT NOT NULL, kind TEXT NOT NULL,"
             " item TEXT NOT NULL, question TEXT NOT NULL, given TEXT NOT NULL, expected TEXT NOT NULL,"
             " outcome TEXT NOT NULL, seconds REAL NOT NULL, category TEXT NOT NULL, reason TEXT NOT NULL);"
             "CREATE TABLE stage_plays (id INTEGER PRIMARY KEY, stage TEXT NOT NULL, right INTEGER NOT NULL,"
             " wrong INTEGER NOT NULL, timeouts INTEGER NOT NULL, seconds REAL NOT NULL, coins INTEGER NOT NULL,"
             " cleared INTEGER NOT NULL);"
             "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 160)"
             " INSERT INTO answers SELECT k, k, 'S2_MockExam', 'panel', 'bank#' || k, '題目', CASE WHEN k % 2 THEN '' ELSE '甲' END,"
             " '乙', 'wrong', 0, '分錄', '解析' FROM n;"
             "INSERT INTO stage_plays VALUES (1, 'S2_MockExam', 10, 150, 0, 600, 0, 0);"
             "PRAGMA user_version=1;");
    };
    // Opening the save is the whole operation, since that is where the migration runs. The closing
    // falls inside it too, so its writes are also counted and killed.
    kill_at_every_write(version_one, [](const fs::path& dir) { host::Save save(dir.string(), nullptr); });
}

TEST(SaveKillTest, MigratingASaveFromBeforeTheHistoryIsAllOrNothing) {
    kill_at_every_write(
        [](const fs::path& dir) {
            // Only the settings table exists and user_version is never set, so it stays at
            // SQLite's default of 0.
            exec(dir, "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO settings VALUES ('score', 3);");
        },
        [](const fs::path& dir) { host::Save save(dir.string(), nullptr); });
}

}  // namespace
