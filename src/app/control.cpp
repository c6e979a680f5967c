/*
 * Turns a line of text into an action on the running game and the outcome into one JSON object, so
 * that a script can play and inspect the game. serve() hands each line it reads to answer(), which
 * splits it into words, looks the first up in the table from commands(), checks the number of
 * arguments and calls the handler found there. A handler adds its own keys to a reply that already
 * says ok, and refuses by throwing CommandError, which answer() turns into the error reply. The
 * handlers work on the shared host and display, and quit() sets the flag that ends serve().
 */
#include "app/control.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <iostream>
#include <stdexcept>

#include "classroom/class_link.h"
#include "classroom/class_pages.h"
#include "classroom/students.h"
#include "host/audio.h"
#include "host/display.h"
#include "host/failure.h"
#include "host/host.h"
#include "host/player_notice.h"
#include "host/resources.h"
#include "host/keys.h"
#include "host/registry.h"
#include "host/save.h"
#include "host/text_field.h"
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
    // The parameter hides the field of the same name, so message(message) fills the field from the
    // argument.
    explicit CommandError(const std::string& message) : std::runtime_error(message), message(message) {}
    // answer() reads this field instead of what().
    std::string message;
};

// Goes through the value's own JSON text, so a field is shown just as host::Value writes it; text
// that does not parse throws and is answered as an internal error.
ordered_json to_json(const host::Value& v) { return ordered_json::parse(v.to_json()); }

ordered_json vec(host::Vec3 p) { return ordered_json::array({p.x, p.y, p.z}); }

// The whole text must be the number: for "12x" stoll stops after 2 characters of 3, and the
// mismatch is refused. The argument what is the name the usage line gives the value, so the error
// tells which one is wrong.
long long whole_number(const std::string& text, const char* what) {
    std::size_t used = 0;
    long long n = 0;
    try {
        n = std::stoll(text, &used);
    } catch (const std::exception&) {
        // A number too large for long long also lands here, and is refused with the same message
        // as a word would be.
        used = 0;
    }
    if (used != text.size() || n < 0) throw CommandError(std::string(what) + " must be a whole number ≥ 0, not \"" + text + "\"");
    return n;
}

// A day of frames, as `wait` allows a day: a larger count would hold the session for ever.
long long frame_count_argument(const std::string& text) {
    // 86400 seconds at 60 frames each: 5184000, the same ceiling that seconds_argument gives wait.
    constexpr long long kMostFrames = 86400LL * 60;
    const long long n = whole_number(text, "N");
    if (n > kMostFrames) throw CommandError("N must be at most " + std::to_string(kMostFrames) + " (a day of frames)");
    return n;
}

// Shared by describe and tree, so both list an object's components in the same form and order.
ordered_json components_of(const host::Object& o) {
    ordered_json list = ordered_json::array();
    for (auto& c : o.components()) list.push_back(c->class_name());
    return list;
}

// The keys up to components are there for every object; text, sprite, volume, calls and their
// companions appear just when the object has the component they come from. A client must therefore
// test for them.
ordered_json describe(const host::Object& o) {
    ordered_json d;
    d["name"] = o.name();
    d["path"] = o.path();
    d["active"] = o.active_self();
    d["visible"] = o.active_in_hierarchy();
    d["tag"] = o.tag();
    // An object at the top has no parent, which is told as null and not as a missing key.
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
        // A call reads PATH:CLASS.ROUTINE, for instance Menu/Panel:Opener.Open.
        for (const auto& c : button->calls) calls.push_back(c.path + ":" + c.class_name + "." + c.routine);
        d["calls"] = calls;
    }
    return d;
}
}  // namespace

// Splits at spaces, tabs and carriage returns, so a line ending in CR LF leaves no stray character
// on its last word. For drag A "B C" it gives three words: drag, A and B C. *error is written on
// failure alone and the list is then empty, so the caller must pass in an empty string and test it
// afterwards.
std::vector<std::string> Control::split_arguments(const std::string& line, std::string* error) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        // A quote counts at the start of a word; inside one, as in a"b, it is an ordinary
        // character.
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

