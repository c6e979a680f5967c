/*
 * Runs one worker thread between two lists guarded by mutex_. send() numbers a request and queues
 * it; serve() takes the front one, carries it and appends the answer to done_; replies() hands
 * that list over and leaves it empty. wake_ tells the worker of work or of the end, answered_
 * tells a waiting caller of an answer.
 */
#include "classroom/sender.h"

#include <memory>
#include <utility>

#include "host/program_module.h"

namespace classroom {

// thread_ is the last member declared, so the mutex and the queues exist before serve() can touch
// them.
Sender::Sender() : thread_([this] { serve(); }) {}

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
        // The mutex is free during the exchange, so send() and replies() need not wait for the
        // network.
        Reply reply = carry(request);
        {
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(reply));
        }
        answered_.notify_all();
    }
}

// The module is loaded here, on the thread, so that neither the start nor a frame waits for it.
Reply Sender::carry(const Request& request) {
    // A filled unloaded_ also marks the load as tried: it is not tried again for later requests.
    if (!connection_ && unloaded_.empty()) {
        using Make = Connection* (*)();
        auto make = reinterpret_cast<Make>(
            host::program_module_symbol("JIEDAI_HTTP_MODULE", "jiedai_http.so", "jiedai_make_http_connection", &unloaded_));
        if (make) connection_.reset(make());
        if (!connection_ && unloaded_.empty()) unloaded_ = "the HTTP module made no connection";
    }
    if (!connection_) {
        Reply reply;
        reply.serial = request.serial;
        reply.failure = unloaded_;
        return reply;
    }
    return connection_->carry(request);
}

}  // namespace classroom
