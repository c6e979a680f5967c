#include "app/control.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <iostream>
#include <stdexcept>

#include "host/audio.h"
#include "host/display.h"
#include "host/failure.h"
#include "host/host.h"
#include "host/keys.h"
#include "host/registry.h"
#include "host/save.h"
#include "host/ui.h"
#include "learn/calendar.h"
#include "learn/learning.h"
#include "learn/memory_model.h"
#include "learn/review_queue.h"

namespace app {

using nlohmann::ordered_json;

namespace {
// Carries its message whole: an argument may hold a NUL byte, where what() would stop.
struct CommandError : std::runtime_error {
    explicit CommandError(const std::string& message) : std::runtime_error(message), message(message) {}
    std::string message;
};

ordered_json to_json(const host::Value& v) { return ordered_json::parse(v.to_json()); }

ordered_json vec(host::Vec3 p) { return ordered_json::array({p.x, p.y, p.z}); }

long long whole_number(const std::string& text, const char* what) {
    std::size_t used = 0;
    long long n = 0;
    try {
        n = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || n < 0) throw CommandError(std::string(what) + " must be a whole number ≥ 0, not \"" + text + "\"");
    return n;
}

// A day of frames, as `wait` allows a day: a larger count would hold the session for ever.
long long frame_count_argument(const std::string& text) {
    constexpr long long kMostFrames = 86400LL * 60;
    const long long n = whole_number(text, "N");
    if (n > kMostFrames) throw CommandError("N must be at most " + std::to_string(kMostFrames) + " (a day of frames)");
    return n;
}

ordered_json components_of(const host::Object& o) {
    ordered_json list = ordered_json::array();
    for (auto& c : o.components()) list.push_back(c->class_name());
    return list;
}

ordered_json describe(const host::Object& o) {
    ordered_json d;
    d["name"] = o.name();
    d["path"] = o.path();
    d["active"] = o.active_self();
    d["visible"] = o.active_in_hierarchy();
    d["tag"] = o.tag();
    d["parent"] = o.parent() ? ordered_json(o.parent()->path()) : ordered_json(nullptr);
    d["position"] = vec(o.position());
    d["size"] = ordered_json::array({o.size().x, o.size().y});
    d["components"] = components_of(o);
    if (auto* label = o.find_component<host::TextLabel>()) d["text"] = label->text;
    if (auto* image = o.find_component<host::Image>()) {
        d["sprite"] = image->sprite() ? ordered_json(image->sprite()->resource_path) : ordered_json(nullptr);
        d["colour"] = image->colour.to_string();
    }
    if (auto* audio = o.find_component<host::AudioSource>()) {
        d["volume"] = audio->volume;
        d["output_volume"] = audio->output_volume();
        d["playing"] = audio->playing();
    }
    if (auto* button = o.find_component<host::Button>()) {
        ordered_json calls = ordered_json::array();
        for (const auto& c : button->calls) calls.push_back(c.path + ":" + c.class_name + "." + c.routine);
        d["calls"] = calls;
    }
    return d;
}
}  // namespace

std::vector<std::string> Control::split_arguments(const std::string& line, std::string* error) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            // A JSON string: find its closing quote, honouring escapes, and let JSON decode it.
            std::size_t end = i + 1;
            while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
            if (end >= line.size()) {
                *error = "unterminated quoted argument";
                return {};
            }
            try {
                args.push_back(nlohmann::json::parse(line.substr(i, end - i + 1)).get<std::string>());
            } catch (const nlohmann::json::exception&) {
                *error = "bad quoted argument " + line.substr(i, end - i + 1);
                return {};
            }
            i = end + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
            args.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return args;
}

void Control::run_frames(long long count) {
    for (long long n = 0; n < count && !host_.quit_requested(); ++n) {
        display_.pump(host_);
        host_.frame(host::Host::kHeadlessStep);
    }
    display_.present(host_);
}

