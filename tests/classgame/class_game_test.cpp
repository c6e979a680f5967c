// Games in a class: the real jiedai-class on SQLite on a loopback port, and the real game under
// --control joining it, playing and uploading. What the server keeps (its counts, its CSV
// export) is compared with the games' own histories; a game whose server is down keeps every
// record in its outbox and uploads it all once the server is back, and a resend of the same
// records never doubles one.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "class/class_fixture.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Holds a fresh temporary folder and deletes it with everything inside when it goes out of scope.
// Declare it before the Game that uses it: locals are destroyed in reverse order, so the game goes
// first and its folder after it. A copy would hold the same path, and the first of the two to die
// would take the folder from the other.
struct Scratch {
    fs::path path;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "jiedai-classgame-XXXXXX").string();
        // mkdtemp overwrites the six X's inside the buffer it is given, so the pattern must be a
        // writable string, and the path is taken from it only after the call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~Scratch() {
        // The error_code overload reports a filesystem error instead of throwing it, since an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The game under --control on its own data folder.
class Game {
public:
    // Two games differ only in their data folder and the commands they get: the seed is 7 for
    // both. The dummy SDL audio driver lets the game run on a machine without a sound device.
    explicit Game(const fs::path& data_dir)
        : process_({JIEDAI_BINARY, "--control", "--headless", "--seed", "7", "--data-dir", data_dir.string()},
                   {"SDL_AUDIODRIVER=dummy"}) {}
    // Sends one command and reads its one-line JSON reply. A reply without "ok": true fails the
    // test but is still returned, so the test goes on; use refused() for a command that is meant
    // to fail.
    json ask(const std::string& command) {
        const std::string line = process_.ask(command);
        // With exceptions off, a line that is not JSON parses to a discarded value; is_object() is
        // then false and the failure message shows the raw line.
        json reply = json::parse(line, nullptr, false);
        EXPECT_TRUE(reply.is_object() && reply.value("ok", false)) << command << " → " << line;
        return reply;
    }
    // Leaves "ok" unchecked, so that the caller can compare the error text itself.
    json refused(const std::string& command) { return json::parse(process_.ask(command), nullptr, false); }
    // A play of 第一關 1級 to its end (the fourth miss, most likely): the five answers in turn.
    void play_first_stage() {
        ask("load S2_Stage1_1");
        ask("frame 2");
        bool ended = false;
        // The keys cycle through 1 to 5: press 0 gives key 1, press 4 gives key 5 and press 5 is
        // back at key 1. The cap of 60 keeps a play that never ends from hanging the test; the
        // check after the loop then fails.
        for (int press = 0; press < 60 && !ended; ++press) {
            ask("key " + std::to_string(press % 5 + 1));
            // Each key is followed by one frame, and that frame's reply names the current scene.
            // Leaving the stage's scene is what counts as the end of the play.
            ended = ask("frame 1")["scene"] != "S2_Stage1_1";
        }
        EXPECT_TRUE(ended) << "the play did not end";
        ask("frame 5");
    }
    json history() { return ask("history 1000")["records"]; }

private:
    test::Process process_;
};

// `serve` on a port the test chose, so that a server started again has the address the games know.
class ServerOnPort {
public:
    // Returns only after the server has printed that it is listening, so a game may connect
    // straight afterwards. Any other first line throws and carries that line in the message.
    ServerOnPort(const std::string& database, int port)
        : process_({JIEDAI_CLASS_BINARY, "serve", "--listen", "127.0.0.1:" + std::to_string(port), "--database", database},
                   {}, test::Process::kStdout) {
        const std::string line = process_.read_line(std::chrono::seconds(30));
        if (line.find("listening on") == std::string::npos) throw std::runtime_error("no server: " + line);
    }
    void kill_hard() { process_.kill_hard(); }

private:
    test::Process process_;
};

// Binds to port 0, which lets the system pick an unused port, reads the choice back and closes the
// socket so that a server can bind the same number. One test also uses it as an address where
// nobody answers.
int free_port() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at);
    // The length goes in as the size of the buffer and comes back as the size written, so it
    // cannot be a constant.
    socklen_t length = sizeof at;
    getsockname(s, reinterpret_cast<sockaddr*>(&at), &length);
    close(s);
    return ntohs(at.sin_port);
}

