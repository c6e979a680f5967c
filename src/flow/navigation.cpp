#include "flow/navigation.h"

#include "host/api.h"
#include "host/registry.h"

std::string SceneScriptManager::member_name(SceneNameEnum value) {
    switch (value) {
    case SceneNameEnum::S0_Menu: return "S0_Menu";
    case SceneNameEnum::S0_Menu222: return "S0_Menu222";
    case SceneNameEnum::S0_Openvideo: return "S0_Openvideo";
    case SceneNameEnum::S1_Stage1: return "S1_Stage1";
    case SceneNameEnum::S2_Stage1_1: return "S2_Stage1_1";
    case SceneNameEnum::S2_Stage1_2: return "S2_Stage1_2";
    case SceneNameEnum::S2_Stage2_1: return "S2_Stage2_1";
    case SceneNameEnum::S2_Stage2_2: return "S2_Stage2_2";
    case SceneNameEnum::S2_Stage3_1: return "S2_Stage3_1";
    case SceneNameEnum::S2_Stage3_2: return "S2_Stage3_2";
    case SceneNameEnum::S3_GameOver: return "S3_GameOver";
    case SceneNameEnum::S4_StageClear: return "S4_StageClear";
    }
    // A value that is no member reads as its digits, as an enumeration's text does.
    return std::to_string(static_cast<int>(value));
}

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
