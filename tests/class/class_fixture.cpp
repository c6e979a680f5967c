/*
 * Starts and talks to the real class server for the tests, over a real database. A test gets a
 * database URL from fresh_database, fills it through the command line program with run_class or
 * class_with_teacher, starts a Server on it and sends requests with Client, which turns each
 * answer into a Reply. PostgreSQL databases come from one lazily started instance that lives until
 * the program ends, while SQLite files share one scratch folder. Setup steps that fail throw,
 * whereas a request that gets no answer comes back as a Reply with status 0.
 */
#include "class/class_fixture.h"

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace classtest {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Binds to port 0 on loopback so that the kernel picks an unused port, then reads the choice back
// with getsockname. The socket is closed before returning because PostgreSQL has to bind the same
// port itself.
int free_port() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

// mkdtemp replaces the six X in place, which is why the pattern is a mutable string, and creates a
// folder that only the current user can enter.
fs::path scratch(const std::string& what) {
    std::string pattern = (fs::temp_directory_path() / ("jiedai-class-" + what + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Takes the first version folder that holds pg_ctl, in whatever order the directory is listed. An
// empty path means that none was found, and the Postgres constructor turns that into an error. The
// error_code form keeps a missing folder from throwing here.
fs::path postgres_bin() {
    std::error_code ec;
    if (fs::is_directory("/usr/lib/postgresql", ec))
        for (const auto& version : fs::directory_iterator("/usr/lib/postgresql"))
            if (fs::exists(version.path() / "bin" / "pg_ctl")) return version.path() / "bin";
    return {};
}

bool root() { return geteuid() == 0; }

// Puts the text between single quotes for the shell without changing it, so spaces and $ inside
// stay literal when it is used on its own.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

// The recovery tests use this as the suffix of their parameterized test names, where GoogleTest
// accepts only letters, digits and underscores.
std::string backend_name(Backend backend) { return backend == Backend::SQLite ? "SQLite" : "PostgreSQL"; }

// The local static is built at the first call and destroyed at exit, so a run that needs only
// SQLite never starts PostgreSQL. If the constructor throws, the next call tries again.
Postgres& Postgres::shared() {
    static Postgres instance;
    return instance;
}

Postgres::Postgres() : bin_(postgres_bin()) {
    if (bin_.empty()) throw std::runtime_error("PostgreSQL is not installed (scripts/deps installs it)");
    folder_ = scratch("postgres");
    // PostgreSQL refuses to run as root, so the scratch folder is handed to the postgres user.
    // This must come before initdb, which creates the data folder inside it as that user.
    if (root()) {
        const passwd* owner = getpwnam("postgres");
        if (!owner) throw std::runtime_error("no postgres user to run PostgreSQL as");
        fs::permissions(folder_, fs::perms::owner_all);
        if (chown(folder_.c_str(), owner->pw_uid, owner->pw_gid) != 0) throw std::runtime_error("chown failed");
    }
    // The port is chosen once and kept, so after a restart the server is back at the address that
    // the URLs already given out name.
    port_ = free_port();
    // Trust authentication is what lets the URLs from fresh_database connect as postgres without a
    // password.
    as_owner(quoted((bin_ / "initdb").string()) + " -D " + quoted((folder_ / "data").string()) +
             " -A trust -U postgres -E UTF8 --locale=C.UTF-8 >" + quoted((folder_ / "initdb.log").string()) + " 2>&1");
    start();
}

Postgres::~Postgres() {
    // stop throws when pg_ctl fails, for example when a test has already stopped the server. An
    // exception leaving a destructor would end the program, so it is dropped and the folder is
    // still removed.
    try {
        stop();
    } catch (...) {
    }
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

void Postgres::as_owner(const std::string& command) {
    // As root the command becomes the one argument of an inner shell, so its redirections are
    // opened by the postgres user too. Single quotes already in the command pair up with the outer
    // ones and leave the paths between them bare, so those paths must hold no spaces.
    const std::string full = root() ? "runuser -u postgres -- sh -c " + quoted(command) : command;
    if (std::system(full.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

void Postgres::start() {
    // Only loopback, only this port, the socket in the scratch folder; fsync as in a school's server.
    const std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) + " -k " +
                                folder_.string() + " -c max_connections=200 -c fsync=on";
    // With -w pg_ctl returns only once the server accepts connections, or fails after 60 seconds,
    // so callers can connect right after start.
    as_owner(quoted((bin_ / "pg_ctl").string()) + " -D " + quoted((folder_ / "data").string()) + " -l " +
             quoted((folder_ / "server.log").string()) + " -o \"" + options + "\" -w -t 60 start >/dev/null");
}

void Postgres::stop() {
    // Fast mode cuts off open connections instead of waiting for them, so a class server that
    // still holds some cannot keep PostgreSQL from stopping.
    as_owner(quoted((bin_ / "pg_ctl").string()) + " -D " + quoted((folder_ / "data").string()) +
             " -m fast -w -t 60 stop >/dev/null");
}

void Postgres::restart() {
    stop();
    start();
}

std::string Postgres::fresh_database() {
    // The process id and a counter make the name, so process 4321 gets class_test_4321_1, then
    // class_test_4321_2.
    const std::string name = "class_test_" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
    pqxx::connection admin("postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres");
    // CREATE DATABASE cannot run inside a transaction block, so the statement goes out without
    // one.
    pqxx::nontransaction tx(admin);
    tx.exec("CREATE DATABASE " + tx.quote_name(name));
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

std::string fresh_database(Backend backend, const std::string& name) {
    // PostgreSQL makes its own names, so the name argument matters only for SQLite.
    if (backend == Backend::PostgreSQL) return Postgres::shared().fresh_database();
    // One scratch folder for the test program's SQLite files, removed when the program ends.
    static const struct Folder {
        fs::path path = scratch("sqlite");
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } scratch_folder;
    const fs::path& folder = scratch_folder.path;
    // Only the URL is made here. The time and a random number keep two calls with the same name
    // apart.
    return "sqlite:" + (folder / (name + "-" + std::to_string(std::time(nullptr)) + "-" +
                                  std::to_string(std::rand()) + ".db")).string();
}

Ran run_class(const std::vector<std::string>& args, const std::string& input) {
    std::string command = quoted(JIEDAI_CLASS_BINARY);
    for (const auto& a : args) command += " " + quoted(a);
    const fs::path in = fs::temp_directory_path() / ("jiedai-class-in-" + std::to_string(getpid()));
    // The temporary stream is closed at the end of this statement, so the input is fully on disk
    // before the command reads it. The file is named after the process alone, so runs within one
    // process must follow one another.
    std::ofstream(in) << input;
    command += " <" + quoted(in.string());
    Ran ran;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    // Reads until the program closes its output, and only then does pclose collect the exit
    // status. A program that did not exit normally is reported as -1.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.out.append(buffer, n);
    const int status = pclose(pipe);
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fs::remove(in);
    return ran;
}

Server::Server(const std::string& database, const std::vector<std::string>& extra) {
    // Port 0 lets the system choose the port, so several servers can run side by side. The first
    // line of output tells which one it was.
    std::vector<std::string> argv = {JIEDAI_CLASS_BINARY, "serve", "--listen", "127.0.0.1:0", "--database", database,
                                     "--threads", "16"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    process_ = std::make_unique<test::Process>(argv, std::vector<std::string>{}, test::Process::kStdout);
    const std::string line = process_->read_line(std::chrono::seconds(30));
    const auto colon = line.rfind(':');
    if (line.find("listening on") == std::string::npos || colon == std::string::npos)
        throw std::runtime_error("the class server did not start: " + line);
    port_ = std::stoi(line.substr(colon + 1));
}

std::string Reply::header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? "" : it->second;
}

Client::Client(int port) { use(port); }

// Only the connection is replaced. The cookie and CSRF token stay, which lets a test carry one
// session from one server to another.
void Client::use(int port) {
    http_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    http_->set_connection_timeout(5);
    http_->set_read_timeout(30);
}

httplib::Headers Client::with_cookie(httplib::Headers headers) const {
    if (!session_cookie.empty()) headers.emplace("Cookie", "jiedai_session=" + session_cookie);
    return headers;
}

Reply Client::reply(const httplib::Result& result) {
    Reply r;
    // No answer at all leaves the status at 0, which the recovery test expects from a killed
    // server.
    if (!result) return r;
    r.status = result->status;
    r.text = result->body;
    r.headers = result->headers;
    // With exceptions off, a body that is not JSON, such as a CSV export, gives a discarded value
    // instead of throwing. The raw body is still in text.
    r.body = json::parse(result->body, nullptr, false);
    return r;
}

Reply Client::get(const std::string& path, const httplib::Headers& headers) {
    return reply(http_->Get(path.c_str(), with_cookie(headers)));
}

Reply Client::post(const std::string& path, const json& body, const httplib::Headers& headers) {
    return post_raw(path, body.dump(), "application/json", headers);
}

Reply Client::post_raw(const std::string& path, const std::string& body, const std::string& type,
                       const httplib::Headers& headers) {
    return reply(http_->Post(path.c_str(), with_cookie(headers), body, type.c_str()));
}

Reply Client::sign_in(const std::string& name, const std::string& password) {
    Reply r = post("/api/teacher/sign-in", {{"name", name}, {"password", password}});
    const std::string set = r.header("Set-Cookie");
    const auto start = set.find("jiedai_session=");
    if (r.status == 200 && start != std::string::npos) {
        // 15 is the length of "jiedai_session=". For "jiedai_session=abc; HttpOnly" the semicolon
        // is at 18, and 18 - 0 - 15 leaves the 3 characters "abc". Without a semicolon the count
        // is huge and substr stops at the end. A failed sign-in leaves the earlier cookie and
        // token in place.
        session_cookie = set.substr(start + 15, set.find(';', start) - start - 15);
        csrf = r.body["csrf"];
    }
    return r;
}

Reply Client::change(const std::string& path, const json& body) { return post(path, body, {{"X-CSRF-Token", csrf}}); }

std::string class_with_teacher(const std::string& database, const std::string& class_name, const std::string& teacher) {
    // The password goes in on standard input, not as an argument.
    run_class({"add-teacher", teacher, "--database", database}, kPassword + "\n");
    const Ran made = run_class({"add-class", class_name, "--teacher", teacher, "--database", database});
    if (made.code != 0) throw std::runtime_error("add-class failed");
    // add-class prints the new class's code first, and the code is six characters long.
    return made.out.substr(0, 6);
}

std::string join(Client& client, const std::string& code, int seat, const std::string& nickname) {
    const Reply r = client.post("/api/v1/join", {{"code", code}, {"seat", seat}, {"nickname", nickname}});
    if (r.status != 200) throw std::runtime_error("join failed: " + r.text);
    return r.body["token"];
}

int bank_rows(const std::string& bank) {
    int rows = 0;
    // Counts the line breaks that have text after them, so a final one adds no row: "h\na\nb\n"
    // has breaks at 1, 3 and 5, and only the first two count, giving 2.
    for (std::size_t at = bank.find('\n'); at != std::string::npos && at + 1 < bank.size(); at = bank.find('\n', at + 1)) ++rows;
    return rows;
}

std::string shipped_bank() {
    std::ifstream in(fs::path(JIEDAI_TEST_RESOURCES) / "ExcelData" / "QuestionBank.csv", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

json answer(const std::string& id, const std::string& stage, const std::string& item, const std::string& outcome,
            const std::string& given, const std::string& expected, std::int64_t at) {
    // A time of 0 means a minute ago. The kind follows from the stage, so "S2_Stage1_1" gives
    // "direction" and "S2_MockExam" gives "panel". A timeout blanks the given answer whatever the
    // caller passed.
    return {{"id", id},           {"type", "answer"},   {"at", at ? at : std::time(nullptr) - 60},
            {"stage", stage},     {"kind", stage.find("Topic") != std::string::npos || stage == "S2_MockExam" ? "panel" : "direction"},
            {"item", item},       {"question", "題目 " + item},
            {"given", outcome == "timeout" ? "" : given},
            {"expected", expected}, {"outcome", outcome}, {"seconds", 2.5},
            {"category", "負債"}, {"reason", "負債增加記貸方"}};
}

json play(const std::string& id, const std::string& stage, int right, int wrong, bool cleared, std::int64_t at) {
    // The default time is half a minute ago, later than the default of answer, so a play comes
    // after the answers made just before it.
    return {{"id", id},       {"type", "play"},   {"at", at ? at : std::time(nullptr) - 30},
            {"stage", stage}, {"right", right},   {"wrong", wrong},
            {"timeouts", 0},  {"seconds", 120.0}, {"coins", right},
            {"cleared", cleared}};
}

}  // namespace classtest
