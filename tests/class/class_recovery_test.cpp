// The class server under failure: two servers on one PostgreSQL behind one client, a server
// killed with SIGKILL in the middle of uploads, PostgreSQL restarted in the middle of a lesson.
// Afterwards every answer the games made is on the server exactly once.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <deque>
#include <set>
#include <thread>

#include "class/class_fixture.h"
#include "class/database.h"

namespace classtest {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// What the server holds: every record id of the class's answers, with how often it is there.
std::multiset<std::string> stored_ids(const std::string& database) {
    std::multiset<std::string> ids;
    auto db = classroom::open_database(database);
    db->read([&](classroom::Transaction& tx) {
        for (const auto& r : tx.query("SELECT record_id FROM answers")) ids.insert(r.text(0));
    });
    return ids;
}

// A game's outbox, sent as the protocol says: oldest first, in batches, a failed batch sent
// again after a pause; acknowledged records leave the outbox.
class Game {
public:
    Game(std::string token, int records, const std::string& prefix) : token_(std::move(token)) {
        for (int i = 0; i < records; ++i) {
            const std::string id = prefix + "-" + std::to_string(100000 + i);
            outbox_.push_back(answer(id, "S2_Stage2_1", "Stage1_Level1#" + std::to_string(i % 30), i % 3 ? "right" : "wrong"));
            made_.insert(id);
        }
    }
    void upload(const std::atomic<int>& port, std::chrono::steady_clock::time_point give_up,
                std::atomic<int>* acknowledged = nullptr) {
        while (!outbox_.empty() && std::chrono::steady_clock::now() < give_up) {
            json batch = json::array();
            for (std::size_t i = 0; i < outbox_.size() && i < 10; ++i) batch.push_back(outbox_[i]);
            httplib::Client http("127.0.0.1", port.load());
            http.set_connection_timeout(1);
            http.set_read_timeout(15);
            const auto result = http.Post("/api/v1/records", {{"Authorization", "Bearer " + token_}},
                                          json{{"records", batch}}.dump(), "application/json");
            if (!result || result->status != 200) {
                ++retries_;
                std::this_thread::sleep_for(50ms);
                continue;
            }
            const json reply = json::parse(result->body);
            for (const auto& r : reply["results"]) {
                if (r["status"] == "refused") ++refused_;
                outbox_.pop_front();
            }
            if (acknowledged) *acknowledged += static_cast<int>(batch.size());
        }
    }
    bool done() const { return outbox_.empty(); }
    const std::set<std::string>& made() const { return made_; }
    int retries() const { return retries_; }
    int refused() const { return refused_; }

private:
    std::string token_;
    std::deque<json> outbox_;
    std::set<std::string> made_;
    int retries_ = 0, refused_ = 0;
};

TEST(ClassRecovery, TwoServersOnOnePostgresAnswerAsOne) {
    const std::string database = fresh_database(Backend::PostgreSQL, "two");
    const std::string code = class_with_teacher(database);
    Server a(database), b(database);
    Client client(a.port());
    const std::string token = join(client, code, 4, "四號");
    client.use(b.port());
    const json batch = {{"records", {answer("two-000001", "S2_Stage1_1", "x", "right"), answer("two-000002", "S2_Stage1_1", "y", "wrong")}}};
    EXPECT_EQ(client.post("/api/v1/records", batch, {{"Authorization", "Bearer " + token}}).body["stored"], 2);
    client.use(a.port());
    EXPECT_EQ(client.post("/api/v1/records", batch, {{"Authorization", "Bearer " + token}}).body["duplicates"], 2);
    ASSERT_EQ(client.sign_in("王老師", kPassword).status, 200);
    client.use(b.port());  // the session signed in on one server is good on the other
    EXPECT_EQ(client.get("/api/teacher/classes/" + code + "/overview").body["answers"], 2);
    EXPECT_EQ(client.change("/api/teacher/classes/" + code + "/assignments",
                            {{"kind", "mock"}, {"target", "S2_MockExam"}, {"due_at", std::time(nullptr) + 3600}})
                  .status,
              200);
    client.use(a.port());
    EXPECT_EQ(client.get("/api/v1/assignments", {{"Authorization", "Bearer " + token}}).body["assignments"].size(), 1u);
    // Sign-in failures count on both: five wrong on one lock the name out on the other.
    Client guesser(a.port());
    for (int i = 0; i < 5; ++i) guesser.sign_in("王老師", i % 2 ? "nope" : "wrong");
    guesser.use(b.port());
    EXPECT_EQ(guesser.sign_in("王老師", kPassword).status, 429);

    // Games uploading at once, each batch to either server in turn.
    std::vector<Game> games;
    for (int g = 0; g < 4; ++g) games.emplace_back(join(client, code, 10 + g, "g" + std::to_string(g)), 120, "two" + std::to_string(g));
    std::vector<std::thread> threads;
    std::atomic<int> port_a{a.port()}, port_b{b.port()};
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    for (std::size_t g = 0; g < games.size(); ++g)
        threads.emplace_back([&, g] { games[g].upload(g % 2 ? port_a : port_b, deadline); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(stored_ids(database).size(), 2u + 4 * 120);
}

TEST(ClassRecovery, AWholeClassConnectingAtOnceIsServed) {
    // Sixty games joining in the same moment, each on a connection of its own.
    const std::string database = fresh_database(Backend::SQLite, "burst");
    const std::string code = class_with_teacher(database);
    Server server(database);
    std::atomic<int> joined{0};
    std::vector<std::thread> threads;
    for (int seat = 1; seat <= 60; ++seat)
        threads.emplace_back([&, seat] {
            httplib::Client http("127.0.0.1", server.port());
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            const auto r = http.Post("/api/v1/join", json{{"code", code}, {"seat", seat}, {"nickname", "生"}}.dump(), "application/json");
            joined += r && r->status == 200;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(joined, 60);
}

class ClassCrash : public ::testing::TestWithParam<Backend> {};

TEST_P(ClassCrash, EveryAnswerIsStoredOnceThroughKillsAndRestarts) {
    const std::string database = fresh_database(GetParam(), "crash");
    const std::string code = class_with_teacher(database);
    auto server = std::make_unique<Server>(database);
    std::atomic<int> port{server->port()};
    Client client(server->port());
    std::vector<Game> games;
    for (int g = 0; g < 6; ++g) games.emplace_back(join(client, code, g + 1, "生" + std::to_string(g)), 400, "crash" + std::to_string(g));

    const int total = 6 * 400;
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    std::atomic<int> acknowledged{0};
    std::vector<std::thread> threads;
    for (auto& game : games) threads.emplace_back([&] { game.upload(port, deadline, &acknowledged); });
    const auto once_acknowledged = [&](int share) {
        while (acknowledged < total * share / 100 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
    };
    // Kill the server twice while batches are in flight, and restart PostgreSQL once.
    for (int share : {20, 45}) {
        once_acknowledged(share);
        server->kill_hard();
        server = std::make_unique<Server>(database);
        port = server->port();
    }
    if (GetParam() == Backend::PostgreSQL) {
        once_acknowledged(65);
        Postgres::shared().restart();
    }
    for (auto& t : threads) t.join();

    std::set<std::string> made;
    int retries = 0;
    for (const auto& game : games) {
        EXPECT_TRUE(game.done());
        EXPECT_EQ(game.refused(), 0);
        made.insert(game.made().begin(), game.made().end());
        retries += game.retries();
    }
    const std::multiset<std::string> stored = stored_ids(database);
    EXPECT_EQ(stored.size(), made.size());
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()), made);
    EXPECT_GT(retries, 0) << "the failures came too late to hit an upload";
    // The dashboard counts the same.
    ASSERT_EQ(client.sign_in("王老師", kPassword).status, 0);  // the old server is gone
    client.use(server->port());
    ASSERT_EQ(client.sign_in("王老師", kPassword).status, 200);
    EXPECT_EQ(client.get("/api/teacher/classes/" + code + "/overview").body["answers"], static_cast<int>(made.size()));
}

INSTANTIATE_TEST_SUITE_P(Both, ClassCrash, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return backend_name(info.param); });

}  // namespace
}  // namespace classtest
