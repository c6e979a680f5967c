// classroom/sender.h — the game's one owner of the network: a thread that sends requests to
// the class server, one at a time, in the order given.
//
// The frame never waits on it: send() queues a request and returns; the answers are collected
// with replies() (the classroom's pump does so at the start of every frame). A request that
// gets no answer (refused, unreachable, timed out: a few seconds at most) comes back with
// status 0 and what went wrong, for the log. Nothing here reads or writes the save, and the
// thread touches nothing but its own queues. The destructor waits for the request on the wire
// (bounded by the time-outs) and drops the rest, which the outbox still holds.
//
// HTTP is cpp-httplib's client, keep-alive, TCP_NODELAY (protocol: one write per request). It
// lives in a module of its own, jiedai_http.so (classroom/http/), which the thread loads with its
// first request, so that a game that never joins a class maps neither it nor OpenSSL, brotli and
// the rest behind it. A module that cannot be loaded makes every reply one with no answer, saying
// why.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace classroom {

struct Request {
    int serial = 0;
    std::string method;  // GET or POST
    std::string server;  // "http://HOST:PORT"
    std::string path;    // "/api/v1/records"
    std::string token;   // empty: no Authorization
    std::string body;    // JSON, for POST
};

struct Reply {
    int serial = 0;
    int status = 0;  // 0: no answer came
    std::string body;
    std::string retry_after;  // the header, when the server sent one
    std::string failure;      // why no answer came
};

// What the HTTP module makes: carries one request at a time, on the sender's thread.
class Connection {
public:
    virtual ~Connection() = default;
    virtual Reply carry(const Request& request) = 0;
};

class Sender {
public:
    Sender();
    ~Sender();
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;

    int send(Request request);  // the serial its reply will carry
    std::vector<Reply> replies();
    // For automation: waits until a reply is ready or `limit` has passed.
    bool wait_for_reply(std::chrono::milliseconds limit);
    // False where answers come only between frames (the browser): waiting would only spin.
    static bool answers_while_waiting();

private:
    void serve();
    Reply carry(const Request& request);

    std::mutex mutex_;
    std::condition_variable wake_, answered_;
    std::deque<Request> queue_;
    std::vector<Reply> done_;
    bool stopping_ = false;
    int serial_ = 0;
    // The platform's connection: the thread's own, never touched by the frame's thread.
    std::unique_ptr<Connection> connection_;
    std::string unloaded_;  // why the module did not load, once it was tried
    std::thread thread_;
};

}  // namespace classroom