// Left is the outcome as the game's history writes it, right the word in the CSV export.
// "unanswered" has no entry, so keys_of has to skip those records before it looks a word up.
const std::map<std::string, std::string> kOutcomeWords = {{"right", "答對"}, {"wrong", "答錯"}, {"timeout", "時間到"}};

// (seat, item, given, outcome) for every answer: the game's histories and the CSV alike.
using AnswerKey = std::tuple<std::string, std::string, std::string, std::string>;

// Turns a game's history into the form of the exported rows. The history records are not asked for
// a seat, so the caller supplies it, as text because CSV fields are text. An outcome outside the
// table makes at() throw instead of passing as an empty word.
std::vector<AnswerKey> keys_of(const json& history, int seat) {
    std::vector<AnswerKey> keys;
    for (const json& r : history)
        if (r["outcome"] != "unanswered")
            keys.emplace_back(std::to_string(seat), r["item"], r["given"], kOutcomeWords.at(r["outcome"]));
    return keys;
}

// The export's rows without the BOM and the header, split into fields (the export quotes every field).
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    // rfind with position 0 can match only at the very start, so it tests for a prefix. The BOM is
    // three bytes long in UTF-8; without it nothing is skipped.
    std::istringstream in(text.substr(text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        // getline removes the \n but leaves the \r of a CRLF line end, which would otherwise be
        // taken for the last field's closing quote.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        // At the top of each round `at` stands on a field's opening quote. For "1","ab" the
        // separator is found at 2, so the first field is the one character at 1 and `at` moves to
        // 4, the next opening quote. No separator follows there, so the field is the 8 - 1 - 4 - 1
        // = 2 characters before the closing quote, and `at` becomes 8, which ends the loop.
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t end = line.find("\",\"", at + 1);
            fields.push_back(line.substr(at + 1, (end == std::string::npos ? line.size() - 1 : end) - at - 1));
            at = end == std::string::npos ? line.size() : end + 2;
        }
        rows.push_back(fields);
    }
    return rows;
}

// Reads the answers back through the class program's own export command, run as a separate process
// on the same database. Fields 0, 5, 7 and 9 are the seat, item, given answer and outcome, in the
// order of AnswerKey. A row with fewer than ten fields is left out, which then shows up as a
// difference in the comparison.
std::vector<AnswerKey> exported_answers(const std::string& database, const std::string& code) {
    const classtest::Ran ran = classtest::run_class({"export", code, "--answers", "--database", database});
    EXPECT_EQ(ran.code, 0);
    std::vector<AnswerKey> keys;
    for (const auto& f : csv_rows(ran.out))
        if (f.size() >= 10) keys.emplace_back(f[0], f[5], f[7], f[9]);
    return keys;
}

