/*
 * Keeps background music going from scene to scene and adjusts it after each load. The keepers
 * share the music through its object name, and each holds its own reference to it, which may die
 * when another keeper or a scene load removes the object. Creation and the first frame ensure a
 * copy exists, the scene rule removes it or sets its volume, and the frame step picks up a
 * replacement.
 */
#include "flow/music.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "host/audio.h"
#include "host/guard.h"
#include "host/logging.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"

namespace {

constexpr const char* kMusicPath = "BGM_01(Clone)";

constexpr std::array<std::string_view, 8> kSilentScenes{
    "S2_Stage1_1", "S2_Stage1_2", "S2_Stage2_1", "S2_Stage2_2",
    "S2_Stage3_1", "S2_Stage3_2", "S3_GameOver", "S4_StageClear",
};

// The whole name must match, capitals included; a new stage has to be added to the list to be
// silent.
bool is_silent_scene(const std::string& name) {
    return std::find(kSilentScenes.begin(), kSilentScenes.end(), name) != kSilentScenes.end();
}

void set_music_volume(const host::ObjectRef& music, float volume) {
    music->component<host::AudioSource>().set_volume(volume);
}

}  // namespace

void GameManager::created() {
    // Looking before copying keeps a later scene's keeper from starting a second music object over
    // the one that survived.
    if (!host::try_find_object(kMusicPath)) host::instantiate(BGM_01.get());
    if (!BGM_01InHierarchy.alive()) BGM_01InHierarchy = host::find_object(kMusicPath).ref();
    // The reference is static, so it outlives scenes; a later keeper finds it alive and does not
    // mark itself to survive.
    if (!instance.alive()) {
        instance = host::ComponentRef<GameManager>::to(*this);
        host::keep_across_loads(BGM_01InHierarchy.get());
        host::keep_across_loads(object());
    }
}

void GameManager::first_frame() {
    // The music can vanish between creation and this frame, so the check is made again, and a new
    // copy must be marked again to survive.
    if (!host::try_find_object(kMusicPath)) {
        host::instantiate(BGM_01.get());
        BGM_01InHierarchy = host::find_object(kMusicPath).ref();
        host::keep_across_loads(BGM_01InHierarchy.get());
    }
    host::on_scene_loaded(*this, [this](const std::string& name) {
        host::guarded("GameManager", "scene_loaded", [&] { scene_loaded(name); });
    });
}

void GameManager::every_frame() {
    if (BGM_01InHierarchy.alive()) return;
    host::Object* music = host::try_find_object(kMusicPath);
    if (!music) return BGM_01InHierarchy.reset();
    BGM_01InHierarchy = music->ref();
    // The mark belongs to the object, not its name, so a replacement needs its own.
    host::keep_across_loads(*music);
}

// A keeper whose music was removed in a stage does not hold the fresh copy a later scene's
// keeper made until its next frame: that copy keeps the template's volume, as it would after a
// failed step, but with no failure line at every such scene change.
void GameManager::scene_loaded(const std::string& name) {
    if (is_silent_scene(name) && BGM_01InHierarchy.alive()) host::destroy_object(BGM_01InHierarchy.get());
    if (!BGM_01InHierarchy.alive()) return;
    if (name == "S0_Openvideo") {
        set_music_volume(BGM_01InHierarchy, 0.4f);
    } else if (name != "S0_Menu" && host::try_find_object(kMusicPath)) {
        set_music_volume(BGM_01InHierarchy, 1.0f);
    }
}

void DES::created() {
    host::instantiate(BGM.get());
    host::on_scene_loaded(*this, [this](const std::string& name) {
        host::guarded("DES", "scene_loaded", [&] { scene_loaded(name); });
    });
}

// Names outside these branches leave BGM as it was. The switch acts on the object BGM refers to,
// not on the copy made in created().
void DES::scene_loaded(const std::string& name) {
    if (name == "2.Stage1") {
        BGM->set_active(false);
        host::log_line("I am inside the if statement");
    } else if (name == "2.Stage2" || name == "2.Stage1-2" || name == "2.Stage2-2") {
        BGM->set_active(false);
        host::log_line("背景音樂關閉：" + name);
    } else if (name == "0.MENU" || name == "1.Stage") {
        BGM->set_active(true);
        host::log_line("背景音樂開啟");
    }
}

namespace {

const host::Registration<GameManager> kGameManager("GameManager", [](auto& c) {
    c.field("BGM_01", &GameManager::BGM_01).field("BGM_01InHierarchy", &GameManager::BGM_01InHierarchy);
    c.static_field("instance", &GameManager::instance);
});
const host::Registration<DES> kDES("DES", [](auto& c) { c.field("BGM", &DES::BGM); });

}  // namespace
