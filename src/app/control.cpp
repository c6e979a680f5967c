#include "app/control.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>
#include <stdexcept>

#include "app/display.h"
#include "host/audio.h"
#include "host/host.h"
#include "host/registry.h"
#include "host/ui.h"

namespace app {

using nlohmann::ordered_json;

namespace {
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

ordered_json to_json(const host::Value& v) { return ordered_json::parse(v.to_json()); }

ordered_json vec(host::Vec3 p) { return ordered_json::array({p.x, p.y, p.z}); }

void need(const std::vector<std::string>& args, std::size_t count, const char* usage) {
    if (args.size() != count + 1) throw CommandError(std::string("usage: ") + usage);
}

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
        if (display_) display_->pump(host_);
        host_.frame(host::Host::kHeadlessStep);
    }
    if (display_) display_->present(host_);
}

std::string Control::answer(const std::string& line, bool* quit) {
    ordered_json reply;
    reply["ok"] = true;
    try {
        std::string split_error;
        const auto args = split_arguments(line, &split_error);
        if (!split_error.empty()) throw CommandError(split_error);
        if (args.empty()) throw CommandError("empty command");
        const std::string& command = args[0];
        auto object_at = [&](const std::string& path) -> host::Object& {
            host::Object* o = host_.try_find(path);
            if (!o) throw CommandError("no object at " + path);
            return *o;
        };
        auto active_object_at = [&](const std::string& path) -> host::Object& {
            host::Object& o = object_at(path);
            if (!o.active_in_hierarchy()) throw CommandError(path + " is not active");
            return o;
        };
        using Phase = host::Host::PointerPhase;
        if (command == "load") {
            need(args, 1, "load NAME");
            if (!host_.scene_exists(args[1])) throw CommandError("no scene named " + args[1]);
            host_.load_now(args[1]);
            reply["scene"] = host_.scene_name();
        } else if (command == "frame") {
            if (args.size() > 2) throw CommandError("usage: frame [N]");
            run_frames(args.size() == 2 ? whole_number(args[1], "N") : 1);
            reply["frame"] = host_.frame_count();
            reply["scene"] = host_.scene_name();
        } else if (command == "wait") {
            need(args, 1, "wait S");
            double seconds = 0;
            try {
                seconds = std::stod(args[1]);
            } catch (const std::exception&) {
                throw CommandError("S must be a number of seconds, not \"" + args[1] + "\"");
            }
            if (!(seconds >= 0) || seconds > 86400) throw CommandError("S must be between 0 and 86400");
            run_frames(std::llround(seconds / host::Host::kHeadlessStep));
            reply["frame"] = host_.frame_count();
            reply["scene"] = host_.scene_name();
        } else if (command == "click" || command == "press") {
            need(args, 1, (command + " PATH").c_str());
            const host::Vec3 at = active_object_at(args[1]).position();
            host_.pointer_now(Phase::Down, at.x, at.y);
            if (command == "click") host_.pointer_now(Phase::Up, at.x, at.y);
        } else if (command == "drag") {
            need(args, 2, "drag FROM TO");
            const host::Vec3 from = active_object_at(args[1]).position();
            const host::Vec3 to = object_at(args[2]).position();
            host_.pointer_now(Phase::Down, from.x, from.y);
            host_.pointer_now(Phase::Move, to.x, to.y);
            host_.pointer_now(Phase::Up, to.x, to.y);
        } else if (command == "tree") {
            if (args.size() > 2) throw CommandError("usage: tree [PATH]");
            ordered_json list = ordered_json::array();
            std::vector<host::Object*> objects;
            if (args.size() == 2) {
                std::vector<host::Object*> stack{&object_at(args[1])};
                while (!stack.empty()) {
                    host::Object* o = stack.back();
                    stack.pop_back();
                    objects.push_back(o);
                    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
                }
            } else {
                objects = host_.all_objects();
            }
            for (host::Object* o : objects)
                list.push_back({{"path", o->path()}, {"active", o->active_self()}, {"visible", o->active_in_hierarchy()},
                                {"components", components_of(*o)}});
            reply["objects"] = list;
        } else if (command == "object") {
            need(args, 1, "object PATH");
            const ordered_json description = describe(object_at(args[1]));
            for (auto it = description.begin(); it != description.end(); ++it) reply[it.key()] = it.value();
        } else if (command == "field") {
            need(args, 3, "field PATH CLASS NAME");
            host::Object& o = object_at(args[1]);
            host::Component* c = o.find_component(args[2]);
            if (!c) throw CommandError("no " + args[2] + " on " + args[1]);
            const host::FieldEntry* f = c->class_info().field(args[3]);
            if (!f) throw CommandError(args[2] + " has no field " + args[3]);
            reply["value"] = to_json(f->write(*c));
        } else if (command == "static") {
            need(args, 2, "static CLASS NAME");
            const host::ClassInfo* info = host::Registry::instance().find(args[1]);
            if (!info) throw CommandError("no class named " + args[1]);
            const host::StaticEntry* s = info->static_field(args[2]);
            if (!s) throw CommandError(args[1] + " has no static field " + args[2]);
            reply["value"] = to_json(s->write());
        } else if (command == "log") {
            need(args, 0, "log");
            reply["lines"] = host_.log().take_new_lines();
        } else if (command == "setting") {
            need(args, 1, "setting KEY");
            reply["value"] = host_.settings().get_int(args[1]);
        } else if (command == "timescale") {
            need(args, 0, "timescale");
            reply["value"] = host_.time_scale();
        } else if (command == "screenshot") {
            need(args, 1, "screenshot FILE");
            std::string error = "no display to take a screenshot from";
            if (!display_ || !display_->screenshot(host_, args[1], &error)) throw CommandError(error);
        } else if (command == "quit") {
            need(args, 0, "quit");
            *quit = true;
        } else {
            throw CommandError("unknown command \"" + command + "\"");
        }
    } catch (const CommandError& e) {
        reply = {{"ok", false}, {"error", e.what()}};
    } catch (const std::exception& e) {
        reply = {{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
    }
    return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int Control::serve(std::istream& in, std::ostream& out) {
    std::string line;
    bool quit = false;
    while (!quit && !host_.quit_requested() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << answer(line, &quit) << '\n' << std::flush;
    }
    return 0;
}

}  // namespace app
