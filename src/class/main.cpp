// jiedai-class — the class server: a teacher's dashboard, the games' API, and its accounts.
//
//   jiedai-class serve [--listen HOST:PORT] [--database URL] [--play DIR]
//   jiedai-class add-teacher NAME [--database URL]          (password: first line of stdin)
//   jiedai-class add-class NAME --teacher NAME [--database URL]   (prints the class code)
//   jiedai-class export CODE --answers|--students [--database URL]   (CSV on stdout)
#include <CLI/CLI.hpp>

#include <csignal>
#include <ctime>
#include <iostream>
#include <thread>

#include "app/install_layout.h"
#include "class/catalogue.h"
#include "class/reports.h"
#include "class/schema.h"
#include "class/server.h"
#include "class/store.h"

namespace {

using namespace classroom;

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Compares the text only and resolves no names; serve() uses the answer just to decide whether to
// print its notice about the network.
bool loopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// The browser build of the game, when one was built or installed beside this program.
std::filesystem::path default_play_folder() {
    const auto here = app::executable_dir();
    // The folder beside the program is tried before the installed one, and each counts only if it
    // holds index.html. The error_code keeps an unreadable folder from throwing; an empty path
    // means none was found.
    for (const auto& candidate : {here / "web", here / ".." / "share" / "jiedai" / "web"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate / "index.html", ec)) return candidate;
    }
    return {};
}

// Returns the process's exit code: 2 for an address that cannot be read, 1 when binding or serving
// fails, 0 after a normal end.
int serve(Store& store, const std::string& listen, const std::filesystem::path& resources, std::filesystem::path play,
          int threads) {
    // The last colon is the separator, because an IPv6 address has colons of its own: "[::1]:8080"
    // splits into "[::1]" and 8080.
    const auto colon = listen.rfind(':');
    int port = -1;
    // Text that is no number, or too large for an int, makes stoi throw; port then stays −1 and
    // the range check below reports it.
    try {
        if (colon != std::string::npos) port = std::stoi(listen.substr(colon + 1));
    } catch (const std::exception&) {
    }
    std::string host = colon == std::string::npos ? "" : listen.substr(0, colon);
    // The brackets belong to the written form only, so "[::1]" is passed on as "::1". They are put
    // back when the address is printed.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty() || port < 0 || port > 65535) {
        std::cerr << "jiedai-class: --listen 要寫成 主機:埠，例如 127.0.0.1:8080\n";
        return 2;
    }
    if (play.empty()) play = default_play_folder();
    ClassServer server(store, {resources, play, threads});
    // Ctrl+C and a service manager's stop end the server cleanly: the signals wait in a thread of their own.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    // Must come before the waiting thread starts: threads inherit the mask, and sigwait() needs
    // these signals blocked, or their default action could end the process first.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    // Binding is kept apart from serving so that a port already in use is reported before any
    // address is announced. The result is the actual port, which differs from the one asked for
    // when that was 0.
    const int bound = server.bind(host, port);
    if (bound < 0) {
        std::cerr << "jiedai-class: 無法在 " << listen << " 開始服務（位址不對，或這個埠已被使用）\n";
        return 1;
    }
    // The signal set is copied into the thread, while the server is taken by reference and has to
    // be alive when stop() is called.
    std::thread([&server, stops] {
        int signal = 0;
        sigwait(&stops, &signal);
        server.stop();
    }).detach();
    if (!loopback(host))
        std::cerr << "jiedai-class: 注意：伺服器在 " << host << " 上服務，同一個網路裡的電腦都連得到\n";
    // Prints the bound port, not the requested one, and flushes at once so that a program reading
    // the output learns the address while the server runs.
    std::cout << "jiedai-class listening on http://" << (host.find(':') != std::string::npos ? "[" + host + "]" : host)
              << ":" << bound << std::endl;
    return server.serve() ? 0 : 1;
}

}  // namespace

