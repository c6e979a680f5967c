// flow/settings_page.h — the settings page.
//
// SettingsPanel is the settings page, on the main menu's 設定 scene and inside the pause menu
// (and the few rows of it that a stage's first play offers, first_play_offer.h).
// Each routine changes one setting, saves it and makes it count at once (player_settings.h),
// then shows every value again in the page's labels: the two volumes in steps of 10 %, their
// mutes, the timer mode (the chosen one marked ✓), full screen as the window has it now (F11
// changes it with the page open too), whether a tall window turns the canvas, whether the
// opening video plays at a start (片頭), whether each answer's explanation waits for 繼續
// (看完解析再繼續), the daily goal and today's review's cap (each ＋ and － in its steps, within
// its range). ResetProgress asks twice before it clears everything the save holds of the
// player's progress (the coins, the answer history and plays, the exam's scores and paper:
// progress_reset.h). The page says what the save did: cleared, or not and why.
#pragma once

#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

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
