// tests/class/class_fixture.h — the class server as the tests run it: the real program on a
// real database, SQLite in a scratch file or PostgreSQL started by the tests themselves.
//
// PostgreSQL: initdb and pg_ctl (as the postgres user when the tests run as root) in a scratch
// folder, on a free loopback port, started once for the test program and stopped at its end;
// each test gets a database of its own.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "support/process.h"

namespace classtest {

enum class Backend { SQLite, PostgreSQL };
std::string backend_name(Backend backend);

class Postgres {
public:
    // The one server of this test program, started at the first call.
    static Postgres& shared();
    ~Postgres();
    // A new empty database on it: its postgresql:// URL.
    std::string fresh_database();
    void restart();
    void stop();
    void start();
    int port() const { return port_; }

private:
    Postgres();
    void as_owner(const std::string& command);

    std::filesystem::path folder_;
    std::filesystem::path bin_;
    int port_ = 0;
    int databases_ = 0;
};

// A scratch database of the given kind: its URL.
std::string fresh_database(Backend backend, const std::string& name);

// `jiedai-class ARGS…` run to its end: exit code and standard output.
struct Ran {
    int code = -1;
    std::string out;
};
Ran run_class(const std::vector<std::string>& args, const std::string& input = "");

// `jiedai-class serve` on a loopback port of its own choosing.
class Server {
public:
    explicit Server(const std::string& database, const std::vector<std::string>& extra = {});
    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void kill_hard() { process_->kill_hard(); }
    pid_t pid() const { return process_->pid(); }

private:
    std::unique_ptr<test::Process> process_;
    int port_ = 0;
};

struct Reply {
    int status = 0;
    nlohmann::json body;
    std::string text;
    httplib::Headers headers;
    std::string header(const std::string& name) const;
};

// A plain HTTP client on one server, with a cookie jar of one cookie (the teacher's session).
class Client {
public:
    explicit Client(int port);
    void use(int port);  // the next requests go to another server (same cookie, same CSRF token)
    Reply get(const std::string& path, const httplib::Headers& headers = {});
    Reply post(const std::string& path, const nlohmann::json& body, const httplib::Headers& headers = {});
    Reply post_raw(const std::string& path, const std::string& body, const std::string& type,
                   const httplib::Headers& headers = {});
    // Signs in and keeps the cookie and CSRF token for the next requests.
    Reply sign_in(const std::string& name, const std::string& password);
    // A teacher's change: with the cookie and the CSRF token.
    Reply change(const std::string& path, const nlohmann::json& body);
    std::string session_cookie;
    std::string csrf;

private:
    httplib::Headers with_cookie(httplib::Headers headers) const;
    Reply reply(const httplib::Result& result);
    std::unique_ptr<httplib::Client> http_;
};

// A class with a teacher (王老師 / password kPassword) and its code.
inline const std::string kPassword = "correct horse 42";
std::string class_with_teacher(const std::string& database, const std::string& class_name = "三年一班",
                               const std::string& teacher = "王老師");

// A student who joined: the token.
std::string join(Client& client, const std::string& code, int seat, const std::string& nickname);

// The game's own question bank, as a teacher's set starts from it.
std::string shipped_bank();
// How many questions a bank's text holds: its rows after the header.
int bank_rows(const std::string& bank);

// An answer record in the protocol's form.
nlohmann::json answer(const std::string& id, const std::string& stage, const std::string& item,
                      const std::string& outcome, const std::string& given = "借方", const std::string& expected = "貸方",
                      std::int64_t at = 0);
nlohmann::json play(const std::string& id, const std::string& stage, int right, int wrong, bool cleared,
                    std::int64_t at = 0);

}  // namespace classtest
