/*
 * Each setting's button runs a routine that hands a small edit to change(), which reads the stored
 * settings, edits that copy, writes and applies it, and ends in show(), which fills the labels
 * from a fresh read. The panel keeps no settings of its own, just the count of reset presses and
 * the full-screen state last shown. ResetProgress stays outside change(), because that would wipe
 * its count and its notice.
 */
#include "flow/settings_page.h"

#include <algorithm>
#include <string>

#include "flow/player_settings.h"
#include "flow/progress_reset.h"
#include "host/presentation.h"
#include "host/registry.h"

// Drops a half-finished reset: a page left after two presses starts again at the first question
// when it is next enabled.
void SettingsPanel::enabled() {
    reset_asked_ = 0;
    if (Notice.alive()) Notice->text = "";
    show();
}

// Redraws on a difference only. show() stores the state it drew, so one switch of the window costs
// one redraw.
void SettingsPanel::every_frame() {
    if (shown_fullscreen_ != host::fullscreen_wanted()) show();
}

// The edit gets a local copy by reference, so nothing is stored until write(). show() has to come
// last: it reads the settings again and would otherwise put the old values back on the labels.
template <class Change>
void SettingsPanel::change(Change&& how) {
    flow::PlayerSettings s = flow::PlayerSettings::read();
    how(s);
    s.write();
    s.apply();
    // Another setting changed between presses cancels the reset: after two presses and a MusicUp,
    // clearing takes three presses again.
    reset_asked_ = 0;
    if (Notice.alive()) Notice->text = "";
    show();
}

namespace {
// Muting hides the number but leaves the stored volume alone, so unmuting shows the same
// percentage again.
std::string percent(int v, bool muted) { return muted ? "靜音" : std::to_string(v) + " %"; }
std::string mark(bool chosen, const std::string& words) { return chosen ? "✓ " + words : words; }
// Clamps after adding: 95 up by 10 gives 105 and becomes 100, 5 down by 10 gives -5 and becomes 0.
int step(int v, int by) { return std::clamp(v + by, 0, 100); }
}  // namespace

// A page may show only some of the settings (the first play's offer: the timer and the
// explanation); the labels it lacks are passed over.
void SettingsPanel::show() {
    using flow::TimerMode;
    const flow::PlayerSettings s = flow::PlayerSettings::read();
    const auto put = [](host::ComponentRef<host::TextLabel>& label, const std::string& text) {
        if (label.alive()) label->text = text;
    };
    put(MusicValue, percent(s.music_volume, s.music_muted));
    put(MusicMute, s.music_muted ? "取消靜音" : "靜音");
    put(EffectsValue, percent(s.effects_volume, s.effects_muted));
    put(EffectsMute, s.effects_muted ? "取消靜音" : "靜音");
    // All four labels are rewritten each time, so the ✓ leaves the old mode without a step of its
    // own.
    const std::pair<host::ComponentRef<host::TextLabel>*, TimerMode> modes[] = {
        {&TimerStandard, TimerMode::Standard}, {&TimerOneAndHalf, TimerMode::OneAndHalf},
        {&TimerDouble, TimerMode::Double}, {&TimerOff, TimerMode::Off}};
    for (auto& [label, mode] : modes) put(*label, mark(s.timer == mode, flow::timer_mode_words(mode)));
    // The window's state, which the command line's --fullscreen can set without the save.
    shown_fullscreen_ = host::fullscreen_wanted();
    put(Fullscreen, shown_fullscreen_ ? "全螢幕：開" : "全螢幕：關");
    put(PortraitTurn, s.portrait_turn ? "直向螢幕：旋轉畫面" : "直向螢幕：不旋轉");
    put(Explain, s.explain_after_answer ? "看完解析再繼續：開" : "看完解析再繼續：關");
    put(Opening, s.opening_skip ? "片頭：略過" : "片頭：每次播放");
    put(GoalValue, std::to_string(s.daily_goal) + " 題");
    put(CapValue, std::to_string(s.review_cap) + " 題");
    // Indexed by reset_asked_, which must stay within 0 to 2; ResetProgress sets it back to 0
    // instead of counting to 3.
    const char* captions[] = {"重設進度", "確定要重設？", "真的要清除？"};
    put(ResetCaption, captions[reset_asked_]);
}

