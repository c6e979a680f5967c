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

// The members of SceneNameEnum, in one list: the enum and the names are both made from it, so a
// member's name can never drift from its identifier.
#define JIEDAI_SCENE_NAME_MEMBERS(MEMBER) \
    MEMBER(S0_Menu, 0)                    \
    MEMBER(S0_Menu222, 1)                 \
    MEMBER(S0_Openvideo, 2)               \
    MEMBER(S1_Stage1, 3)                  \
    MEMBER(S2_Stage1_1, 4)                \
    MEMBER(S2_Stage1_2, 5)                \
    MEMBER(S2_Stage2_1, 6)                \
    MEMBER(S2_Stage2_2, 7)                \
    MEMBER(S2_Stage3_1, 8)                \
    MEMBER(S2_Stage3_2, 9)                \
    MEMBER(S3_GameOver, 10)               \
    MEMBER(S4_StageClear, 11)

class SceneScriptManager : public host::Component {
public:
#define JIEDAI_SCENE_ENUM_MEMBER(name, value) name = value,
    enum class SceneNameEnum : int { JIEDAI_SCENE_NAME_MEMBERS(JIEDAI_SCENE_ENUM_MEMBER) };
#undef JIEDAI_SCENE_ENUM_MEMBER
    static std::string member_name(SceneNameEnum value);

    SceneNameEnum SceneName = SceneNameEnum::S0_Menu;

    void SwitchScene();
    void EndGame();
};

class NewBehaviourScript : public host::Component {
public:
    void first_frame() override;
};

// On the opening video's scene: with 設定 → 片頭：略過, the video that a start plays (the one the
// start-up scene loads) is passed over on its first frame, straight to where its end leads
// (S0_Menu222, as Restart would). The video asked for from the main menu always plays.
class OpeningChoice : public host::Component {
public:
    void first_frame() override;
};

class NewBehaviourScript1 : public host::Component {
public:
    bool handles_pointer() const override { return true; }
    void pointer_pressed() override;
};
