/*
 * Turns an enum value, a component's first frame or a press into a scene load by name, or quits
 * the application.
 */
#include "flow/navigation.h"

#include "host/registry.h"
#include "host/scenes.h"
#include "host/services.h"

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

void NewBehaviourScript::first_frame() { host::load_scene("S0_Openvideo"); }

void NewBehaviourScript1::pointer_pressed() { host::load_scene("S2_Stage1"); }

namespace {
const host::Registration<SceneScriptManager> kSceneScriptManager("SceneScriptManager", [](auto& c) {
    c.field("SceneName", &SceneScriptManager::SceneName);
    c.routine("SwitchScene", &SceneScriptManager::SwitchScene).routine("EndGame", &SceneScriptManager::EndGame);
});
const host::Registration<NewBehaviourScript> kNewBehaviourScript("NewBehaviourScript", [](auto&) {});
const host::Registration<NewBehaviourScript1> kNewBehaviourScript1("NewBehaviourScript1", [](auto&) {});
}  // namespace
