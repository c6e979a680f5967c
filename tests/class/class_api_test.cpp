// The class server through its own HTTP API, on SQLite and on PostgreSQL: joining, uploading
// (stored once, resends acknowledged, bad records refused), what the dashboard reads from the
// records, assignments, content sets and the CSV exports.
#include <gtest/gtest.h>

#include <ctime>

#include "class/class_fixture.h"

namespace classtest {
namespace {

using nlohmann::json;

// Fixture shared by the tests below. SetUp prepares a database for the backend under test, holding
// one class with its teacher, and starts a server on it; the tests then act only through HTTP
// requests and, for exports, the command line on the same database. Students are known by the
// bearer token that joining returns, while the teacher signs in on the same client and later
// teacher requests rely on that session. Googletest builds a new fixture object for each test and
// each backend, so no joined student or stored record is carried over through these members.
class ClassApi : public ::testing::TestWithParam<Backend> {
protected:
    // The order matters: the class must be in the database before its code can be used, and the
    // client needs the port of a server that is already running.
    void SetUp() override {
        database = fresh_database(GetParam(), "api");
        code = class_with_teacher(database);
        server = std::make_unique<Server>(database);
        client = std::make_unique<Client>(server->port());
    }
    // Sends the records as the student who owns the token. The reply is returned unchecked, so a
    // caller can expect a refusal such as 401 as easily as a 200.
    Reply upload(const std::string& token, const json& records) {
        return client->post("/api/v1/records", {{"records", records}}, {{"Authorization", "Bearer " + token}});
    }
    std::string database, code;
    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    std::unique_ptr<Server> server;
    std::unique_ptr<Client> client;
};

// Joining is tried first with a badly typed code, then from a second computer, then with a table
// of requests that must fail.
TEST_P(ClassApi, JoinFoldsTheCodeAndKeepsOneStudentPerSeat) {
    std::string lower = code;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values other than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A code such as ABCDEF is sent as "abc def", and the nickname carries a space at each end;
    // the reply must show the code in its stored form and the nickname trimmed.
    const Reply first = client->post("/api/v1/join", {{"code", lower.substr(0, 3) + " " + lower.substr(3)}, {"seat", 7}, {"nickname", " 小明 "}});
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(first.body["class"]["code"], code);
    EXPECT_EQ(first.body["nickname"], "小明");
    // The same seat and nickname from another computer: the same student, a second token.
    const Reply again = client->post("/api/v1/join", {{"code", code}, {"seat", 7}, {"nickname", "小明"}});
    ASSERT_EQ(again.status, 200);
    EXPECT_NE(again.body["token"], first.body["token"]);
    // The upload uses the first token and the count is read with the second. One answer seen
    // through the other token shows that both belong to the same student.
    ASSERT_EQ(upload(first.body["token"], json::array({answer("rec-first-1", "S2_Stage2_1", "a#1", "right")})).status, 200);
    const Reply me = client->get("/api/v1/me", {{"Authorization", "Bearer " + again.body["token"].get<std::string>()}});
    EXPECT_EQ(me.body["answers"], 1);

    struct Case {
        json body;
        int status;
        const char* error;
    };
    // Each row breaks one rule. Seats 0 and 100 lie just outside the allowed range, and "3" shows
    // that a string is not converted to a number. The long nickname has 17 characters. The last
    // row needs a well-formed code that no class has, so it switches to ABCDEG if this class
    // happens to be ABCDEF.
    const Case refused[] = {
        {{{"code", code}, {"seat", 7}, {"nickname", "小華"}}, 409, "seat_taken"},
        {{{"code", "ABCDE"}, {"seat", 1}, {"nickname", "x"}}, 400, "invalid_code"},
        {{{"code", "AB0DEF"}, {"seat", 1}, {"nickname", "x"}}, 400, "invalid_code"},  // 0 is never in a code
        {{{"code", code}, {"seat", 0}, {"nickname", "x"}}, 400, "invalid_seat"},
        {{{"code", code}, {"seat", 100}, {"nickname", "x"}}, 400, "invalid_seat"},
        {{{"code", code}, {"seat", "3"}, {"nickname", "x"}}, 400, "invalid_seat"},
        {{{"code", code}, {"seat", 3}, {"nickname", ""}}, 400, "invalid_nickname"},
        {{{"code", code}, {"seat", 3}, {"nickname", "一二三四五六七八九十一二三四五六七"}}, 400, "invalid_nickname"},
        {{{"code", code}, {"seat", 3}, {"nickname", "a\nb"}}, 400, "invalid_nickname"},
        {{{"code", code == "ABCDEF" ? "ABCDEG" : "ABCDEF"}, {"seat", 3}, {"nickname", "x"}}, 404, "class_not_found"},
    };
    // EXPECT lets the remaining rows run after a failure, and the dumped body tells which row it
    // was.
    for (const Case& c : refused) {
        const Reply r = client->post("/api/v1/join", c.body);
        EXPECT_EQ(r.status, c.status) << c.body.dump();
        EXPECT_EQ(r.body["error"], c.error) << c.body.dump();
        EXPECT_FALSE(r.body["message"].get<std::string>().empty());
    }
}

// One batch mixes good, repeated, conflicting and malformed records. Each must get its own
// verdict, without a bad record spoiling its neighbours, and sending the batch again must change
// nothing.
TEST_P(ClassApi, EveryRecordIsStoredOnceAndEveryResendIsAcknowledged) {
    const std::string token = join(*client, code, 3, "小華");
    const std::int64_t week_ago = std::time(nullptr) - 7 * 86400;  // a game that was offline for a week
    json batch = json::array({answer("4f1c2e7a-0001", "S2_Stage2_1", "Stage1_Level1#7#增加", "wrong", "借方", "貸方", week_ago),
                  answer("4f1c2e7a-0002", "S2_Stage2_1", "Stage1_Level1#7#增加", "right", "貸方", "貸方"),
                  play("4f1c2e7a-0003", "S2_Stage2_1", 10, 1, true)});
    batch.push_back(batch[1]);  // the same record twice in one batch
    // The copy starts from the first record but takes the second one's id. Its outcome then agrees
    // with the record stored under that id while the given answer still differs (借方 against 貸方),
    // so comparing ids and outcomes alone would not reveal the conflict.
    json conflicting = batch[0];
    conflicting["outcome"] = "right";
    conflicting["id"] = "4f1c2e7a-0002";  // a replayed id carrying other content
    batch.push_back(conflicting);
    json bad_outcome = answer("4f1c2e7a-0004", "S2_Stage2_1", "x", "right");
    bad_outcome["outcome"] = "maybe";
    // Three days ahead is refused as out_of_range, while the week-old answer above is accepted:
    // late delivery is normal, a time well in the future is not.
    json future = answer("4f1c2e7a-0005", "S2_Stage2_1", "x", "right", "a", "a", std::time(nullptr) + 3 * 86400);
    json no_id = answer("short", "S2_Stage2_1", "x", "right");
    batch.push_back(bad_outcome);
    batch.push_back(future);
    batch.push_back(no_id);
    // An element that is not even a JSON object must be refused by itself and not fail the whole
    // request.
    batch.push_back("not a record");

    const Reply first = upload(token, batch);
    ASSERT_EQ(first.status, 200) << first.text;
    // Verdicts come back in the order of the batch, so position i here describes record i. An
    // empty second string means that no error is compared for that record.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"stored", ""}, {"stored", ""}, {"stored", ""}, {"duplicate", ""}, {"refused", "conflict"},
        {"refused", "invalid_record"}, {"refused", "out_of_range"}, {"refused", "invalid_record"},
        {"refused", "invalid_record"}};
    // This stops the test on a size mismatch, because the loop below indexes the results by the
    // expected positions.
    ASSERT_EQ(first.body["results"].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(first.body["results"][i]["status"], expected[i].first) << i;
        if (*expected[i].second) {
            EXPECT_EQ(first.body["results"][i]["error"], expected[i].second) << i;
        }
    }
    // The three counts cover the whole batch: 3 + 1 + 5 = 9 records.
    EXPECT_EQ(first.body["stored"], 3);
    EXPECT_EQ(first.body["duplicates"], 1);
    EXPECT_EQ(first.body["refused"], 5);