// Events from the display are pumped before the frame that should see them. The count is cut short
// once the host is asked to quit, so a caller that needs the real progress must look at
// frame_count().
void Control::run_frames(long long count) {
    for (long long n = 0; n < count && !host_.quit_requested(); ++n) {
        display_.pump(host_);
        host_.frame(host::Host::kHeadlessStep);
    }
    // Drawn once after the whole run, not for each frame, which keeps long waits quick; a count of
    // 0 still presents the current state.
    display_.present(host_);
}

namespace {

using Args = std::vector<std::string>;
using Phase = host::Host::PointerPhase;

// Throws in place of returning null, so handlers can use the result without a test of their own.
host::Object& object_at(host::Host& host, const std::string& path) {
    host::Object* o = host.try_find(path);
    if (!o) throw CommandError("no object at " + path);
    return *o;
}

// For commands that act as the player's pointer. It asks for active in the hierarchy, so an object
// switched on under a parent that is off is refused too.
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
    // Written as !(seconds >= 0) so that NaN, which stod accepts as "nan" and which fails every
    // comparison, is refused along with negative numbers.
    if (!(seconds >= 0) || seconds > 86400) throw CommandError("S must be between 0 and 86400");
    return seconds;
}

// Lists top first and each parent before its children. A stack of its own replaces recursion, so a
// deep tree does not use up the call stack.
std::vector<host::Object*> subtree(host::Object& top) {
    std::vector<host::Object*> objects, stack{&top};
    while (!stack.empty()) {
        host::Object* o = stack.back();
        stack.pop_back();
        objects.push_back(o);
        // Pushed last to first, because the stack gives back the last one pushed: children A, B, C
        // are then visited as A, B, C, each with its own subtree before the next.
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    return objects;
}

}  // namespace

// One handler per command: it checks its arguments, does the work and fills in the answer.
struct Control::Command {
    // Shown as the error when the number of arguments is outside the range below.
    const char* usage;
    // These leave out the command word: drag has 2 and 2 here, while its handler gets a list of
    // three. Handlers index a[1] and beyond on the strength of min_args, so lowering it needs a
    // size test in the handler.
    std::size_t min_args, max_args;
    void (Control::*handle)(const Args&, ordered_json&);
};

