// class/server.h — the class server's HTTP side: the students' API (docs/class_protocol.md),
// the teacher's dashboard and its API, and the browser build of the game under /play.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "class/store.h"

namespace httplib {
class Server;
}

namespace classroom {

struct ServerOptions {
    std::filesystem::path resources;  // the game's resources: the checker's tables, class/
    std::filesystem::path play;       // the browser build of the game; none when empty or missing
    int threads = 64;                 // requests served at once (an idle keep-alive holds one)
};

class ClassServer {
public:
    ClassServer(Store& store, ServerOptions options);
    ~ClassServer();
    ClassServer(const ClassServer&) = delete;
    ClassServer& operator=(const ClassServer&) = delete;

    // Binds HOST:PORT (port 0 picks a free one); gives the port, or -1 when it cannot bind.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when it could not.
    bool serve();
    void stop();

private:
    void routes();
    void student_routes();
    void teacher_routes();
    void page_routes();

    Store& store_;
    ServerOptions options_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace classroom
