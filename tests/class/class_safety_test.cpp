// What the class server refuses, and how: passwords, sessions and CSRF, guessing, scoped
// device tokens, size limits, hostile input.
#include <gtest/gtest.h>

#include <ctime>

#include "class/class_fixture.h"
#include "class/database.h"

namespace classtest {
namespace {

using nlohmann::json;

// Gives each test a SQLite database, a running server and a client of its own, so lockouts and
// sessions from one test do not reach the next. The client starts without a session, and a test
// that needs the teacher signs in itself.
class ClassSafety : public ::testing::Test {
protected:
    void SetUp() override {
        database = fresh_database(Backend::SQLite, "safety");
        // The class and its teacher are written by the command line program before the server
        // starts on the same database.
        code = class_with_teacher(database);
        server = std::make_unique<Server>(database);
        client = std::make_unique<Client>(server->port());
    }
    std::string database, code;
    std::unique_ptr<Server> server;
    std::unique_ptr<Client> client;
};

TEST_F(ClassSafety, PasswordsAreKeptAsArgon2idHashes) {
    // Opens the database directly, beside the running server, to see what is really stored. SetUp
    // made one teacher, so the first row is that teacher's.
    auto db = classroom::open_database(database);
    std::string hash;
    db->read([&](classroom::Transaction& tx) { hash = tx.query("SELECT password_hash FROM teachers")[0].text(0); });
    // rfind with position 0 can match only at the very start, so a result of 0 means that the hash
    // begins with this prefix.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find(kPassword), std::string::npos);
    EXPECT_EQ(run_class({"add-teacher", "短", "--database", database}, "1234567\n").code, 1);  // under 8 characters
    // The password is long enough here. What makes the command fail is the name, which SetUp
    // already used.
    EXPECT_EQ(run_class({"add-teacher", "王老師", "--database", database}, "another password\n").code, 1);
}

TEST_F(ClassSafety, SessionsAreHttpOnlyCookiesAndEveryChangeNeedsTheCsrfToken) {
    const Reply signed_in = client->sign_in("王老師", kPassword);
    ASSERT_EQ(signed_in.status, 200);
    const std::string cookie = signed_in.header("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
    // The server gives out the session's token again here, and it must be the one handed over at
    // sign-in.
    EXPECT_EQ(client->get("/api/teacher/me").body["csrf"], client->csrf);

    const std::string path = "/api/teacher/classes";
    // Each refused request differs from an accepted one in a single way: no token, a wrong token,
    // the right token with a foreign Origin, and the right token with a form body. The last needs
    // post_raw because post sends JSON.
    EXPECT_EQ(client->post(path, {{"name", "無權杖"}}).status, 403);
    EXPECT_EQ(client->post(path, {{"name", "錯權杖"}}, {{"X-CSRF-Token", client->csrf + "x"}}).status, 403);
    EXPECT_EQ(client->post(path, {{"name", "別的網站"}}, {{"X-CSRF-Token", client->csrf}, {"Origin", "http://evil.example"}}).status, 403);
    EXPECT_EQ(client->post_raw(path, "name=表單", "application/x-www-form-urlencoded", {{"X-CSRF-Token", client->csrf}}).status, 415);
    EXPECT_EQ(client->change(path, {{"name", "二年三班"}}).status, 200);
    EXPECT_EQ(client->get(path).body["classes"].size(), 2u);  // only the one with the token was made

    // Signed out, the cookie is worth nothing.
    ASSERT_EQ(client->change("/api/teacher/sign-out", json::object()).status, 200);
    // The client does not forget its cookie on sign-out and still sends it here. The 401 therefore
    // shows that the server itself ended the session.
    EXPECT_EQ(client->get("/api/teacher/me").status, 401);
    EXPECT_EQ(client->get("/api/teacher/classes/" + code + "/overview").status, 401);
}

TEST_F(ClassSafety, SignInAttemptsAreLimited) {
    // These five failures are still answered as plain wrong passwords. The sixth attempt is the
    // one that meets the lock.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(client->sign_in("王老師", "wrong password").status, 401) << i;
    const Reply locked = client->sign_in("王老師", kPassword);  // even the right password, for a while
    EXPECT_EQ(locked.status, 429);
    // The header counts in seconds, so the wait is ten minutes.
    EXPECT_EQ(locked.header("Retry-After"), "600");
    EXPECT_EQ(locked.body["error"], "too_many_attempts");
    // Another teacher is not locked out by them.
    run_class({"add-teacher", "李老師", "--database", database}, kPassword + "\n");
    // This sign-in comes from the same address as the failures, so its success shows that those
    // five counted against the name alone.
    EXPECT_EQ(client->sign_in("李老師", kPassword).status, 200);
    // Guessing class codes is limited per address as well.
    int refused = 0;
    // The 22 letters and digits give 22 different codes, from QQQQQ2 to QQQQQP. At least two must
    // be answered 429, so no more than 20 guesses get through.
    for (int i = 0; i < 22; ++i)
        refused += client->post("/api/v1/join", {{"code", "QQQQQ" + std::string(1, "23456789ABCDEFGHJKLMNP"[i])}, {"seat", 1}, {"nickname", "x"}}).status == 429;
    EXPECT_GE(refused, 2);
}

TEST_F(ClassSafety, ADeviceTokenReachesItsOwnSeatAndNothingElse) {
    ASSERT_EQ(client->sign_in("王老師", kPassword).status, 200);
    const std::string other_code = client->change("/api/teacher/classes", {{"name", "別班"}}).body["code"];
    // Both students sit in seat 1 of classes that belong to the same teacher, so the seat number
    // cannot tell them apart.
    const std::string mine = join(*client, code, 1, "甲"), theirs = join(*client, other_code, 1, "乙");
    const auto as = [](const std::string& token) { return httplib::Headers{{"Authorization", "Bearer " + token}}; };
    // The other student gets one answer first. If the claim below were credited to that student,
    // the count would rise to 2.
    ASSERT_EQ(client->post("/api/v1/records", {{"records", json::array({answer("their-0001", "S2_Stage1_1", "x", "right")})}}, as(theirs)).status, 200);
    // A record cannot name another seat or class: the token alone says whose it is.
    json claim = answer("mine-00001", "S2_Stage1_1", "x", "right");
    claim["seat"] = 2;
    claim["class"] = other_code;
    // The extra fields do not make the upload fail. The counts that follow show that the record
    // went to the sender's own seat and class.
    ASSERT_EQ(client->post("/api/v1/records", {{"records", json::array({claim})}}, as(mine)).status, 200);
    EXPECT_EQ(client->get("/api/v1/me", as(mine)).body["answers"], 1);
    EXPECT_EQ(client->get("/api/v1/me", as(theirs)).body["answers"], 1);
    EXPECT_EQ(client->get("/api/v1/me", as(mine)).body["class"]["code"], code);

    // A content set assigned to the other class is not this student's.
    const std::string bank = shipped_bank();
    const std::int64_t set = client->change("/api/teacher/content-sets", {{"name", "別班的"}, {"files", {{"ExcelData/QuestionBank.csv", bank}}}}).body["id"];
    // The assignment is what opens the set to students, so it has to exist before the two requests
    // below are compared.
    client->change("/api/teacher/classes/" + other_code + "/assignments",
                   {{"kind", "content"}, {"target", "S2_Stage1"}, {"due_at", std::time(nullptr) + 3600}, {"content_set", set}});
    EXPECT_EQ(client->get("/api/v1/content-sets/" + std::to_string(set), as(theirs)).status, 200);
    // The token is valid, so this is not a 401. A set that the student's class was not given is
    // answered as not found.
    EXPECT_EQ(client->get("/api/v1/content-sets/" + std::to_string(set), as(mine)).status, 404);

    // No student token opens the teacher's pages, and no made-up token anything.
    Client student(server->port());
    for (const std::string& path : {std::string("/api/teacher/classes"), "/api/teacher/classes/" + code + "/overview",
                                    "/api/teacher/classes/" + code + "/students/1",
                                    "/api/teacher/classes/" + code + "/export/answers.csv"}) {
        EXPECT_EQ(student.get(path, as(mine)).status, 401) << path;
    }
    const std::string forged = "jd1." + std::string(43, 'A');
    // The made-up tokens are a prefix with 43 letters, the prefix alone, unrelated text, and a
    // real token with one character added.
    for (const std::string& token : {forged, std::string("jd1."), std::string("garbage"), mine + "x"}) {
        EXPECT_EQ(student.get("/api/v1/me", as(token)).status, 401) << token;
        // The batch is empty, so the refusal can only come from the token.
        EXPECT_EQ(student.post("/api/v1/records", {{"records", json::array()}}, as(token)).body["error"], "unauthorized");
    }
    EXPECT_EQ(student.get("/api/v1/me").status, 401);
    // Another teacher's session does not open this class.
    run_class({"add-teacher", "李老師", "--database", database}, kPassword + "\n");
    Client other(server->port());
    ASSERT_EQ(other.sign_in("李老師", kPassword).status, 200);
    // The session is valid but belongs to another teacher, so the class is answered as not found
    // and not as 401.
    EXPECT_EQ(other.get("/api/teacher/classes/" + code + "/overview").status, 404);
    EXPECT_EQ(other.get("/api/teacher/classes").body["classes"].size(), 0u);
}

TEST_F(ClassSafety, OversizedMalformedAndHostileUploadsAreRefusedClearly) {
    const std::string token = join(*client, code, 5, "五號");
    const httplib::Headers as = {{"Authorization", "Bearer " + token}};
    json many = json::array();
    // The records have different ids and are otherwise well formed, so their number is the only
    // reason to refuse the batch.
    for (int i = 0; i < 201; ++i) many.push_back(answer("many-" + std::to_string(100000 + i), "S2_Stage1_1", "x", "right"));
    const Reply too_many = client->post("/api/v1/records", {{"records", many}}, as);
    EXPECT_EQ(too_many.status, 413);
    EXPECT_EQ(too_many.body["error"], "too_many_records");
    // 300 * 1024 makes 307200 spaces, which is not JSON either. Getting 413 and not 400 shows that
    // the size is judged before the content. The error name tells this 413 from the one above.
    const Reply too_large = client->post_raw("/api/v1/records", std::string(300 * 1024, ' '), "application/json", as);
    EXPECT_EQ(too_large.status, 413);
    EXPECT_EQ(too_large.body["error"], "too_large");
    struct Case {
        std::string body;
        std::string type;
        int status;
        const char* error;
    };
    // In turn: JSON that breaks off, records as an object instead of an array, an array where the
    // object should be, and a good body under the wrong content type.
    const Case refused[] = {
        {"{\"records\": [", "application/json", 400, "malformed_json"},
        {"{\"records\": {}}", "application/json", 400, "malformed_batch"},
        {"[1, 2]", "application/json", 400, "malformed_batch"},
        {"{\"records\": []}", "text/plain", 415, "unsupported_media_type"},
    };
    for (const Case& c : refused) {
        const Reply r = client->post_raw("/api/v1/records", c.body, c.type, as);
        EXPECT_EQ(r.status, c.status) << c.body;
        EXPECT_EQ(r.body["error"], c.error) << c.body;
    }
    // Nothing from the refused uploads was kept, so the batch of 201 was turned away whole and not
    // cut down to a permitted size.
    EXPECT_EQ(client->get("/api/v1/me", as).body["answers"], 0);

    // Text that would be SQL is stored as the text it is.
    const std::string sly = "x'); DROP TABLE answers; --";
    const std::string sly_token = join(*client, code, 6, "x';DROP TABLE x");
    // The text goes in as stage, item and given answer at once, and the nickname carries SQL as
    // well, so several columns are tried in one go.
    json record = answer("sly-000001", sly, sly, "wrong", sly, "貸方");
    ASSERT_EQ(client->post("/api/v1/records", {{"records", json::array({record})}}, {{"Authorization", "Bearer " + sly_token}}).body["stored"], 1);
    ASSERT_EQ(client->sign_in("王老師", kPassword).status, 200);
    const Reply student = client->get("/api/teacher/classes/" + code + "/students/6");
    EXPECT_EQ(student.body["nickname"], "x';DROP TABLE x");
    // This student sent a single record, so the first entry of the history is the one stored
    // above.
    EXPECT_EQ(student.body["history"][0]["given"], sly);
    // Seats 5 and 6 are both still listed, so the tables outlived the upload.
    EXPECT_EQ(client->get("/api/teacher/classes/" + code + "/overview").body["students"].size(), 2u);
}

TEST_F(ClassSafety, TheServerListensOnLoopbackUnlessToldOtherwise) {
    // The default address, when this machine's port 8080 is free to show it.
    test::Process serve({JIEDAI_CLASS_BINARY, "serve", "--database", database}, {}, test::Process::kStdout);
    // The program prints its address only once it listens, so an empty line is taken to mean that
    // it could not get the port. The test is then skipped, including the checks after this point.
    const std::string line = serve.read_line(std::chrono::seconds(20));
    if (line.empty()) GTEST_SKIP() << "port 8080 is in use on this machine";
    EXPECT_EQ(line, "jiedai-class listening on http://127.0.0.1:8080");
    // run_class waits for the program to end, so both calls rely on serve giving up at startup. An
    // unusable address exits with 2, an unusable database URL with 1.
    EXPECT_EQ(run_class({"serve", "--listen", "nonsense", "--database", database}).code, 2);
    EXPECT_EQ(run_class({"serve", "--database", "mysql://x"}).code, 1);
}

TEST_F(ClassSafety, ANewerServersDatabaseIsLeftAlone) {
    auto db = classroom::open_database(database);
    // Version 99 plays a migration that only a newer program would know. The row is written
    // straight into the table, as that program would have left it.
    db->run([](classroom::Transaction& tx) { tx.query("INSERT INTO schema_migrations (version, applied_at) VALUES (99, 0)"); });
    // SetUp ran the same command with success on this database, so the added row is what makes it
    // fail now.
    const Ran refused = run_class({"add-class", "x", "--teacher", "王老師", "--database", database});
    EXPECT_EQ(refused.code, 1);
}

}  // namespace
}  // namespace classtest