// A scene that loaded with failures is on screen, so the answer names it, but is not ok: the
// failures say what it lacks.
void Control::load(const Args& a, ordered_json& reply) {
    if (!host_.scene_exists(a[1])) throw CommandError("no scene named " + a[1]);
    // The log also holds failures from earlier commands; this count marks where those of this load
    // begin.
    const std::size_t failures_before = host_.log().failures().size();
    const bool loaded = host_.load_now(a[1]);
    const auto& failures = host_.log().failures();
    if (!loaded)
        throw CommandError(failures.size() > failures_before ? failures.back().what : "scene " + a[1] + " was not loaded");
    if (failures.size() > failures_before) {
        // With 2 failures before and 5 after, the first new one is at index 2 and 5 - 2 - 1 = 2
        // more are counted.
        const host::FailureRecord& first = failures[failures_before];
        const std::size_t more = failures.size() - failures_before - 1;
        // Set by hand and not thrown, since a throw would replace the reply and lose the scene
        // name added below.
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
    // Half a second at 1/60 s a frame is 30 frames. The quotient is rounded, not cut, as floating
    // point may put it a hair below the whole number.
    run_frames(std::llround(seconds_argument(a[1]) / host::Host::kHeadlessStep));
    reply["frame"] = host_.frame_count();
    reply["scene"] = host_.scene_name();
}

void Control::click(const Args& a, ordered_json&) {
    // The position is copied before the press, so the release lands on the same point even if the
    // press moves or removes the object.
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
    // Both ends are read before the press, so nothing the press sets off can shift the path. The
    // target need not be active.
    const host::Vec3 to = object_at(host_, a[2]).position();
    host_.pointer_now(Phase::Down, from.x, from.y);
    host_.pointer_now(Phase::Move, to.x, to.y);
    host_.pointer_now(Phase::Up, to.x, to.y);
}

void Control::key(const Args& a, ordered_json&) {
    // Checked first so that a misspelt key is an error that lists the valid names.
    if (!host::known_key(a[1])) throw CommandError("no key named \"" + a[1] + "\" (keys: " + host::known_key_list() + ")");
    host_.key_now(a[1]);
}

void Control::tree(const Args& a, ordered_json& reply) {
    ordered_json list = ordered_json::array();
    // With a path, that object and everything below it; without one, all the host's objects.
    for (host::Object* o : a.size() == 2 ? subtree(object_at(host_, a[1])) : host_.all_objects())
        list.push_back({{"path", o->path()}, {"active", o->active_self()}, {"visible", o->active_in_hierarchy()},
                        {"components", components_of(*o)}});
    reply["objects"] = list;
}

void Control::object(const Args& a, ordered_json& reply) {
    const ordered_json description = describe(object_at(host_, a[1]));
    // Copied key by key, because assigning the description to reply would drop the "ok" already in
    // it.
    for (auto it = description.begin(); it != description.end(); ++it) reply[it.key()] = it.value();
}

// Object, component and field are looked up in turn, each with its own error, so the answer tells
// which of the three names was wrong.
void Control::field(const Args& a, ordered_json& reply) {
    host::Component* c = object_at(host_, a[1]).find_component(a[2]);
    if (!c) throw CommandError("no " + a[2] + " on " + a[1]);
    const host::FieldEntry* f = c->class_info().field(a[3]);
    if (!f) throw CommandError(a[2] + " has no field " + a[3]);
    reply["value"] = to_json(f->write(*c));
}

// Needs no object: the class comes from the registry and the value from its static entry.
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
    // The count is capped at 1000000 before the cast, so that a larger one cannot overflow int.
    for (const learn::AnswerRecord& r : learn::history().recent(static_cast<int>(std::min(count, 1000000LL))))
        rows.push_back({{"at", r.at}, {"stage", r.stage}, {"kind", learn::kind_name(r.kind)}, {"item", r.item},
                        {"question", r.question}, {"given", r.given}, {"expected", r.expected},
                        {"outcome", learn::outcome_name(r.outcome)}, {"seconds", r.seconds},
                        {"category", r.category}, {"reason", r.reason}});
    reply["records"] = rows;
    reply["waiting"] = learn::waiting_count();
}

namespace {
// How long automation waits for the class server: bounded, as every network wait is.
constexpr std::chrono::milliseconds kJoinWait{15000}, kStatusWait{3000};

// The student's class standing in one object, added to the answers of join, status, sync and the
// start of a content assignment, so a client reads the same keys after each.
ordered_json class_state() {
    const classroom::Membership link = classroom::membership();
    ordered_json state = {{"student", {{"number", classroom::current_student()}, {"name", classroom::current_name()}}},
                          {"joined", link.joined()}};
    if (link.joined())
        state["class"] = {{"server", link.server}, {"code", link.code}, {"name", link.class_name},
                          {"seat", link.seat}, {"nickname", link.nickname}};
    state["pending"] = classroom::outbox_count();
    state["sync"] = classroom::sync_words();
    state["uploading"] = classroom::uploading();
    state["problem"] = classroom::last_problem();
    ordered_json list = ordered_json::array();
    for (const classroom::Assignment& a : classroom::assignments())
        list.push_back({{"id", a.id}, {"kind", a.kind}, {"target", a.target}, {"title", a.title}, {"due", a.due},
                        {"progress", classroom::progress_words(a)}, {"answers", a.progress.answers},
                        {"right", a.progress.right}, {"plays", a.progress.plays}, {"done", a.progress.done}});
    state["assignments"] = list;
    const auto playing = classroom::assignment_playing();
    // Null when no assignment is being played.
    state["playing"] = playing ? ordered_json(*playing) : ordered_json(nullptr);
    state["content"] = host::Host::current().resources().content().generic_string();
    return state;
}

// Adds to the reply and overwrites keys of the same name, leaving the others, "ok" among them, in
// place.
void merge_into(ordered_json& reply, const ordered_json& more) {
    for (auto it = more.begin(); it != more.end(); ++it) reply[it.key()] = it.value();
}
}  // namespace

