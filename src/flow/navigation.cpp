#include "flow/navigation.h"

#include "host/registry.h"
#include "host/run.h"
#include "host/scenes.h"
#include "flow/player_settings.h"

std::string SceneScriptManager::member_name(SceneNameEnum value) {
    switch (value) {
// Expands the member list into one case per member, with #name making the identifier a string:
// value 4 returns "S2_Stage1_1". A member added to the list gets its case without an edit here.
#define JIEDAI_SCENE_NAME_CASE(name, number) \
    case SceneNameEnum::name: return #name;
        JIEDAI_SCENE_NAME_MEMBERS(JIEDAI_SCENE_NAME_CASE)
#undef JIEDAI_SCENE_NAME_CASE
    }
    // A value that is no member reads as its digits, as an enumeration's text does.
    return std::to_string(static_cast<int>(value));
}

// Reads SceneName at the time of the call, so the latest value counts.
void SceneScriptManager::SwitchScene() { host::load_scene(member_name(SceneName)); }

void SceneScriptManager::EndGame() { host::quit_application(); }

namespace {
// The run whose start-up scene has just loaded the opening; a later load of the video is asked for.
const host::Host*& opening_of_start() {
    static const host::Host* run = nullptr;
    return run;
}
}  // namespace

void NewBehaviourScript::first_frame() {
    opening_of_start() = host::current_host();
    host::load_scene("S0_Openvideo");
}

void OpeningChoice::first_frame() {
    const bool at_start = opening_of_start() == host::current_host();
    opening_of_start() = nullptr;
    if (at_start && flow::opening_skipped()) host::load_scene("S0_Menu222");
}

void NewBehaviourScript1::pointer_pressed() { host::load_scene("S2_Stage1"); }

namespace {
const host::Registration<SceneScriptManager> kSceneScriptManager("SceneScriptManager", [](auto& c) {
    c.field("SceneName", &SceneScriptManager::SceneName);
    c.routine("SwitchScene", &SceneScriptManager::SwitchScene).routine("EndGame", &SceneScriptManager::EndGame);
});
const host::Registration<NewBehaviourScript> kNewBehaviourScript("NewBehaviourScript", [](auto&) {});
const host::Registration<OpeningChoice> kOpeningChoice("OpeningChoice", [](auto&) {});
const host::Registration<NewBehaviourScript1> kNewBehaviourScript1("NewBehaviourScript1", [](auto&) {});
}  // namespace