// The volume steps leave the mute flag as it is: while muted, a step is saved but the label still
// reads 靜音.
void SettingsPanel::MusicDown() { change([](auto& s) { s.music_volume = step(s.music_volume, -10); }); }
void SettingsPanel::MusicUp() { change([](auto& s) { s.music_volume = step(s.music_volume, 10); }); }
void SettingsPanel::MusicMuteToggle() { change([](auto& s) { s.music_muted = !s.music_muted; }); }
void SettingsPanel::EffectsDown() { change([](auto& s) { s.effects_volume = step(s.effects_volume, -10); }); }
void SettingsPanel::EffectsUp() { change([](auto& s) { s.effects_volume = step(s.effects_volume, 10); }); }
void SettingsPanel::EffectsMuteToggle() { change([](auto& s) { s.effects_muted = !s.effects_muted; }); }
void SettingsPanel::ChooseTimerStandard() { change([](auto& s) { s.timer = flow::TimerMode::Standard; }); }
void SettingsPanel::ChooseTimerOneAndHalf() { change([](auto& s) { s.timer = flow::TimerMode::OneAndHalf; }); }
void SettingsPanel::ChooseTimerDouble() { change([](auto& s) { s.timer = flow::TimerMode::Double; }); }
void SettingsPanel::ChooseTimerOff() { change([](auto& s) { s.timer = flow::TimerMode::Off; }); }
// Flips what the window has now, not s.fullscreen, since the two can differ. With the save at off
// and the window full screen, flipping the saved value would store on and the press would seem to
// do nothing.
void SettingsPanel::FullscreenToggle() {
    change([](auto& s) { s.fullscreen = !host::fullscreen_wanted(); });
}
void SettingsPanel::PortraitTurnToggle() { change([](auto& s) { s.portrait_turn = !s.portrait_turn; }); }
void SettingsPanel::OpeningToggle() { change([](auto& s) { s.opening_skip = !s.opening_skip; }); }
// Each step guards the end it moves toward, so a goal less than one step from the limit lands on
// the limit.
void SettingsPanel::GoalDown() {
    change([](auto& s) { s.daily_goal = std::max(flow::kDailyGoalMin, s.daily_goal - flow::kDailyGoalStep); });
}
void SettingsPanel::GoalUp() {
    change([](auto& s) { s.daily_goal = std::min(flow::kDailyGoalMax, s.daily_goal + flow::kDailyGoalStep); });
}
void SettingsPanel::CapDown() {
    change([](auto& s) { s.review_cap = std::max(flow::kReviewCapMin, s.review_cap - flow::kReviewCapStep); });
}
void SettingsPanel::CapUp() {
    change([](auto& s) { s.review_cap = std::min(flow::kReviewCapMax, s.review_cap + flow::kReviewCapStep); });
}
void SettingsPanel::ExplainToggle() { change([](auto& s) { s.explain_after_answer = !s.explain_after_answer; }); }

// The count picks the stage: the first press makes it 1 and warns what is lost, the second makes
// it 2 and warns that it is final, the third clears.
void SettingsPanel::ResetProgress() {
    // Two questions before anything is lost: a stray press never clears a player's progress.
    if (reset_asked_ < 2) {
        ++reset_asked_;
        Notice->text = reset_asked_ == 1 ? "重設會清除所有金幣、作答紀錄與模擬考的成績和試卷。"
                                         : "清除後無法復原，再按一次就清除。";
        show();
        return;
    }
    // Back to 0 before the save answers, so a refused reset also needs three presses again. show()
    // then restores the first caption and leaves Notice alone, so the result stays readable until
    // a setting changes or the page is enabled again.
    reset_asked_ = 0;
    Notice->text = flow::reset_progress_words(flow::reset_progress());
    show();
}

namespace {
// Fields and routines are named separately, so "MusicMute" is a label as a field and
// MusicMuteToggle as a routine. A new label or routine needs its entry here besides its
// declaration.
const host::Registration<SettingsPanel> kSettingsPanel("SettingsPanel", [](auto& c) {
    c.field("MusicValue", &SettingsPanel::MusicValue).field("MusicMute", &SettingsPanel::MusicMute);
    c.field("EffectsValue", &SettingsPanel::EffectsValue).field("EffectsMute", &SettingsPanel::EffectsMute);
    c.field("TimerStandard", &SettingsPanel::TimerStandard).field("TimerOneAndHalf", &SettingsPanel::TimerOneAndHalf);
    c.field("TimerDouble", &SettingsPanel::TimerDouble).field("TimerOff", &SettingsPanel::TimerOff);
    c.field("Fullscreen", &SettingsPanel::Fullscreen).field("ResetCaption", &SettingsPanel::ResetCaption);
    c.field("PortraitTurn", &SettingsPanel::PortraitTurn).field("Opening", &SettingsPanel::Opening);
    c.field("GoalValue", &SettingsPanel::GoalValue).field("CapValue", &SettingsPanel::CapValue);
    c.field("Explain", &SettingsPanel::Explain);
    c.field("Notice", &SettingsPanel::Notice);
    c.routine("MusicDown", &SettingsPanel::MusicDown).routine("MusicUp", &SettingsPanel::MusicUp);
    c.routine("MusicMute", &SettingsPanel::MusicMuteToggle);
    c.routine("EffectsDown", &SettingsPanel::EffectsDown).routine("EffectsUp", &SettingsPanel::EffectsUp);
    c.routine("EffectsMute", &SettingsPanel::EffectsMuteToggle);
    c.routine("TimerStandard", &SettingsPanel::ChooseTimerStandard);
    c.routine("TimerOneAndHalf", &SettingsPanel::ChooseTimerOneAndHalf);
    c.routine("TimerDouble", &SettingsPanel::ChooseTimerDouble).routine("TimerOff", &SettingsPanel::ChooseTimerOff);
    c.routine("Fullscreen", &SettingsPanel::FullscreenToggle).routine("ResetProgress", &SettingsPanel::ResetProgress);
    c.routine("PortraitTurn", &SettingsPanel::PortraitTurnToggle).routine("Opening", &SettingsPanel::OpeningToggle);
    c.routine("GoalDown", &SettingsPanel::GoalDown).routine("GoalUp", &SettingsPanel::GoalUp);
    c.routine("CapDown", &SettingsPanel::CapDown).routine("CapUp", &SettingsPanel::CapUp);
    c.routine("Explain", &SettingsPanel::ExplainToggle);
});
}  // namespace