void Control::class_command(const Args& a, ordered_json& reply) {
    const std::string& what = a[1];
    if (what == "join") {
        if (a.size() != 6) throw CommandError("usage: class join URL CODE SEAT NICK");
        const long long seat = whole_number(a[4], "SEAT");
        // The cap keeps the cast within int: seat 5000 is passed on as 1000.
        classroom::join(a[2], a[3], static_cast<int>(std::min(seat, 1000LL)), a[5]);
        classroom::settle(kJoinWait);
        const classroom::JoinResult& result = classroom::join_result();
        // A refused join is still an answer with ok true; a client must look at accepted, and at
        // message for the reason.
        reply["accepted"] = result.state == classroom::JoinState::Joined;
        reply["message"] = result.words;
        if (!result.error.empty()) reply["error_code"] = result.error;
        classroom::settle(kStatusWait);
        return merge_into(reply, class_state());
    }
    if (what == "status") {
        if (a.size() != 2) throw CommandError("usage: class status");
        classroom::settle(kStatusWait);
        merge_into(reply, class_state());
        std::string problem;
        // Without counts the problem is told just for a joined student; one who has not joined
        // gets no server key at all.
        if (const auto counts = classroom::ask_server(kStatusWait, &problem))
            reply["server"] = {{"answers", counts->answers}, {"plays", counts->plays}, {"last_at", counts->last_at}};
        else if (classroom::membership().joined())
            reply["server"] = {{"problem", problem}};
        return;
    }
    if (what == "sync") {
        if (a.size() > 3) throw CommandError("usage: class sync [SECONDS]");
        const long long seconds = a.size() == 3 ? std::min(whole_number(a[2], "SECONDS"), 600LL) : 10;
        // One deadline for the whole command: each round below waits for what is left of it, not
        // for the full time again.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        // Each batch that succeeds brings the next; one that fails ends the wait.
        for (;;) {
            const int before = classroom::outbox_count();
            classroom::upload_now();
            classroom::settle(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
            const int after = classroom::outbox_count();
            // An outbox going 120, 70, 0 takes two rounds; one that stays at 70 ends the loop
            // after the round that changed nothing, with time still left.
            if (after == 0 || after == before || std::chrono::steady_clock::now() >= end) break;
        }
        return merge_into(reply, class_state());
    }
    if (what == "start") {
        if (a.size() != 3) throw CommandError("usage: class start ID");
        const long long id = whole_number(a[2], "ID");
        for (const classroom::Assignment& assignment : classroom::assignments()) {
            if (assignment.id != id) continue;
            if (!classroom::playable(assignment)) throw CommandError("assignment " + a[2] + " is not played on this computer");
            if (assignment.kind == "content") {
                // The set is fetched and checked first; its stage loads with the next frame.
                const std::size_t told = host_.notices().posted().size();
                classroom::begin(assignment);
                classroom::settle(kJoinWait);
                const auto& posted = host_.notices().posted();
                // With 3 notices before and 5 after, the last two are copied.
                reply["notices"] = std::vector<std::string>(posted.begin() + static_cast<std::ptrdiff_t>(told), posted.end());
                reply["scene"] = host_.scene_name();
                return merge_into(reply, class_state());
            }
            classroom::play_assignment(assignment);
            if (!host_.load_now(assignment.target)) throw CommandError("scene " + assignment.target + " cannot be loaded");
            reply["scene"] = host_.scene_name();
            return;
        }
        // Reached when no assignment in the list has this id, as each branch for a match returns
        // or throws.
        throw CommandError("no assignment " + a[2] + " for this student");
    }
    throw CommandError("usage: class join URL CODE SEAT NICK | class status | class sync [SECONDS] | class start ID");
}

// A switch of student happens between frames: the command runs the one frame that does it.
void Control::student_command(const Args& a, ordered_json& reply) {
    const std::string& what = a[1];
    if (what == "add" && a.size() == 3) {
        // A number of 0 means that no student was added.
        if (classroom::add(a[2]) == 0) throw CommandError("the student cannot be added");
        run_frames(1);
    } else if (what == "use" && a.size() == 3) {
        if (!classroom::choose(static_cast<int>(std::min(whole_number(a[2], "N"), 1000LL))))
            throw CommandError("no student " + a[2] + " on this computer");
        run_frames(1);
    } else if (what != "list" || a.size() != 2) {
        // Also catches a known word with the wrong number of arguments, which the table's range of
        // 1 to 2 lets through.
        throw CommandError("usage: student list | student add NAME | student use N");
    }
    // Built after the frame above has run, so list, current student and scene show the state after
    // the switch.
    ordered_json list = ordered_json::array();
    for (const classroom::Student& st : classroom::students()) list.push_back({{"number", st.number}, {"name", st.name}});
    reply["students"] = list;
    reply["current"] = classroom::current_student();
    reply["scene"] = host_.scene_name();
}

void Control::type(const Args& a, ordered_json& reply) {
    if (!host_.typing()) throw CommandError("no text field takes the keyboard");
    host_.text_now(a[1]);
    if (const auto* field = host_.typing()->find_component<host::TextField>()) reply["text"] = field->text;
}

void Control::timescale(const Args&, ordered_json& reply) { reply["value"] = host_.time_scale(); }

// The calendar's clock: told, set to a moment, or moved on by whole days (+N), so that a
// session sees reviews fall due without waiting.
void Control::now(const Args& a, ordered_json& reply) {
    if (a.size() == 2) {
        const std::string& to = a[1];
        // +3 adds 3 * 86400 = 259200 seconds to the present clock. whole_number refuses a minus
        // sign before a number above zero, so going back takes a full moment.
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
    // Read back from the host after any change, so the answer is the clock as it now stands.
    reply["seconds"] = host_.wall_seconds();
    reply["day"] = learn::date_text(learn::memory::taiwan_day(host_.wall_seconds()));
}

void Control::screenshot(const Args& a, ordered_json&) {
    std::string error;
    if (!display_.screenshot(host_, a[1], &error)) throw CommandError(error);
}

// Just raises the flag; answer() hands it to the caller, and serve() stops after this command's
// own answer is written.
void Control::quit(const Args&, ordered_json&) { quitting_ = true; }

// Built on the first call and shared from then on. A new command needs a handler declared in the
// class and a row here, whose counts must fit what the handler indexes.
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
        {"class", {"class join URL CODE SEAT NICK | class status | class sync [SECONDS] | class start ID", 1, 5,
                   &Control::class_command}},
        {"student", {"student list | student add NAME | student use N", 1, 2, &Control::student_command}},
        {"type", {"type TEXT", 1, 1, &Control::type}},
    };
    return table;
}

