/*
 * Moves the player's choices between the integer settings of the save and a typed struct, and
 * hands them to the host. Reading and writing both bring numbers into range, so a damaged save
 * cannot pass on an extreme value. Nothing is cached: each query reads the save again, so a change
 * counts from the next call.
 */
#include "flow/player_settings.h"
#include "host/presentation.h"
#include "host/settings.h"


#include <algorithm>
#include <cmath>


namespace flow {

namespace {
int clamp_percent(int v) { return std::clamp(v, 0, 100); }

// A stored number outside 0 to 3, such as 7, counts as the standard timer instead of becoming an
// enum value with no name.
TimerMode timer_mode() {
    const int mode = host::setting("timer_mode");
    return mode >= 0 && mode <= 3 ? static_cast<TimerMode>(mode) : TimerMode::Standard;
}
}  // namespace

PlayerSettings PlayerSettings::read() {
    PlayerSettings s;
    // Without this test, a save that never held settings would have its missing entries read as
    // choices, volume 0 among them.
    if (host::setting("settings_saved") != 1) return s;
    s.music_volume = clamp_percent(host::setting("music_volume"));
    s.effects_volume = clamp_percent(host::setting("effects_volume"));
    s.music_muted = host::setting("music_muted") != 0;
    s.effects_muted = host::setting("effects_muted") != 0;
    s.timer = timer_mode();
    s.fullscreen = host::setting("fullscreen") != 0;
    // Stored the other way round, so that 0 means the canvas turns; write() inverts it back.
    s.portrait_turn = host::setting("portrait_upright") == 0;
    s.opening_skip = host::setting("opening_skip") == 1;
    // Older saves hold no goal or cap (0): they keep the defaults.
    if (const int goal = host::setting("daily_goal"); goal > 0) s.daily_goal = std::clamp(goal, kDailyGoalMin, kDailyGoalMax);
    // A stored cap of 5 becomes 10, and 250 becomes 100.
    if (const int cap = host::setting("review_cap"); cap > 0) s.review_cap = std::clamp(cap, kReviewCapMin, kReviewCapMax);
    s.explain_after_answer = host::setting("explain_after_answer") == 1;
    return s;
}

// Every field is written, so a caller changing one setting should start from read() or the others
// go back to defaults.
void PlayerSettings::write() const {
    host::set_setting("music_volume", clamp_percent(music_volume));
    host::set_setting("effects_volume", clamp_percent(effects_volume));
    host::set_setting("music_muted", music_muted);
    host::set_setting("effects_muted", effects_muted);
    host::set_setting("timer_mode", static_cast<int>(timer));
    host::set_setting("fullscreen", fullscreen);
    host::set_setting("portrait_upright", !portrait_turn);
    host::set_setting("opening_skip", opening_skip);
    host::set_setting("daily_goal", std::clamp(daily_goal, kDailyGoalMin, kDailyGoalMax));
    host::set_setting("review_cap", std::clamp(review_cap, kReviewCapMin, kReviewCapMax));
    host::set_setting("explain_after_answer", explain_after_answer);
    // Marks the values above as present; until it is 1, read() ignores them.
    host::set_setting("settings_saved", 1);
}

void PlayerSettings::apply() const {
    // Muting sends 0 but leaves the stored volume alone, so unmuting brings it back. A volume of
    // 80 goes out as 0.8.
    host::set_sound_mix(music_muted ? 0.0f : music_volume / 100.0f, effects_muted ? 0.0f : effects_volume / 100.0f);
    host::set_fullscreen_wanted(fullscreen);
    host::set_portrait_turn_wanted(portrait_turn);
}

std::string timer_mode_words(TimerMode mode) {
    switch (mode) {
    case TimerMode::OneAndHalf: return "1.5 倍";
    case TimerMode::Double: return "2 倍";
    case TimerMode::Off: return kNoTimeLimit;
    case TimerMode::Standard: break;
    }
    return "標準";
}

// At one and a half times, 45 seconds gives 67.5, rounded to 68. Off returns the seconds
// unchanged, so a countdown must ask timer_off() as well.
int countdown_seconds(int seconds) {
    if (host::setting("settings_saved") != 1) return seconds;
    switch (timer_mode()) {
    case TimerMode::OneAndHalf: return static_cast<int>(std::lround(seconds * 1.5));
    case TimerMode::Double: return seconds * 2;
    default: return seconds;
    }
}

bool timer_off() { return host::setting("settings_saved") == 1 && timer_mode() == TimerMode::Off; }

int daily_goal() { return PlayerSettings::read().daily_goal; }
int review_cap() { return PlayerSettings::read().review_cap; }
bool opening_skipped() { return PlayerSettings::read().opening_skip; }
// Independent of "settings_saved": marking the offer does not make a save count as holding
// settings.
bool first_play_offered() { return host::setting("first_play_offered") == 1; }
void mark_first_play_offered() { host::set_setting("first_play_offered", 1); }

void apply_player_settings() {
    PlayerSettings::read().apply();
    host::on_fullscreen_toggled([](bool on) {
        // Read again at each toggle, so choices saved since start-up are kept. On a save without
        // settings this stores the defaults along with the new full-screen state.
        PlayerSettings s = PlayerSettings::read();
        s.fullscreen = on;
        s.write();
    });
}

}  // namespace flow