// Parses the command line, then prepares the same things for every command (resources, catalogue,
// database, current schema, store) before running the one chosen. Even export and add-class
// therefore need the stage list and bring the database up to date.
int main(int argc, char** argv) {
    CLI::App cli{"jiedai-class — 借貸大挑戰的班級伺服器", "jiedai-class"};
    cli.require_subcommand(1);
    std::string database = "sqlite:jiedai-class.db";
    // Each command binds its --database to the same variable. That works because exactly one
    // subcommand is required, and the same holds for name, which add-teacher and add-class share.
    const auto add_database = [&](CLI::App* command) {
        command->add_option("--database", database, "sqlite:PATH (default sqlite:jiedai-class.db) or postgresql://…");
    };
    std::string listen = "127.0.0.1:8080", play;
    int threads = 64;
    auto* serve_command = cli.add_subcommand("serve", "serve the dashboard and the games' API");
    serve_command->add_option("--listen", listen, "HOST:PORT to listen on (default 127.0.0.1:8080; port 0 picks one)");
    serve_command->add_option("--play", play, "the browser build of the game, served under /play");
    serve_command->add_option("--threads", threads, "requests served at once (default 64)")->check(CLI::Range(2, 1024));
    add_database(serve_command);
    std::string name, teacher, code;
    auto* add_teacher = cli.add_subcommand("add-teacher", "add a teacher's account; the password is read from stdin");
    add_teacher->add_option("NAME", name, "the teacher's sign-in name")->required();
    add_database(add_teacher);
    auto* add_class = cli.add_subcommand("add-class", "add a class and print its code");
    add_class->add_option("NAME", name, "the class's name, as students see it")->required();
    add_class->add_option("--teacher", teacher, "the teacher it belongs to")->required();
    add_database(add_class);
    bool answers = false, students = false;
    auto* export_command = cli.add_subcommand("export", "write a class's CSV (UTF-8 with BOM) to stdout");
    export_command->add_option("CODE", code, "the class code")->required();
    auto* answers_flag = export_command->add_flag("--answers", answers, "one row per answer");
    // CLI11 refuses both flags together, but not the absence of both; that case is caught after
    // parsing.
    export_command->add_flag("--students", students, "one row per student")->excludes(answers_flag);
    add_database(export_command);
    // The macro returns from main itself, for --help as well as for a parsing error, so nothing
    // below runs and no database is opened.
    CLI11_PARSE(cli, argc, argv);

    try {
        const std::filesystem::path resources = app::find_resources();
        const Catalogue catalogue = Catalogue::load(resources);
        auto db = open_database(database);
        // Runs before the store is made, so that its statements meet the tables they expect.
        migrate(*db);
        // The store is given the database and the catalogue, both declared earlier, so it is
        // destroyed before either of them.
        Store store(*db, catalogue);
        if (serve_command->parsed()) return serve(store, listen, resources, play, threads);
        if (add_teacher->parsed()) {
            std::string password;
            // Taking the password from stdin keeps it out of the process list and the shell's
            // history. With no input the string stays empty and the length check refuses it.
            std::getline(std::cin, password);
            // Input with Windows line endings leaves a carriage return that would otherwise become
            // part of the password.
            if (!password.empty() && password.back() == '\r') password.pop_back();
            if (password.size() < 8) {
                std::cerr << "jiedai-class: 密碼至少要 8 個字元（從標準輸入讀第一行）\n";
                return 1;
            }
            store.add_teacher(name, password, now());
            // Confirmations and errors go to stderr; stdout is kept for results such as a class
            // code or CSV, which a script can capture.
            std::cerr << "已建立老師帳號「" << name << "」\n";
            return 0;
        }
        if (add_class->parsed()) {
            std::cout << store.add_class(name, teacher, now()) << std::endl;
            return 0;
        }
        if (export_command->parsed()) {
            if (!answers && !students) {
                std::cerr << "jiedai-class: 請選擇 --answers 或 --students\n";
                return 2;
            }
            // An unknown code is reported before anything is written, so a failed export leaves
            // stdout empty.
            const auto klass = store.class_by_code(code);
            if (!klass) {
                std::cerr << "jiedai-class: 找不到班級代碼 " << code << "\n";
                return 1;
            }
            std::cout << (answers ? answers_csv(store, *klass) : students_csv(store, *klass)) << std::flush;
            return 0;
        }
    } catch (const std::exception& e) {
        // Failures from the resources, the database or the store all end here as one line on
        // stderr and exit code 1.
        std::cerr << "jiedai-class: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