std::string Control::answer(const std::string& line, bool* quit) {
    ordered_json reply;
    // Set first so that it leads the object, since ordered_json keeps the order of insertion.
    reply["ok"] = true;
    try {
        std::string split_error;
        const Args args = split_arguments(line, &split_error);
        if (!split_error.empty()) throw CommandError(split_error);
        // Besides giving blank lines an answer, this makes args[0] valid and keeps args.size() -
        // 1, which is unsigned, from wrapping round.
        if (args.empty()) throw CommandError("empty command");
        const auto found = commands().find(args[0]);
        if (found == commands().end()) throw CommandError("unknown command \"" + args[0] + "\"");
        const Command& command = found->second;
        if (args.size() - 1 < command.min_args || args.size() - 1 > command.max_args)
            throw CommandError(std::string("usage: ") + command.usage);
        (this->*command.handle)(args, reply);
        *quit = quitting_;
    } catch (const CommandError& e) {
        // The whole reply is replaced, so keys a handler filled in before it threw do not appear
        // beside the error. This catch must stay ahead of std::exception, the base of
        // CommandError, or each refusal would be told as an internal error.
        reply = {{"ok", false}, {"error", e.message}};
    } catch (const host::Failure& e) {
        reply = {{"ok", false}, {"error", std::string("internal error: ") + e.text()}};
    } catch (const std::exception& e) {
        reply = {{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
    }
    return reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Both quit tests come before getline, so no further line is taken once either is set. Each answer
// is flushed because a client on a pipe may wait for it before it sends the next command.
int Control::serve(std::istream& in, std::ostream& out) {
    std::string line;
    bool quit = false;
    // A blank line is answered too (an empty command): a client always gets one answer a line.
    while (!quit && !host_.quit_requested() && std::getline(in, line)) out << answer(line, &quit) << '\n' << std::flush;
    return 0;
}

}  // namespace app