    // The game resends the whole batch (its answer was lost): nothing new is kept.
    const Reply resent = upload(token, batch);
    EXPECT_EQ(resent.body["stored"], 0);
    // The three records stored before and the copy inside the batch now all count as duplicates.
    // The conflicting record is still refused and is not among these four.
    EXPECT_EQ(resent.body["duplicates"], 4);
    const Reply me = client->get("/api/v1/me", {{"Authorization", "Bearer " + token}});
    EXPECT_EQ(me.body["answers"], 2);
    EXPECT_EQ(me.body["plays"], 1);
    // The first content of the replayed id is the one kept.
    const Ran csv = run_class({"export", code, "--answers", "--database", database});
    // The row of the first record must still read 答錯 (wrong). The altered copy marked right was
    // sent under another id and must not have turned this row into 答對.
    EXPECT_EQ(csv.out.find("\"答對\",\"2.5\",\"負債\",\"4f1c2e7a-0001\""), std::string::npos);
    EXPECT_NE(csv.out.find("\"答錯\",\"2.5\",\"負債\",\"4f1c2e7a-0001\""), std::string::npos) << csv.out;
}

// Two students send a small, known set of records, and each figure in the overview, item, student
// and export views is checked against a count done by hand.
TEST_P(ClassApi, TheDashboardCountsWhatTheGamesSent) {
    // The second nickname begins with an equals sign and contains quotes, for the export checks at
    // the end.
    const std::string a = join(*client, code, 1, "阿美"), b = join(*client, code, 2, "=HYPERLINK(\"x\")");
    // Seat 1 has one right answer out of three, and two mock papers: 60 right with 20 wrong, then
    // 72 right with 8 wrong.
    ASSERT_EQ(upload(a, json::array({answer("a-000001", "S2_Stage2_1", "Stage1_Level1#7#增加", "right", "貸方"),
                         answer("a-000002", "S2_Stage2_1", "Stage1_Level1#8#減少", "wrong", "貸方", "借方"),
                         answer("a-000003", "S2_Topic_3", "bank#12", "wrong", "B", "A"),
                         play("a-000004", "S2_MockExam", 60, 20, true), play("a-000005", "S2_MockExam", 72, 8, true)}))
                  .status,
              200);
    // Seat 2 has no right answer: two wrong ones and a timeout, which carries an empty given
    // answer.
    ASSERT_EQ(upload(b, json::array({answer("b-000001", "S2_Stage2_1", "Stage1_Level1#8#減少", "wrong", "貸方", "借方"),
                         answer("b-000002", "S2_Stage2_1", "Stage1_Level1#8#減少", "timeout", "", "借方"),
                         answer("b-000003", "S2_Topic_3", "bank#12", "wrong", "C", "A")}))
                  .status,
              200);
    ASSERT_EQ(client->sign_in("王老師", kPassword).status, 200);

    const Reply overview = client->get("/api/teacher/classes/" + code + "/overview");
    ASSERT_EQ(overview.status, 200) << overview.text;
    // Three answers from each student make six; the two mock papers are plays and are not counted
    // here.
    EXPECT_EQ(overview.body["answers"], 6);
    EXPECT_EQ(overview.body["right"], 1);
    // One right of six is 16.67 percent, reported rounded to 17.
    EXPECT_EQ(overview.body["accuracy"], 17);
    // This is a reference into the overview reply, so that reply must stay alive while it is used.
    const json& amei = overview.body["students"][0];
    EXPECT_EQ(amei["nickname"], "阿美");
    EXPECT_EQ(amei["cells"]["S2_Stage2_1"]["accuracy"], 50);
    EXPECT_EQ(amei["cells"]["S2_Topic_3"]["accuracy"], 0);
    EXPECT_EQ(overview.body["students"][1]["timeouts"], 1);
    // The answers touch two stages. The mock exam has only plays, so it gets no column of its own
    // here.
    ASSERT_EQ(overview.body["stages"].size(), 2u);
    EXPECT_EQ(overview.body["stages"][0]["title"], "第二關 借貸方向 1級");
    EXPECT_EQ(overview.body["days"].back()["answers"], 6);

    // Distractors: the direction missed by both, with the wrong side chosen twice.
    const Reply items = client->get("/api/teacher/classes/" + code + "/items");
    const json& directions = items.body["groups"][1];
    ASSERT_EQ(directions["kind"], "direction");
    EXPECT_EQ(directions["items"][0]["item"], "Stage1_Level1#8#減少");
    // Seat 1 missed this item once and seat 2 twice, the timeout included, which makes three
    // misses.
    EXPECT_EQ(directions["items"][0]["misses"], 3);
    // Only two of the three misses have an answer to show: the timeout gave none, so it adds to
    // the misses but not to the wrong answers.
    EXPECT_EQ(directions["items"][0]["wrong_answers"], json::parse(R"([{"given":"貸方","count":2}])"));
    const json& questions = items.body["groups"][3];
    // The students chose B and C on the same question, so two different wrong answers are listed.
    EXPECT_EQ(questions["items"][0]["wrong_answers"].size(), 2u);

    const Reply student = client->get("/api/teacher/classes/" + code + "/students/1");
    // Seat 1 sent five records: the three answers form the history and the two plays appear as
    // papers.
    EXPECT_EQ(student.body["history"].size(), 3u);
    ASSERT_EQ(student.body["papers"].size(), 2u);
    // The score is the share of right answers: 60 of 80 is 75, and 72 of 80 is 90.
    EXPECT_DOUBLE_EQ(student.body["papers"][0]["score"].get<double>(), 75.0);
    EXPECT_DOUBLE_EQ(student.body["papers"][1]["score"].get<double>(), 90.0);
    EXPECT_EQ(student.body["topics"][0]["name"], "負債");
    EXPECT_EQ(client->get("/api/teacher/classes/" + code + "/students/9").status, 404);

    // The exports: a byte order mark, one row per student and per answer, the same from the
    // dashboard and from the command line; a nickname that looks like a formula stays text.
    const Reply students_csv = client->get("/api/teacher/classes/" + code + "/export/students.csv");
    EXPECT_EQ(students_csv.header("Content-Type"), "text/csv; charset=utf-8");
    // Searching with rfind from position 0 can match only at the very start, so this checks that
    // the text begins with the mark and the header.
    EXPECT_EQ(students_csv.text.rfind("\xEF\xBB\xBF\"座號\",\"暱稱\"", 0), 0u) << students_csv.text;
    // The leading apostrophe makes a spreadsheet read the nickname as text, and the quotes inside
    // the field are doubled as CSV requires.
    EXPECT_NE(students_csv.text.find("\"2\",\"'=HYPERLINK(\"\"x\"\")\""), std::string::npos) << students_csv.text;
    EXPECT_NE(students_csv.text.find("\"1\",\"阿美\",\"3\",\"1\",\"33\",\"0\""), std::string::npos) << students_csv.text;
    EXPECT_NE(students_csv.text.find("\"2\",\"90\",\"90\""), std::string::npos);  // two papers, best 90, last 90
    EXPECT_EQ(run_class({"export", code, "--students", "--database", database}).out, students_csv.text);
    const Reply answers_csv = client->get("/api/teacher/classes/" + code + "/export/answers.csv");
    // Seven line ends are one header and six answers.
    EXPECT_EQ(std::count(answers_csv.text.begin(), answers_csv.text.end(), '\n'), 7);
    EXPECT_EQ(run_class({"export", code, "--answers", "--database", database}).out, answers_csv.text);
    EXPECT_EQ(run_class({"export", "ZZZZZZ", "--answers", "--database", database}).code, 1);
}

// Follows one topic assignment from creation to completion, then a content set from a rejected
// upload to a student fetching it.
TEST_P(ClassApi, AssignmentsReachTheirStudentsWithProgressAndContentSets) {
    const std::string two = join(*client, code, 2, "二號"), three = join(*client, code, 3, "三號");
    ASSERT_EQ(client->sign_in("王老師", kPassword).status, 200);
    const std::int64_t due = std::time(nullptr) + 86400;
    const Reply topic = client->change("/api/teacher/classes/" + code + "/assignments",
                                       {{"kind", "topic"}, {"target", "S2_Topic_3"}, {"seats", {2}}, {"due_at", due}});
    ASSERT_EQ(topic.status, 200) << topic.text;
    EXPECT_EQ(topic.body["title"], "主題練習：分錄");
    struct Case {
        json body;
        const char* error;
    };
    // In turn: a target that is no topic, an unknown kind, a due time long past, a seat below the
    // range, and a content set id that does not exist.
    const Case refused[] = {
        {{{"kind", "topic"}, {"target", "S2_Stage1_1"}, {"due_at", due}}, "invalid_target"},
        {{{"kind", "quiz"}, {"target", "S2_Topic_3"}, {"due_at", due}}, "invalid_target"},
        {{{"kind", "mock"}, {"target", "S2_MockExam"}, {"due_at", 1000}}, "invalid_due"},
        {{{"kind", "mock"}, {"target", "S2_MockExam"}, {"due_at", due}, {"seats", {0}}}, "invalid_seats"},
        {{{"kind", "content"}, {"target", "S2_Stage1_1"}, {"due_at", due}, {"content_set", 999}}, "invalid_content_set"},
    };
    for (const Case& c : refused) {
        const Reply r = client->change("/api/teacher/classes/" + code + "/assignments", c.body);
        EXPECT_EQ(r.status, 400) << c.body.dump();
        EXPECT_EQ(r.body["error"], c.error) << c.body.dump();
    }

    // Each call asks the server again, so progress is current. The plain auto return type copies
    // the array out of the temporary reply; returning a reference would leave it dangling.
    const auto assignments = [&](const std::string& token) {
        return client->get("/api/v1/assignments", {{"Authorization", "Bearer " + token}}).body["assignments"];
    };
    // Exactly one assignment also shows that none of the refused requests left anything behind.
    ASSERT_EQ(assignments(two).size(), 1u);
    EXPECT_EQ(assignments(three).size(), 0u);  // assigned to seat 2 only
    EXPECT_EQ(assignments(two)[0]["progress"]["done"], false);
    // Read after the assignment was created, so records stamped with it do not predate the
    // assignment. The answer stamped an hour earlier does, and must not count towards progress.
    const std::int64_t now = std::time(nullptr);
    ASSERT_EQ(upload(two, json::array({answer("p-000001", "S2_Topic_3", "bank#40", "right", "A", "A", now),
                                       play("p-000002", "S2_Topic_3", 20, 0, true, now),
                                       answer("p-000003", "S2_Topic_3", "bank#41", "right", "A", "A", now - 3600)}))
                  .status,
              200);
    const json progress = assignments(two)[0]["progress"];
    // Of the two answers uploaded, only the one given after the assignment was made is counted.
    EXPECT_EQ(progress["answers"], 1);
    EXPECT_EQ(progress["done"], true);
    // In the teacher's list, done is a number of students, not the true or false that a student
    // sees.
    EXPECT_EQ(client->get("/api/teacher/classes/" + code + "/assignments").body["assignments"][0]["done"], 1);

    // A content set: refused with the checker's file and line, kept once it passes.
    const std::string bank = shipped_bank();
    std::string broken = bank;
    const auto key = broken.find(",D,", broken.find('\n'));  // the first question's key, on line 2
    broken.replace(key, 3, ",E,");
    const Reply bad = client->change("/api/teacher/content-sets",
                                     {{"name", "壞教材"}, {"files", {{"ExcelData/QuestionBank.csv", broken}}}});
    ASSERT_EQ(bad.status, 422) << bad.text;
    ASSERT_EQ(bad.body["problems"].size(), 1u) << bad.body["problems"].dump();
    EXPECT_EQ(bad.body["problems"][0].get<std::string>().rfind("ExcelData/QuestionBank.csv 第 2 列", 0), 0u)
        << bad.body["problems"].dump();
    // A file name that climbs out of the content folder is refused with the same status as faulty
    // content.
    EXPECT_EQ(client->change("/api/teacher/content-sets", {{"name", "x"}, {"files", {{"../etc/passwd", "x"}}}}).status, 422);
    // The added question takes the next number after the existing rows, so the bank stays in
    // sequence and should pass the checker.
    const Reply good = client->change(
        "/api/teacher/content-sets",
        {{"name", "第三週"}, {"files", {{"ExcelData/QuestionBank.csv", bank + std::to_string(bank_rows(bank) + 1) + ",分錄,以現金購買文具，分錄為何？,借 文具用品／貸 現金,借 現金／貸 文具用品,借 文具用品／貸 應付帳款,借 應付帳款／貸 現金,A,現金減少記貸方。\n"}}}});
    ASSERT_EQ(good.status, 200) << good.text;
    const std::int64_t set = good.body["id"];
    const std::string path = "/api/v1/content-sets/" + std::to_string(set);
    EXPECT_EQ(client->get(path, {{"Authorization", "Bearer " + two}}).status, 404);  // not assigned yet
    // No seats are given, so the assignment goes to the whole class; that is why seat 3 can fetch
    // the set below.
    ASSERT_EQ(client->change("/api/teacher/classes/" + code + "/assignments",
                             {{"kind", "content"}, {"target", "S2_Stage1"}, {"due_at", due}, {"content_set", set}})
                  .status,
              200);
    const Reply fetched = client->get(path, {{"Authorization", "Bearer " + three}});
    ASSERT_EQ(fetched.status, 200);
    // Finding the added question proves that the uploaded file is served and not the shipped bank.
    EXPECT_NE(fetched.body["files"]["ExcelData/QuestionBank.csv"].get<std::string>().find("以現金購買文具"), std::string::npos);
}

// Seat 4 is removed with records kept and seat 5 with records deleted, and each effect is checked
// from both the student's and the teacher's side.
TEST_P(ClassApi, ATeacherRemovesAStudentKeepingOrDeletingTheirRecords) {
    const std::string kept = join(*client, code, 4, "阿凱"), dropped = join(*client, code, 5, "小芬");
    const std::string kept_again = join(*client, code, 4, "阿凱");  // the same student on a second computer
    for (const auto& [token, id] : {std::pair{kept, "kept-00001"}, std::pair{dropped, "drop-00001"}})
        ASSERT_EQ(upload(token, json::array({answer(id, "S2_Stage1_1", "Stage1_Level1#1", "right", "收入", "收入")})).body["stored"], 1);
    ASSERT_EQ(client->sign_in("王老師", kPassword).status, 200);
    const std::string base = "/api/teacher/classes/" + code + "/students/";
    const auto as = [](const std::string& token) { return httplib::Headers{{"Authorization", "Bearer " + token}}; };

    // A change like every other: the session's CSRF token, a JSON body, a choice made.
    EXPECT_EQ(client->post(base + "4/remove", {{"records", "keep"}}).status, 403);
    EXPECT_EQ(client->change(base + "4/remove", json::object()).body["error"], "invalid_choice");
    EXPECT_EQ(client->change(base + "9/remove", {{"records", "keep"}}).status, 404);
    // After three rejected removals the student's token must still work, so a refused request has
    // no partial effect.
    EXPECT_EQ(client->get("/api/v1/me", as(kept)).status, 200);

    // Kept: every token of theirs stops, their records stay in the reports, the seat stays theirs.
    ASSERT_EQ(client->change(base + "4/remove", {{"records", "keep"}}).body["records"], "kept");
    // Removal applies to the student and not to one token, so the second computer is shut out as
    // well.
    for (const std::string& token : {kept, kept_again}) {
        EXPECT_EQ(client->get("/api/v1/me", as(token)).status, 401);
        EXPECT_EQ(upload(token, json::array({answer("kept-00002", "S2_Stage1_1", "x", "right")})).status, 401);
    }
    // Even the same nickname cannot come back while the kept records hold the seat.
    const Reply refused = client->post("/api/v1/join", {{"code", code}, {"seat", 4}, {"nickname", "阿凱"}});
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.body["error"], "seat_removed");
    const Reply report = client->get(base + "4");
    EXPECT_EQ(report.body["removed"], true);
    EXPECT_EQ(report.body["answers"], 1);
    // The two answers are the kept one and that of seat 5; the upload refused with 401 added
    // nothing.
    EXPECT_EQ(client->get("/api/teacher/classes/" + code + "/overview").body["answers"], 2);

