// flow/navigation.h — the scene catalogue and the components that move between scenes.
//
// SceneScriptManager loads the scene named by a member of SceneNameEnum: the member's own
// identifier is the scene's name, so value 4 loads "S2_Stage1_1". A value that is no member
// gives its decimal digits, a name no scene has (the load writes a failure line and the
// current scene goes on). NewBehaviourScript starts the game: on its first frame it loads the
// opening video. NewBehaviourScript1 loads "S2_Stage1" when the player presses its object.
#pragma once

#include <string>

#include "host/component.h"

class SceneScriptManager : public host::Component {
public:
    enum class SceneNameEnum : int {
        S0_Menu = 0,
        S0_Menu222 = 1,
        S0_Openvideo = 2,
        S1_Stage1 = 3,
        S2_Stage1_1 = 4,
        S2_Stage1_2 = 5,
        S2_Stage2_1 = 6,
        S2_Stage2_2 = 7,
        S2_Stage3_1 = 8,
        S2_Stage3_2 = 9,
        S3_GameOver = 10,
        S4_StageClear = 11,
    };
    static std::string member_name(SceneNameEnum value);

    SceneNameEnum SceneName = SceneNameEnum::S0_Menu;

    void SwitchScene();
    void EndGame();
};

class NewBehaviourScript : public host::Component {
public:
    void first_frame() override;
};

class NewBehaviourScript1 : public host::Component {
public:
    bool handles_pointer() const override { return true; }
    void pointer_pressed() override;
};
