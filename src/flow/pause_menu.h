// flow/pause_menu.h — the pause menu of a stage, and the settings page.
//
// PauseMenu (on every stage, bound to its ⏸ button and the P key) holds the stage still: Pause
// keeps the time scale it found and sets it to 0, which stops the countdown, and shows Menu;
// Resume (繼續, Escape) puts the time scale back and hides the menu and the settings page in
// it; Leave (回到關卡選擇) loads the stage selection. Nothing else of the stage changes.
// AskLeave (Escape on the stage, flow/back_key.h) holds the stage the same way and shows
// LeaveQuestion, 「離開這一關？」: LeaveStage goes where Escape always went, the main menu;
// StayInStage hides the question and lets the stage run again as it was (a pause menu that
// was open stays open). hold() and release() are that pause without the menu, for what the
// stage shows over itself (an explanation, the first play's offer); holds nest, and time runs
// again when the last holder lets go.
//
// SettingsPanel is the settings page, on the main menu's 設定 scene and inside the pause menu
// (and the few rows of it that a stage's first play offers, FirstPlayOffer below).
// Each routine changes one setting, saves it and makes it count at once (player_settings.h),
// then shows every value again in the page's labels: the two volumes in steps of 10 %, their
// mutes, the timer mode (the chosen one marked ✓), full screen as the window has it now (F11
// changes it with the page open too), whether a tall window turns the canvas, whether the
// opening video plays at a start (片頭), whether each answer's explanation waits for 繼續
// (看完解析再繼續), the daily goal and today's review's cap (each ＋ and － in its steps, within
// its range). ResetProgress asks twice
// before it clears everything the save holds of the player's progress (the coins, the answer
// history and plays, the exam's scores and paper: every Progress table and key of the save's
// schema) in one transaction; then the families forget it in memory, each through the rule it
// gave on_progress_reset(). The page says what the save did: cleared, or not and why.
#pragma once

#include <functional>
#include <string>

#include "host/component.h"
#include "host/save.h"
#include "host/refs.h"
#include "host/ui.h"

namespace flow {
// Adds a rule that 重設進度 runs once the save has cleared the progress; registered at start-up.
bool on_progress_reset(std::function<void()> clear);
// 重設進度 itself, and the words the page shows for its result.
host::Save::ResetResult reset_progress();
std::string reset_progress_words(host::Save::ResetResult result);
}  // namespace flow

class PauseMenu : public host::Component {
public:
    host::ObjectRef Menu;
    host::ObjectRef Settings;
    host::ObjectRef LeaveQuestion;

    void Pause();
    void Resume();
    void OpenSettings();
    void Leave();
    void AskLeave();
    void StayInStage();
    void LeaveStage();
    // Each hold() is paired with one release().
    void hold();
    void release();
    bool paused() const { return paused_; }

private:
    int holders_ = 0;
    bool paused_ = false;
    bool asking_ = false;
};

// The first time a student opens a stage (once per save, flow/player_settings.h), Offer shows
// over it, the stage held by its pause: 「第一次玩？」 with the 作答時間 choice and 看完解析再繼續
// (a SettingsPanel of those rows alone), until Start (開始, Enter or Space) lets the stage begin.
class FirstPlayOffer : public host::Component {
public:
    host::ObjectRef Offer;
    host::ComponentRef<PauseMenu> Pause;

    void first_frame() override;
    void Start();
    bool showing() const { return showing_; }

private:
    bool showing_ = false;
};

class SettingsPanel : public host::Component {
public:
    host::ComponentRef<host::TextLabel> MusicValue;
    host::ComponentRef<host::TextLabel> MusicMute;
    host::ComponentRef<host::TextLabel> EffectsValue;
    host::ComponentRef<host::TextLabel> EffectsMute;
    host::ComponentRef<host::TextLabel> TimerStandard;
    host::ComponentRef<host::TextLabel> TimerOneAndHalf;
    host::ComponentRef<host::TextLabel> TimerDouble;
    host::ComponentRef<host::TextLabel> TimerOff;
    host::ComponentRef<host::TextLabel> Fullscreen;
    host::ComponentRef<host::TextLabel> PortraitTurn;
    host::ComponentRef<host::TextLabel> Opening;
    host::ComponentRef<host::TextLabel> GoalValue;
    host::ComponentRef<host::TextLabel> CapValue;
    host::ComponentRef<host::TextLabel> Explain;  // 看完解析再繼續
    host::ComponentRef<host::TextLabel> ResetCaption;
    host::ComponentRef<host::TextLabel> Notice;

    void enabled() override;
    void every_frame() override;
    void MusicDown();
    void MusicUp();
    void MusicMuteToggle();
    void EffectsDown();
    void EffectsUp();
    void EffectsMuteToggle();
    void ChooseTimerStandard();
    void ChooseTimerOneAndHalf();
    void ChooseTimerDouble();
    void ChooseTimerOff();
    void FullscreenToggle();
    void PortraitTurnToggle();
    void OpeningToggle();
    void GoalDown();
    void GoalUp();
    void CapDown();
    void CapUp();
    void ExplainToggle();
    void ResetProgress();

private:
    template <class Change>
    void change(Change&& how);
    void show();
    int reset_asked_ = 0;
    bool shown_fullscreen_ = false;
};
