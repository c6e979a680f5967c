#include "classroom/sender.h"

#include <memory>
#include <utility>

#include <httplib.h>

namespace classroom {

namespace {
constexpr int kConnectSeconds = 3;
constexpr int kAnswerSeconds = 8;

std::string words(httplib::Error error) { return httplib::to_string(error); }
}  // namespace

struct Sender::Connection {
    std::unique_ptr<httplib::Client> client;
    std::string server;
};

Sender::Sender() : connection_(std::make_unique<Connection>()), thread_([this] { serve(); }) {}

Sender::~Sender() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

int Sender::send(Request request) {
    std::lock_guard lock(mutex_);
    request.serial = ++serial_;
    queue_.push_back(std::move(request));
    wake_.notify_one();
    return serial_;
}

std::vector<Reply> Sender::replies() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

bool Sender::answers_while_waiting() { return true; }

bool Sender::wait_for_reply(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return answered_.wait_for(lock, limit, [&] { return !done_.empty(); });
}

void Sender::serve() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        Reply reply = carry(request);
        {
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(reply));
        }
        answered_.notify_all();
    }
}

// One client per server address, kept for keep-alive while the address stays the same.
Reply Sender::carry(const Request& request) {
    std::unique_ptr<httplib::Client>& client = connection_->client;
    std::string& client_server = connection_->server;
    Reply reply;
    reply.serial = request.serial;
    if (!client || client_server != request.server) {
        client = std::make_unique<httplib::Client>(request.server);
        client_server = request.server;
        if (!client->is_valid()) {
            client.reset();
            reply.failure = "not an http:// or https:// address";
            return reply;
        }
        client->set_connection_timeout(kConnectSeconds, 0);
        client->set_read_timeout(kAnswerSeconds, 0);
        client->set_write_timeout(kAnswerSeconds, 0);
        client->set_tcp_nodelay(true);
        client->set_keep_alive(true);
    }
    httplib::Headers headers;
    if (!request.token.empty()) headers.emplace("Authorization", "Bearer " + request.token);
    httplib::Result result = request.method == "POST"
                                 ? client->Post(request.path, headers, request.body, "application/json")
                                 : client->Get(request.path, headers);
    if (!result) {
        reply.failure = words(result.error());
        client.reset();  // a broken connection is not reused
        return reply;
    }
    reply.status = result->status;
    reply.body = result->body;
    reply.retry_after = result->get_header_value("Retry-After");
    return reply;
}

}  // namespace classroom
