/*
 * Turns the live scene into plain data for the page and sends it only when something differs.
 * update() has Walk gather the texts and pressable objects, compares each text with the record
 * kept under its object's key at the previous look, and so sorts it into read out, ticking or
 * merely listed. press() is the way back: it turns the id the page was given into a tap on the
 * scene.
 */
#include "host/web/page_mirror.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "host/host.h"
#include "host/object.h"
#include "host/ui.h"

// clang-format off
EM_JS(void, page_mirror_show, (const char* json), {
    Module.jiedaiPage.mirror.show(JSON.parse(UTF8ToString(json)));
});
// clang-format on

namespace host::web {

namespace {

constexpr double kLookEvery = 0.2;     // seconds between looks at the scene
constexpr double kTickInterval = 1.6;  // a label changing again this soon is a running count

// Generation in the high half, index in the low: index 5 of generation 2 and index 5 of generation
// 3 are different keys, so the second never inherits the first one's history.
std::uint64_t key_of(ObjectId id) { return (std::uint64_t(id.generation) << 32) | id.index; }

bool pressable_kind(const Object& o) {
    if (auto* button = o.find_component<Button>()) return button->interactable;
    return o.find_component<DragItem>() || o.find_component<DropCell>();
}

void texts_of(const Object& o, std::string& out) {
    if (!o.active_in_hierarchy()) return;
    if (auto* label = o.find_component<TextLabel>(); label && !label->text.empty())
        out += (out.empty() ? "" : " ") + label->text;
    for (const Object* child : o.children()) texts_of(*child, out);
}

// Numbers and their punctuation alone (a score, a count) are not worth reading out at each change.
bool only_figures(const std::string& text) {
    // Bytes from 0x80 up belong to non-ASCII UTF-8 characters, so "3/10" is figures alone while
    // "第3題" is not.
    for (unsigned char c : text)
        if (c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return false;
    return true;
}

struct Walk {
    const Host& host;
    nlohmann::json texts = nlohmann::json::array();
    nlohmann::json buttons = nlohmann::json::array();

    void visit(const Object& o) {
        if (!o.active_in_hierarchy()) return;
        if (pressable_kind(o) && host.pressable(o)) {
            std::string label;
            texts_of(o, label);
            buttons.push_back({{"index", o.id().index}, {"generation", o.id().generation},
                               {"label", label.empty() ? o.name() : label}});
            // The walk stops here because texts_of() already put the captions below into the
            // button's label; going on would list them a second time as texts. A button that
            // cannot be pressed now falls through and its caption is listed as text.
            return;
        }
        if (auto* label = o.find_component<TextLabel>(); label && !label->text.empty())
            texts.push_back({{"key", key_of(o.id())}, {"text", label->text}});
        else if (auto* image = o.find_component<Image>(); image && !image->description.empty())
            texts.push_back({{"key", key_of(o.id())}, {"text", image->description}});
        for (const Object* child : o.children()) visit(*child);
    }
};

}  // namespace

void PageMirror::update(const Host& host) {
    const double now = host.unscaled_time();
    // A new scene is looked at without waiting for the interval; the initial -1 lets the first
    // look through.
    if (last_look_ >= 0 && now - last_look_ < kLookEvery && host.scene_name() == scene_) return;
    last_look_ = now;
    const bool new_scene = host.scene_name() != scene_;
    if (new_scene) {
        scene_ = host.scene_name();
        // With no history and new_scene set, the texts a scene opens with are listed but not read
        // out.
        texts_.clear();
    }
    Walk walk{host};
    for (const Object* root : host.roots()) walk.visit(*root);

    nlohmann::json spoken = nlohmann::json::array();
    nlohmann::json ticking = nlohmann::json::array();
    std::map<std::uint64_t, Seen> seen;
    for (auto& line : walk.texts) {
        const std::uint64_t key = line["key"];
        const std::string text = line["text"];
        Seen now_seen{text, now, false};
        if (auto before = texts_.find(key); before != texts_.end()) {
            now_seen = before->second;
            if (before->second.text != text) {
                // Measured from the previous change: a label that changes at 10.0 and again at
                // 11.0 is ticking (1.0 < 1.6) and stays silent; one that next changes at 15.0 is
                // read out again. The flag holds until a later change clears it.
                now_seen.ticking = now - before->second.changed_at < kTickInterval;
                now_seen.text = text;
                now_seen.changed_at = now;
                if (!now_seen.ticking && !only_figures(text)) spoken.push_back(text);
            }
        } else if (!new_scene && !only_figures(text)) {
            spoken.push_back(text);
        }
        if (now_seen.ticking) ticking.push_back(text);
        seen[key] = now_seen;
    }
    // Labels absent from this look are dropped, so one that comes back counts as new and is read
    // out.
    texts_ = std::move(seen);

    nlohmann::json page{{"scene", scene_}, {"texts", nlohmann::json::array()}, {"buttons", walk.buttons},
                        {"ticking", ticking}};
    for (auto& line : walk.texts) page["texts"].push_back(line["text"]);
    // Taken before "spoken" is added, so the comparison covers only what is displayed. Something
    // to speak is sent even if the display is identical, as when a new object replaces another
    // with the same text.
    std::string shown = page.dump();
    if (spoken.empty() && shown == last_sent_) return;
    last_sent_ = shown;
    page["spoken"] = spoken;
    page_mirror_show(page.dump().c_str());
}

void PageMirror::press(Host& host, ObjectId id) {
    // The id dates from an earlier look, so the object may have gone or stopped being pressable
    // since.
    const Object* o = host.resolve(id);
    if (!o || !host.pressable(*o)) return;
    const Vec3 at = o->position();
    host.pointer_now(Host::PointerPhase::Down, at.x, at.y);
    host.pointer_now(Host::PointerPhase::Up, at.x, at.y);
}

}  // namespace host::web
