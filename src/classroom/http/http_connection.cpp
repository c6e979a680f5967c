// The class sender's HTTP side on cpp-httplib, built as jiedai_http.so and loaded by the sender's
// thread with its first request (classroom/sender.h).
#include <memory>
#include <string>

#include <httplib.h>

#include "classroom/sender.h"

namespace classroom {

namespace {

constexpr int kConnectSeconds = 3;
constexpr int kAnswerSeconds = 8;

std::string words(httplib::Error error) { return httplib::to_string(error); }

class HttplibConnection : public Connection {
public:
    // One client per server address, kept for keep-alive while the address stays the same.
    Reply carry(const Request& request) override {
        Reply reply;
        reply.serial = request.serial;
        if (!client_ || server_ != request.server) {
            client_ = std::make_unique<httplib::Client>(request.server);
            server_ = request.server;
            if (!client_->is_valid()) {
                client_.reset();
                reply.failure = "not an http:// or https:// address";
                return reply;
            }
            client_->set_connection_timeout(kConnectSeconds, 0);
            client_->set_read_timeout(kAnswerSeconds, 0);
            client_->set_write_timeout(kAnswerSeconds, 0);
            client_->set_tcp_nodelay(true);
            client_->set_keep_alive(true);
        }
        httplib::Headers headers;
        if (!request.token.empty()) headers.emplace("Authorization", "Bearer " + request.token);
        httplib::Result result = request.method == "POST"
                                     ? client_->Post(request.path, headers, request.body, "application/json")
                                     : client_->Get(request.path, headers);
        if (!result) {
            reply.failure = words(result.error());
            client_.reset();  // a broken connection is not reused
            return reply;
        }
        reply.status = result->status;
        reply.body = result->body;
        reply.retry_after = result->get_header_value("Retry-After");
        return reply;
    }

private:
    std::unique_ptr<httplib::Client> client_;
    std::string server_;
};

}  // namespace

}  // namespace classroom

extern "C" classroom::Connection* jiedai_make_http_connection() { return new classroom::HttplibConnection(); }
