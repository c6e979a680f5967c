// Keys: focus moves, taps on the focused object, the scene's shortcuts, the rest to the
// application; the window's full-screen key.
#include <algorithm>

#include "host/host.h"
#include "host/save.h"
#include "host/keys.h"
#include "host/registry.h"
#include "host/ui.h"

namespace host {

namespace {
constexpr const char* kNamedKeys[] = {"Left",  "Right",    "Up",     "Down",     "Tab",    "ShiftTab", "Enter",
                                       "Space", "Backspace", "Escape", "PageUp", "PageDown", "WheelUp",  "WheelDown"};
}  // namespace

// A one-character name must be a digit or a capital, so "a" is refused while "A" passes; longer
// names must match the table exactly.
bool known_key(const std::string& name) {
    if (name.size() == 1) return (name[0] >= '0' && name[0] <= '9') || (name[0] >= 'A' && name[0] <= 'Z');
    return std::find(std::begin(kNamedKeys), std::end(kNamedKeys), name) != std::end(kNamedKeys);
}

std::string known_key_list() {
    std::string list = "0-9, A-Z";
    for (const char* key : kNamedKeys) list += std::string(", ") + key;
    return list;
}

bool KeyShortcut::names(const std::string& key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

void Host::queue_key(const std::string& key) { key_queue_.push_back(key); }

void Host::key_now(const std::string& key) {
    const Save::Batch one_transaction(*settings_);
    deliver_key(key);
}

void Host::toggle_fullscreen_by_player() {
    fullscreen_wanted_ = !fullscreen_wanted_;
    if (fullscreen_toggled_) guarded("Host", "toggle_fullscreen_by_player", [&] { fullscreen_toggled_(fullscreen_wanted_); });
}

// Hit-tests the object's centre and walks up from the topmost target there. A button whose label
// takes the hit still counts, since the walk reaches the button; an object covered at its centre
// by something outside it does not.
bool Host::pressable(const Object& object) const {
    if (!object.active_in_hierarchy()) return false;
    const Vec3 at = object.position();
    for (const Object* o = hit_test(at.x, at.y); o; o = o->parent_)
        if (o == &object) return true;
    return false;
}

// Both events land on the same point, so the movement test in dispatch stays under its limit and a
// DragItem ends up selected rather than dropped.
void Host::tap(const Object& object) {
    const Vec3 at = object.position();
    dispatch({PointerPhase::Down, at.x, at.y});
    dispatch({PointerPhase::Up, at.x, at.y});
}

namespace {
// A Button decides alone: one that is not interactable gets no focus even if it also carries a
// DragItem or DropCell.
bool focusable(const Object& o) {
    if (auto* button = o.find_component<Button>()) return button->interactable;
    return o.find_component<DragItem>() || o.find_component<DropCell>();
}
}  // namespace

void Host::clear_focus() {
    focused_ = {};
    focus_shown_ = false;
}

void Host::move_focus(int step) {
    focus_shown_ = true;
    std::vector<Object*> ring;
    // Gathered anew on every move, so objects that were hidden, covered or destroyed since the
    // last Tab drop out.
    for (Object* o : all_objects())
        if (!o->destroyed_ && focusable(*o) && pressable(*o)) ring.push_back(o);
    if (ring.empty()) {
        focused_ = {};
        return;
    }
    const auto at = std::find(ring.begin(), ring.end(), resolve(focused_));
    const long n = static_cast<long>(ring.size());
    // Adding n keeps the remainder from going negative: with three entries, stepping back from
    // index 0 gives (0 - 1 + 3) % 3 = 2. When the old focus is not in the ring, Tab starts at the
    // first entry and ShiftTab at the last.
    long index = at == ring.end() ? (step > 0 ? 0 : n - 1) : ((at - ring.begin()) + step + n) % n;
    focused_ = ring[static_cast<std::size_t>(index)]->id_;
}

void Host::dispatch_key(const std::string& key) {
    if (key == "Tab" || key == "ShiftTab") return move_focus(key == "Tab" ? 1 : -1);
    // A ring the pointer hid is not pressed by Enter: the player no longer sees where it is.
    if ((key == "Enter" || key == "Space") && focus_shown_) {
        // If the focused object can't be pressed now, the key goes on to the shortcuts below.
        if (Object* o = resolve(focused_); o && pressable(*o)) return tap(*o);
    }
    // One key taps one object at most: the first pressable match in all_objects() order.
    for (Object* o : all_objects()) {
        auto* shortcut = o->find_component<KeyShortcut>();
        if (shortcut && shortcut->alive_ && shortcut->names(key) && pressable(*o)) return tap(*o);
    }
    if (unhandled_key_) unhandled_key_(key);
}

namespace {
const Registration<KeyShortcut> kKeyShortcut("KeyShortcut", [](auto& c) { c.field("keys", &KeyShortcut::keys); });
}  // namespace

}  // namespace host
