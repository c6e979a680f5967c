// app/control.h — the automation control: one command per line in, one JSON answer per line out.
//
// Commands (arguments separated by spaces; an argument with spaces is a JSON string in double
// quotes): load NAME, frame [N], wait S, click PATH, press PATH, drag FROM TO, tree [PATH],
// object PATH, field PATH CLASS NAME, static CLASS NAME, log, setting KEY, timescale,
// screenshot FILE, quit. Every answer has "ok": true, or "ok": false with "error". Frames pass
// only through frame and wait, 1/60 s each, so a session with --seed is deterministic.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace host {
class Display;
class Host;
}

namespace app {


class Control {
public:
    // A run without a screen passes the null display (host/null_display.h).
    Control(host::Host& host, host::Display& display) : host_(host), display_(display) {}
    // Answers one command line with one JSON object (no newline). Sets *quit on "quit".
    std::string answer(const std::string& line, bool* quit);
    // Reads commands until quit or end of input; returns the exit code.
    int serve(std::istream& in, std::ostream& out);

    static std::vector<std::string> split_arguments(const std::string& line, std::string* error);

private:
    using Args = std::vector<std::string>;
    using Reply = nlohmann::ordered_json;
    struct Command;
    static const std::map<std::string, Command>& commands();

    void run_frames(long long count);
    void load(const Args& a, Reply& reply);
    void frame(const Args& a, Reply& reply);
    void wait(const Args& a, Reply& reply);
    void click(const Args& a, Reply& reply);
    void press(const Args& a, Reply& reply);
    void drag(const Args& a, Reply& reply);
    void key(const Args& a, Reply& reply);
    void tree(const Args& a, Reply& reply);
    void object(const Args& a, Reply& reply);
    void field(const Args& a, Reply& reply);
    void static_field(const Args& a, Reply& reply);
    void log(const Args& a, Reply& reply);
    void setting(const Args& a, Reply& reply);
    void history(const Args& a, Reply& reply);
    void timescale(const Args& a, Reply& reply);
    void now(const Args& a, Reply& reply);
    void screenshot(const Args& a, Reply& reply);
    void quit(const Args& a, Reply& reply);

    host::Host& host_;
    host::Display& display_;
    bool quitting_ = false;
};

}  // namespace app