// Puts both sides of a comparison in one order, since the export and the histories need not list
// answers alike. Equal keys are kept, so an answer stored twice still makes the two lists differ.
std::vector<AnswerKey> sorted(std::vector<AnswerKey> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Counts a table's rows directly in the save. The result stays -1 when the database cannot be
// opened or the table cannot be read, so a failure is never taken for an empty table.
int count_rows(const fs::path& dir, const std::string& table) {
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open_v2((dir / "settings.db").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + table).c_str(), -1, &s, nullptr);
        // The statement is still null if preparing it failed, for example because the table does
        // not exist.
        if (s && sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    // Closed after a failed open as well: SQLite may hand back a connection that still has to be
    // released, and closing a null one does nothing.
    sqlite3_close(db);
    return n;
}

// Gives -1 when the server's part of the status has no count of plays, which keeps that apart from
// a true count of 0.
int plays_in(const json& status) { return status["server"].value("plays", -1); }

// Two games join one class, play a different number of times and upload. The same answers are then
// checked three ways: the server's counts as each game sees them, the rows left in each save, and
// the exports made from the server's database.
TEST(ClassGame, GamesJoinPlayAndTheServerHoldsExactlyWhatTheirHistoriesHold) {
    const std::string database = classtest::fresh_database(classtest::Backend::SQLite, "games");
    const std::string code = classtest::class_with_teacher(database);
    classtest::Server server(database);
    Scratch one, two;
    Game a(one.path), b(two.path);

    // Refusals a player feels come back in the server's Chinese words; nothing is joined.
    struct Refusal {
        std::string command, error;
    };
    // Each command is wrong in one place only: the class code, a port where nothing listens, the
    // seat number, the address. The last address is quoted because it contains spaces.
    const Refusal refused[] = {
        {"class join " + server.base() + " ZZZZZZ 1 小明", "class_not_found"},
        {"class join http://127.0.0.1:" + std::to_string(free_port()) + " " + code + " 1 小明", "unreachable"},
        {"class join " + server.base() + " " + code + " 100 小明", "invalid_seat"},
        {"class join \"not an address\" " + code + " 1 小明", "invalid_address"},
    };
    for (const Refusal& r : refused) {
        // ask() fits here although the join is refused: the command itself succeeds, and the
        // refusal is in "accepted" and "error_code".
        const json reply = a.ask(r.command);
        EXPECT_FALSE(reply["accepted"]) << r.command;
        EXPECT_EQ(reply["error_code"], r.error) << r.command;
        EXPECT_FALSE(reply["message"].get<std::string>().empty());
        EXPECT_FALSE(reply["joined"]);
    }
    // This has to follow the refusals, which check that the game is still not joined. It also
    // takes seat 1, and that is what makes the other game's first attempt fail.
    EXPECT_TRUE(a.ask("class join " + server.base() + " " + code + " 1 小明")["accepted"]);
    const json taken = b.ask("class join " + server.base() + " " + code + " 1 小華");
    EXPECT_EQ(taken["error_code"], "seat_taken");
    EXPECT_NE(taken["message"].get<std::string>().find("座號"), std::string::npos) << taken["message"];
    // The class code is accepted with a hyphen after its third character, so ABCDEF may be typed
    // as ABC-DEF.
    EXPECT_TRUE(b.ask("class join " + server.base() + " " + code.substr(0, 3) + "-" + code.substr(3) + " 2 小華")["accepted"]);

    a.play_first_stage();
    b.play_first_stage();
    // The second play gives the games different totals, 1 and 2, so that plays credited to the
    // wrong seat would show.
    b.play_first_stage();
    // Everything below relies on the upload being finished, so the sync comes before the server's
    // counts and the outboxes are read.
    for (Game* g : {&a, &b}) EXPECT_EQ(g->ask("class sync 10")["sync"], "已同步");

    const json history_a = a.history(), history_b = b.history();
    // Without a few real answers, the comparisons below could hold between two nearly empty lists.
    ASSERT_GT(history_a.size(), 3u);
    const json status_a = a.ask("class status"), status_b = b.ask("class status");
    // keys_of leaves out unanswered records, so the server's count is expected to leave them out
    // too.
    EXPECT_EQ(status_a["server"]["answers"], keys_of(history_a, 1).size());
    EXPECT_EQ(plays_in(status_a), 1);
    EXPECT_EQ(status_b["server"]["answers"], keys_of(history_b, 2).size());
    EXPECT_EQ(plays_in(status_b), 2);
    // 「已同步」 is what the save holds: nothing left in either outbox, and the plays the games kept.
    EXPECT_EQ(count_rows(one.path, "class_outbox"), 0);
    EXPECT_EQ(count_rows(two.path, "class_outbox"), 0);
    EXPECT_EQ(count_rows(two.path, "stage_plays"), 2);

    std::vector<AnswerKey> games = keys_of(history_a, 1);
    const std::vector<AnswerKey> more = keys_of(history_b, 2);
    games.insert(games.end(), more.begin(), more.end());
    // Compares whole records, not just totals: an answer stored under the wrong seat or with
    // another outcome fails here even when the counts agree.
    EXPECT_EQ(sorted(exported_answers(database, code)), sorted(games));

    // The students' export: one row per student, with their answers and right answers.
    const classtest::Ran students = classtest::run_class({"export", code, "--students", "--database", database});
    const auto rows = csv_rows(students.out);
    // Stops the test here if a row is missing, because rows[0] and rows[1] are indexed below.
    ASSERT_EQ(rows.size(), 2u);
    auto right_in = [](const json& history) {
        return std::count_if(history.begin(), history.end(), [](const json& r) { return r["outcome"] == "right"; });
    };
    EXPECT_EQ(rows[0][2], std::to_string(keys_of(history_a, 1).size()));
    EXPECT_EQ(rows[0][3], std::to_string(right_in(history_a)));
    EXPECT_EQ(rows[1][2], std::to_string(keys_of(history_b, 2).size()));
}

// A game joins, loses its server, plays twice and quits; its save is copied. With the server back,
// the first save uploads its records and the copy then uploads the same ones again, which must
// change nothing on the server.
TEST(ClassGame, AGameOfflineKeepsEveryRecordAndUploadsItOnceWhenTheServerIsBack) {
    const std::string database = classtest::fresh_database(classtest::Backend::SQLite, "offline");
    const std::string code = classtest::class_with_teacher(database);
    // The port is chosen once and used for both servers, because the game joins by address and is
    // never told a new one.
    const int port = free_port();
    auto server = std::make_unique<ServerOnPort>(database, port);
    Scratch folder, copy;
    {
        // The inner scope ends this game before its folder is copied and before a second game
        // opens the same folder.
        Game game(folder.path);
        ASSERT_TRUE(game.ask("class join http://127.0.0.1:" + std::to_string(port) + " " + code + " 5 阿德")["accepted"]);
        // Killed only after the join was accepted: the game already belongs to the class and now
        // has nowhere to send what it records.
        server->kill_hard();
        server.reset();

        game.play_first_stage();
        game.play_first_stage();
        const json offline = game.ask("class sync 5");
        const int made = offline["pending"];
        const std::size_t answers = keys_of(game.history(), 5).size();
        EXPECT_EQ(made, static_cast<int>(answers) + 2);  // every answer and both plays
        // The count in the text is the same number: 8 answers and 2 plays would read "10 筆尚未上傳".
        EXPECT_EQ(offline["sync"], std::to_string(made) + " 筆尚未上傳");
        EXPECT_FALSE(offline["problem"].get<std::string>().empty());
        EXPECT_EQ(game.ask("quit")["ok"], true);
    }
    // The same save twice: the copy sends the very records the first one sends.
    fs::copy(folder.path, copy.path, fs::copy_options::recursive);

    // The same database as well as the same port, so the class and the student who joined before
    // are still there.
    server = std::make_unique<ServerOnPort>(database, port);
    Game game(folder.path);
    // Read by a new process, so these records come from the save. This one list is the measure for
    // both uploads below.
    const json history = game.history();
    const json back = game.ask("class sync 10");
    EXPECT_EQ(back["pending"], 0);
    EXPECT_EQ(back["sync"], "已同步");
    json status = game.ask("class status");
    EXPECT_EQ(status["server"]["answers"], keys_of(history, 5).size());
    EXPECT_EQ(plays_in(status), 2);

    Game resend(copy.path);
    EXPECT_EQ(resend.ask("class sync 10")["pending"], 0);  // acknowledged as duplicates
    status = resend.ask("class status");
    // The same totals as before the second upload, although the copy's outbox also emptied.
    EXPECT_EQ(status["server"]["answers"], keys_of(history, 5).size());
    EXPECT_EQ(plays_in(status), 2);
    EXPECT_EQ(sorted(exported_answers(database, code)), sorted(keys_of(history, 5)));
}

// The outbox as another program reads it in the save: each row's record.
std::vector<json> outbox_of(const fs::path& data_dir) {
    std::vector<json> rows;
    sqlite3* db = nullptr;
    // Opened read-only, since the game that owns this save is still running when the test looks
    // into it.
    if (sqlite3_open_v2((data_dir / "settings.db").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT body FROM class_outbox ORDER BY made", -1, &s, nullptr);
        // If the statement could not be prepared, the result is simply empty, and the caller's
        // check on the number of rows fails.
        while (s && sqlite3_step(s) == SQLITE_ROW)
            rows.push_back(json::parse(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}

// Follows one assignment from the teacher's request to the list in the game, through a play
// started from that list, into records made while the server is away, and back to the server's
// count for it.
TEST(ClassGame, AnAssignmentShowsOnTheStageSelectionAndItsRecordsCarryItsId) {
    const std::string database = classtest::fresh_database(classtest::Backend::SQLite, "assigned");
    const std::string code = classtest::class_with_teacher(database);
    const int port = free_port();
    auto server = std::make_unique<ServerOnPort>(database, port);
    classtest::Client teacher(port);
    ASSERT_EQ(teacher.sign_in("王老師", classtest::kPassword).status, 200);
    // One day ahead: 24 × 60 × 60 = 86400 seconds.
    const std::int64_t due = std::time(nullptr) + 86400;
    const classtest::Reply made = teacher.change("/api/teacher/classes/" + code + "/assignments",
                                                 {{"kind", "stage"}, {"target", "S2_Stage1_1"}, {"due_at", due}});
    ASSERT_EQ(made.status, 200) << made.text;
    const int id = made.body["id"];

    Scratch folder;
    Game game(folder.path);
    ASSERT_TRUE(game.ask("class join http://127.0.0.1:" + std::to_string(port) + " " + code + " 3 小安")["accepted"]);
    game.ask("load S1_Stage1");
    game.ask("frame 2");
    EXPECT_EQ(game.ask("object Canvas/ClassBar/Sync")["text"], "三年一班・已同步");
    // The number is that of the class's assignments, here the single one made above.
    EXPECT_EQ(game.ask("object Canvas/ClassBar/HomeworkButton/Text")["text"], "作業 1 項");
    game.ask("click Canvas/ClassBar/HomeworkButton");
    game.ask("frame 1");
    EXPECT_EQ(game.ask("object Canvas/ClassBar/Homework/Row1/Title")["text"], "第一關 會計科目分類 1級");
    EXPECT_EQ(game.ask("object Canvas/ClassBar/Homework/Row1/Progress")["text"], "尚未開始");
    game.ask("click Canvas/ClassBar/Homework/Row1/Start");
    // The row's start button opens the scene the teacher named as the target, and the status then
    // gives the assignment's id as the one being played.
    EXPECT_EQ(game.ask("frame 2")["scene"], "S2_Stage1_1");
    EXPECT_EQ(game.ask("class status")["playing"], id);

    // With the server away the records wait in the save, each carrying the assignment.
    server->kill_hard();
    server.reset();
    game.ask("key 1");
    game.ask("key 2");
    game.ask("frame 1");
    game.ask("class sync 3");
    const std::vector<json> waiting = outbox_of(folder.path);
    // Two answers and nothing else: the play has not ended, so it has no record of its own yet.
    ASSERT_EQ(waiting.size(), 2u);
    // A record without an assignment reads as 0 and fails against the id, with the record printed.
    for (const json& record : waiting) EXPECT_EQ(record.value("assignment", 0), id) << record.dump();

    server = std::make_unique<ServerOnPort>(database, port);
    EXPECT_EQ(game.ask("class sync 10")["pending"], 0);
    game.ask("load S1_Stage1");
    game.ask("frame 1");
    const json status = game.ask("class status");
    ASSERT_EQ(status["assignments"].size(), 1u);
    // Both answers were made offline, yet the server counts them for the assignment, because each
    // record carried the id with it.
    EXPECT_EQ(status["assignments"][0]["answers"], 2);
    EXPECT_EQ(status["playing"], nullptr);  // the selection ends the assignment's play
}

// A content set's file, as a teacher's folder holds it: the shipped table's header and first rows.
std::string first_rows_of(const std::string& table, int rows) {
    std::ifstream in(fs::path(JIEDAI_TEST_RESOURCES) / "ExcelData" / (table + ".csv"));
    std::string text, line;
    for (int n = 0; n <= rows && std::getline(in, line); ++n) text += line + "\n";
    return text;
}

// Changes a stored set in the database directly, past the checks of the server's upload request.
// The ASSERT inside leaves only this function, not the test that called it.
void replace_stored_files(const std::string& database, std::int64_t set, const std::string& files) {
    sqlite3* db = nullptr;
    // The database is named as "sqlite:" followed by a file path, and SQLite itself wants only the
    // path.
    ASSERT_EQ(sqlite3_open(database.substr(std::string("sqlite:").size()).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "UPDATE content_sets SET files = ?1 WHERE id = ?2", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, files.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, set);
    // An UPDATE that matches no row also ends with SQLITE_DONE, so this shows that the statement
    // ran; the refusal later in the test shows that the set really changed.
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

std::set<std::string> items_of(const json& history) {
    std::set<std::string> items;
    // "Stage1_Level1#7": the table and its row, whatever follows.
    for (const json& r : history) {
        const std::string item = r["item"];
        // Cuts at the second '#'. In "Stage1_Level1#7#x" the first is at 13 and the second at 15,
        // so the first 15 characters remain. With no second '#', find returns npos and the whole
        // text is kept.
        items.insert(item.substr(0, item.find('#', item.find('#') + 1)));
    }
    return items;
}

TEST(ClassGame, AContentSetAssignmentPlaysTheTeachersTablesThenTheGamesOwnAndARefusedSetStartsNothing) {
    const std::string database = classtest::fresh_database(classtest::Backend::SQLite, "content");
    const std::string code = classtest::class_with_teacher(database);
    const int port = free_port();
    ServerOnPort server(database, port);
    classtest::Client teacher(port);
    ASSERT_EQ(teacher.sign_in("王老師", classtest::kPassword).status, 200);
    const std::int64_t due = std::time(nullptr) + 86400;
    // Uploads a content set holding the table's first three rows, assigns it to the class and
    // returns both ids, the set's first. It uses EXPECT because ASSERT cannot return from a
    // function that has a result.
    auto assign_set = [&](const std::string& name) {
        const classtest::Reply set = teacher.change(
            "/api/teacher/content-sets", {{"name", name}, {"files", {{"ExcelData/Stage1_Level1.csv", first_rows_of("Stage1_Level1", 3)}}}});
        EXPECT_EQ(set.status, 200) << set.text;
        const classtest::Reply made = teacher.change(
            "/api/teacher/classes/" + code + "/assignments",
            {{"kind", "content"}, {"target", "S2_Stage1_1"}, {"due_at", due}, {"content_set", set.body["id"]}});
        EXPECT_EQ(made.status, 200) << made.text;
        return std::pair<std::int64_t, std::int64_t>(set.body["id"], made.body["id"]);
    };
    const auto [set, assignment] = assign_set("三題");
    // Uploaded in good order, so the server accepts both the set and its assignment; only
    // afterwards is the stored copy changed.
    const auto [tampered_set, tampered] = assign_set("被改過的教材");
    // What reaches a game is checked again there: a set changed on its way (here in the server's
    // own database) is refused by the same checker as a teacher's folder.
    replace_stored_files(database, tampered_set,
                         json{{"ExcelData/Stage1_Level1.csv",
                               "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n1,外星,租金收入,FALSE,TRUE\n"}}
                             .dump());

    Scratch folder;
    Game game(folder.path);
    ASSERT_TRUE(game.ask("class join http://127.0.0.1:" + std::to_string(port) + " " + code + " 5 小美")["accepted"]);
    game.ask("load S1_Stage1");
    game.ask("frame 2");

    const json refused = game.ask("class start " + std::to_string(tampered));
    // Exactly one notice for three problems: it names the first place and the number, and the log
    // holds the details.
    ASSERT_EQ(refused["notices"].size(), 1u) << refused.dump();
    EXPECT_EQ(refused["notices"][0], "老師的教材沒有通過檢查，這項作業無法開始：請告訴老師（ExcelData/Stage1_Level1.csv 第 1 列等 3 個問題）")
        << refused.dump();
    const std::string log = game.ask("log").dump();
    EXPECT_NE(log.find("「租金收入」在科目表是收入，這裡寫成「外星」"), std::string::npos) << log;
    EXPECT_EQ(game.ask("frame 2")["scene"], "S1_Stage1");
    // An empty "content" means the game is on its own tables, so the refused set left nothing
    // behind.
    EXPECT_EQ(game.ask("class status")["content"], "");

    const int coins = game.ask("static V x")["value"];
    const json started = game.ask("class start " + std::to_string(assignment));
    EXPECT_EQ(started["notices"].size(), 0u) << started.dump();
    EXPECT_EQ(game.ask("frame 2")["scene"], "S2_Stage1_1");
    const json playing = game.ask("class status");
    EXPECT_EQ(playing["playing"], assignment);
    // The set's files are kept in the player's data folder under the set's id, so set 1 would be
    // in content/1.
    EXPECT_EQ(fs::path(playing["content"].get<std::string>()), folder.path / "content" / std::to_string(set));
    EXPECT_EQ(game.ask("static V x")["value"], coins);  // the tables are read again, not the player
    // The scene is checked, and a frame run, before each key, so no key is sent once the play has
    // ended. At most eight keys go out: 1 to 5, then 1 to 3.
    for (int press = 0; press < 8 && game.ask("frame 1")["scene"] == "S2_Stage1_1"; ++press) game.ask("key " + std::to_string(press % 5 + 1));
    const json during = game.history();
    ASSERT_GT(during.size(), 0u);
    const std::set<std::string> the_sets_rows{"Stage1_Level1#1", "Stage1_Level1#2", "Stage1_Level1#3"};
    const std::set<std::string> asked = items_of(during);
    // std::includes needs both ranges sorted, which a std::set guarantees. It asks for a subset,
    // because a short play need not reach all three rows.
    EXPECT_TRUE(std::includes(the_sets_rows.begin(), the_sets_rows.end(), asked.begin(), asked.end())) << during.dump();

    // The stage selection ends the assignment and reads the game's own tables again.
    const int earned = game.ask("static V x")["value"];
    game.ask("load S1_Stage1");
    game.ask("frame 2");
    EXPECT_EQ(game.ask("static V x")["value"], earned);
    const json after = game.ask("class status");
    EXPECT_EQ(after["content"], "");
    EXPECT_EQ(after["playing"], nullptr);
    game.play_first_stage();
    // The set could supply only three different items, so a fourth can only have come from the
    // game's own table.
    EXPECT_GT(items_of(game.history()).size(), 3u);

    // The server counts the set's answers for its assignment.
    game.ask("class sync 10");
    game.ask("load S1_Stage1");
    game.ask("frame 2");
    const json listed = game.ask("class status");
    for (const json& a : listed["assignments"])
        if (a["id"] == assignment) {
            // `during` was taken before the play on the game's own tables, so that play's answers
            // must not be counted for the assignment.
            EXPECT_EQ(a["answers"], during.size());
        }
}

}  // namespace

namespace {

// Counts the records of whichever student is current. Unlike keys_of, it also counts unanswered
// ones.
int answers_in(Game& game) { return static_cast<int>(game.history().size()); }

// Two students take turns in one data folder. The first one's figures are noted, the second plays
// and resets, and the first one's must then be found unchanged, on the server too.
TEST(ClassGame, StudentsOnOneComputerKeepTheirCoinsHistoryAndClassApart) {
    const std::string database = classtest::fresh_database(classtest::Backend::SQLite, "students");
    const std::string code = classtest::class_with_teacher(database);
    classtest::Server server(database);
    Scratch folder;
    int first_answers = 0, first_coins = 0;
    {
        Game game(folder.path);
        ASSERT_TRUE(game.ask("class join " + server.base() + " " + code + " 8 大雄")["accepted"]);
        game.play_first_stage();
        game.ask("class sync 10");
        first_answers = answers_in(game);
        first_coins = game.ask("static V x")["value"];
        ASSERT_GT(first_answers, 0);

        const json added = game.ask("student add 小華");
        // Adding a student also switches to them and returns to the menu, so every command from
        // here on acts on number 2.
        EXPECT_EQ(added["current"], 2);
        EXPECT_EQ(added["scene"], "S0_Menu");
        // The first student is listed under a default name, even though the class was joined as
        // 大雄.
        EXPECT_EQ(added["students"], json::parse(R"([{"number":1,"name":"同學 1"},{"number":2,"name":"小華"}])"));
        EXPECT_EQ(game.ask("static V x")["value"], 0);
        EXPECT_EQ(answers_in(game), 0);
        const json apart = game.ask("class status");
        EXPECT_FALSE(apart["joined"]);
        EXPECT_EQ(apart["pending"], 0);
        game.play_first_stage();
        const int second_answers = answers_in(game);
        EXPECT_GT(second_answers, 0);

        // 重設進度 clears the one who is playing, and nobody else.
        game.ask("load S0_Settings");
        game.ask("frame 1");
        for (int press = 0; press < 3; ++press) game.ask("click Canvas/Settings/Reset");
        EXPECT_EQ(answers_in(game), 0);

        EXPECT_EQ(game.ask("student use 1")["current"], 1);
        EXPECT_EQ(answers_in(game), first_answers);
        EXPECT_EQ(game.ask("static V x")["value"], first_coins);
        const json back = game.ask("class status");
        EXPECT_TRUE(back["joined"]);
        EXPECT_EQ(back["server"]["answers"], first_answers);  // 小華's answers never went to 大雄's class
        // Switches away from student 1 just before quitting, so that the check on reopening can
        // tell the last player from the first in the list.
        game.ask("student use 2");
        EXPECT_EQ(game.ask("quit")["ok"], true);
    }
    // The computer opens with whoever played last.
    Game again(folder.path);
    EXPECT_EQ(again.ask("student list")["current"], 2);
    // Still empty in a new process, so the reset was saved and not just shown.
    EXPECT_EQ(answers_in(again), 0);
    EXPECT_EQ(again.refused("student use 9")["error"], "no student 9 on this computer");
}

}  // namespace