namespace {

using Args = std::vector<std::string>;
using Phase = host::Host::PointerPhase;

host::Object& object_at(host::Host& host, const std::string& path) {
    host::Object* o = host.try_find(path);
    if (!o) throw CommandError("no object at " + path);
    return *o;
}

host::Object& active_object_at(host::Host& host, const std::string& path) {
    host::Object& o = object_at(host, path);
    if (!o.active_in_hierarchy()) throw CommandError(path + " is not active");
    return o;
}

double seconds_argument(const std::string& text) {
    double seconds = 0;
    try {
        seconds = std::stod(text);
    } catch (const std::exception&) {
        throw CommandError("S must be a number of seconds, not \"" + text + "\"");
    }
    if (!(seconds >= 0) || seconds > 86400) throw CommandError("S must be between 0 and 86400");
    return seconds;
}

std::vector<host::Object*> subtree(host::Object& top) {
    std::vector<host::Object*> objects, stack{&top};
    while (!stack.empty()) {
        host::Object* o = stack.back();
        stack.pop_back();
        objects.push_back(o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    return objects;
}

}  // namespace

// One handler per command: it checks its arguments, does the work and fills in the answer.
struct Control::Command {
    const char* usage;
    std::size_t min_args, max_args;
    void (Control::*handle)(const Args&, ordered_json&);
};

// A scene that loaded with failures is on screen, so the answer names it, but is not ok: the
// failures say what it lacks.
void Control::load(const Args& a, ordered_json& reply) {
    if (!host_.scene_exists(a[1])) throw CommandError("no scene named " + a[1]);
    const std::size_t failures_before = host_.log().failures().size();
    const bool loaded = host_.load_now(a[1]);
    const auto& failures = host_.log().failures();
    if (!loaded)
        throw CommandError(failures.size() > failures_before ? failures.back().what : "scene " + a[1] + " was not loaded");
    if (failures.size() > failures_before) {
        const host::FailureRecord& first = failures[failures_before];
        const std::size_t more = failures.size() - failures_before - 1;
        reply["ok"] = false;
        reply["error"] = "scene " + a[1] + " loaded with failures: " + first.class_name + "." + first.routine + ": " +
                         first.what + (more > 0 ? " (and " + std::to_string(more) + " more; see log)" : "");
    }
    reply["scene"] = host_.scene_name();
}

void Control::frame(const Args& a, ordered_json& reply) {
    run_frames(a.size() == 2 ? frame_count_argument(a[1]) : 1);
    reply["frame"] = host_.frame_count();
    reply["scene"] = host_.scene_name();
}

void Control::wait(const Args& a, ordered_json& reply) {
    run_frames(std::llround(seconds_argument(a[1]) / host::Host::kHeadlessStep));
    reply["frame"] = host_.frame_count();
    reply["scene"] = host_.scene_name();
}

void Control::click(const Args& a, ordered_json&) {
    const host::Vec3 at = active_object_at(host_, a[1]).position();
    host_.pointer_now(Phase::Down, at.x, at.y);
    host_.pointer_now(Phase::Up, at.x, at.y);
}

void Control::press(const Args& a, ordered_json&) {
    const host::Vec3 at = active_object_at(host_, a[1]).position();
    host_.pointer_now(Phase::Down, at.x, at.y);
}

void Control::drag(const Args& a, ordered_json&) {
    const host::Vec3 from = active_object_at(host_, a[1]).position();
    const host::Vec3 to = object_at(host_, a[2]).position();
    host_.pointer_now(Phase::Down, from.x, from.y);
    host_.pointer_now(Phase::Move, to.x, to.y);
    host_.pointer_now(Phase::Up, to.x, to.y);
}

void Control::key(const Args& a, ordered_json&) {
    if (!host::known_key(a[1])) throw CommandError("no key named \"" + a[1] + "\" (keys: " + host::known_key_list() + ")");
    host_.key_now(a[1]);
}

void Control::tree(const Args& a, ordered_json& reply) {
    ordered_json list = ordered_json::array();
    for (host::Object* o : a.size() == 2 ? subtree(object_at(host_, a[1])) : host_.all_objects())
        list.push_back({{"path", o->path()}, {"active", o->active_self()}, {"visible", o->active_in_hierarchy()},
                        {"components", components_of(*o)}});
    reply["objects"] = list;
}

void Control::object(const Args& a, ordered_json& reply) {
    const ordered_json description = describe(object_at(host_, a[1]));
    for (auto it = description.begin(); it != description.end(); ++it) reply[it.key()] = it.value();
}

void Control::field(const Args& a, ordered_json& reply) {
    host::Component* c = object_at(host_, a[1]).find_component(a[2]);
    if (!c) throw CommandError("no " + a[2] + " on " + a[1]);
    const host::FieldEntry* f = c->class_info().field(a[3]);
    if (!f) throw CommandError(a[2] + " has no field " + a[3]);
    reply["value"] = to_json(f->write(*c));
}

void Control::static_field(const Args& a, ordered_json& reply) {
    const host::ClassInfo* info = host::Registry::instance().find(a[1]);
    if (!info) throw CommandError("no class named " + a[1]);
    const host::StaticEntry* s = info->static_field(a[2]);
    if (!s) throw CommandError(a[1] + " has no static field " + a[2]);
    reply["value"] = to_json(s->write());
}

void Control::log(const Args&, ordered_json& reply) { reply["lines"] = host_.log().take_new_lines(); }

void Control::setting(const Args& a, ordered_json& reply) { reply["value"] = host_.settings().get_int(a[1]); }

void Control::history(const Args& a, ordered_json& reply) {
    const long long count = a.size() == 2 ? whole_number(a[1], "N") : 10;
    ordered_json rows = ordered_json::array();
    for (const learn::AnswerRecord& r : learn::history().recent(static_cast<int>(std::min(count, 1000000LL))))
        rows.push_back({{"at", r.at}, {"stage", r.stage}, {"kind", learn::kind_name(r.kind)}, {"item", r.item},
                        {"question", r.question}, {"given", r.given}, {"expected", r.expected},
                        {"outcome", learn::outcome_name(r.outcome)}, {"seconds", r.seconds},
                        {"category", r.category}, {"reason", r.reason}});
    reply["records"] = rows;
    reply["waiting"] = learn::waiting_count();
}

void Control::timescale(const Args&, ordered_json& reply) { reply["value"] = host_.time_scale(); }

// The calendar's clock: told, set to a moment, or moved on by whole days (+N), so that a
// session sees reviews fall due without waiting.
void Control::now(const Args& a, ordered_json& reply) {
    if (a.size() == 2) {
        const std::string& to = a[1];
        if (!to.empty() && to[0] == '+') {
            const long long days = whole_number(to.substr(1), "+DAYS");
            if (days > 36500) throw CommandError("+DAYS: at most 36500");
            host_.set_wall_clock(host_.wall_seconds() + days * 86400);
        } else if (auto moment = learn::parse_moment(to)) {
            host_.set_wall_clock(*moment);
        } else {
            throw CommandError("not a moment: " + to + " (seconds since 1970, 2027-01-04, 2027-01-04T08:30 or +DAYS)");
        }
    }
    reply["seconds"] = host_.wall_seconds();
    reply["day"] = learn::date_text(learn::memory::taiwan_day(host_.wall_seconds()));
}

void Control::screenshot(const Args& a, ordered_json&) {
    std::string error;
    if (!display_.screenshot(host_, a[1], &error)) throw CommandError(error);
}

void Control::quit(const Args&, ordered_json&) { quitting_ = true; }

const std::map<std::string, Control::Command>& Control::commands() {
    static const std::map<std::string, Command> table = {
        {"load", {"load NAME", 1, 1, &Control::load}},
        {"frame", {"frame [N]", 0, 1, &Control::frame}},
        {"wait", {"wait S", 1, 1, &Control::wait}},
        {"click", {"click PATH", 1, 1, &Control::click}},
        {"press", {"press PATH", 1, 1, &Control::press}},
        {"drag", {"drag FROM TO", 2, 2, &Control::drag}},
        {"key", {"key NAME", 1, 1, &Control::key}},
        {"tree", {"tree [PATH]", 0, 1, &Control::tree}},
        {"object", {"object PATH", 1, 1, &Control::object}},
        {"field", {"field PATH CLASS NAME", 3, 3, &Control::field}},
        {"static", {"static CLASS NAME", 2, 2, &Control::static_field}},
        {"log", {"log", 0, 0, &Control::log}},
        {"setting", {"setting KEY", 1, 1, &Control::setting}},
        {"timescale", {"timescale", 0, 0, &Control::timescale}},
        {"now", {"now [MOMENT|+DAYS]", 0, 1, &Control::now}},
        {"history", {"history [N]", 0, 1, &Control::history}},
        {"screenshot", {"screenshot FILE", 1, 1, &Control::screenshot}},
        {"quit", {"quit", 0, 0, &Control::quit}},
    };
    return table;
}

std::string Control::answer(const std::string& line, bool* quit) {
    ordered_json reply;
    reply["ok"] = true;
    try {
        std::string split_error;
        const Args args = split_arguments(line, &split_error);
        if (!split_error.empty()) throw CommandError(split_error);
        if (args.empty()) throw CommandError("empty command");
        const auto found = commands().find(args[0]);
        if (found == commands().end()) throw CommandError("unknown command \"" + args[0] + "\"");
        const Command& command = found->second;
        if (args.size() - 1 < command.min_args || args.size() - 1 > command.max_args)
            throw CommandError(std::string("usage: ") + command.usage);
        (this->*command.handle)(args, reply);
        *quit = quitting_;
    } catch (const CommandError& e) {
        reply = {{"ok", false}, {"error", e.message}};
    } catch (const host::Failure& e) {
        reply = {{"ok", false}, {"error", std::string("internal error: ") + e.text()}};
    } catch (const std::exception& e) {
        reply = {{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
    }
    return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int Control::serve(std::istream& in, std::ostream& out) {
    std::string line;
    bool quit = false;
    // A blank line is answered too (an empty command): a client always gets one answer a line.
    while (!quit && !host_.quit_requested() && std::getline(in, line)) out << answer(line, &quit) << '\n' << std::flush;
    return 0;
}

}  // namespace app