    // Deleted: the records go with the student, and the seat is free for someone else.
    const Reply gone = client->change(base + "5/remove", {{"records", "delete"}});
    EXPECT_EQ(gone.body["answers_deleted"], 1);
    EXPECT_EQ(client->get("/api/v1/me", as(dropped)).status, 401);
    EXPECT_EQ(client->get(base + "5").status, 404);
    const json overview = client->get("/api/teacher/classes/" + code + "/overview").body;
    EXPECT_EQ(overview["answers"], 1);
    // Only the removed student with kept records is still listed; the deleted one has disappeared
    // altogether.
    ASSERT_EQ(overview["students"].size(), 1u);
    EXPECT_EQ(overview["students"][0]["removed"], true);
    EXPECT_EQ(client->post("/api/v1/join", {{"code", code}, {"seat", 5}, {"nickname", "新同學"}}).status, 200);
    // A student removed with their records kept can be removed again without them.
    EXPECT_EQ(client->change(base + "4/remove", {{"records", "delete"}}).body["answers_deleted"], 1);
    // Once the kept records are deleted too, the seat that answered seat_removed above accepts a
    // join again.
    EXPECT_EQ(client->post("/api/v1/join", {{"code", code}, {"seat", 4}, {"nickname", "阿凱"}}).status, 200);
}

// Runs each test above once per backend. The lambda puts the backend's name into the test name,
// where googletest would otherwise use a plain index.
INSTANTIATE_TEST_SUITE_P(Both, ClassApi, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backend_name(info.param); });

}  // namespace
}  // namespace classtest
