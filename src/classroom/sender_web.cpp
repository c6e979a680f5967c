// The browser's sender: the page's own fetch, answered between frames on the one thread the
// browser gives the game. It keeps Sender's order (one request on the wire at a time) and its
// answers; the browser's fetch has its own time-outs, and a refused or unreachable address
// answers with status 0 as on the desktop.
#include "classroom/sender.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <set>
#include <strings.h>

namespace classroom {

namespace {
struct Pending {
    Sender* sender;
    int serial;
    std::string body;
    std::vector<std::string> header_texts;
    std::vector<const char*> headers;
};

// A fetch may answer after its sender is gone (a new run): the answer is then dropped.
std::set<const Sender*>& alive() {
    static std::set<const Sender*> senders;
    return senders;
}

std::string header_value(emscripten_fetch_t* fetch, const char* name) {
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string all(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, all.data(), all.size());
    char** pairs = emscripten_fetch_unpack_response_headers(all.c_str());
    std::string value;
    for (char** p = pairs; p && p[0]; p += 2)
        if (strcasecmp(p[0], name) == 0) value = p[1];
    emscripten_fetch_free_unpacked_response_headers(pairs);
    return value;
}
}  // namespace

Sender::Sender() { alive().insert(this); }
Sender::~Sender() { alive().erase(this); }

int Sender::send(Request request) {
    request.serial = ++serial_;
    queue_.push_back(std::move(request));
    if (queue_.size() == 1) serve();
    return serial_;
}

std::vector<Reply> Sender::replies() { return std::exchange(done_, {}); }

// The browser answers only between frames: nothing comes while this waits.
bool Sender::wait_for_reply(std::chrono::milliseconds) { return !done_.empty(); }
bool Sender::answers_while_waiting() { return false; }

void Sender::serve() {
    if (queue_.empty() || stopping_) return;
    const Request& request = queue_.front();
    auto* pending = new Pending{this, request.serial, request.body, {}, {}};
    pending->header_texts = {"Content-Type", "application/json"};
    if (!request.token.empty()) {
        pending->header_texts.push_back("Authorization");
        pending->header_texts.push_back("Bearer " + request.token);
    }
    for (const std::string& h : pending->header_texts) pending->headers.push_back(h.c_str());
    pending->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = pending->headers.data();
    if (request.method == "POST") {
        attr.requestData = pending->body.data();
        attr.requestDataSize = pending->body.size();
    }
    attr.timeoutMSecs = 8000;
    attr.userData = pending;
    auto finished = [](emscripten_fetch_t* fetch) {
        auto* p = static_cast<Pending*>(fetch->userData);
        Reply reply;
        reply.serial = p->serial;
        reply.status = fetch->status;
        if (fetch->status == 0) reply.failure = fetch->statusText;
        else reply.body.assign(fetch->data, fetch->numBytes), reply.retry_after = header_value(fetch, "Retry-After");
        Sender* sender = p->sender;
        delete p;
        emscripten_fetch_close(fetch);
        if (!alive().count(sender)) return;
        sender->done_.push_back(std::move(reply));
        sender->queue_.pop_front();
        sender->serve();
    };
    attr.onsuccess = finished;
    attr.onerror = finished;
    const std::string url = request.server + request.path;
    emscripten_fetch(&attr, url.c_str());
}

// Not used in the browser: its fetch answers through the callbacks above.
Reply Sender::carry(const Request& request) {
    Reply reply;
    reply.serial = request.serial;
    return reply;
}

}  // namespace classroom
