// flow/player_settings.h — the player's settings: sound, the timer, full screen, the turn.
//
// Kept as integer settings in the save, beside the score, so --data-dir keeps them per player;
// "settings_saved" tells a save that holds them from one that never did (which plays at the
// defaults: both volumes 100 %, nothing muted, the standard timer, a window).
//
//   music_volume, effects_volume   0 … 100 (%)
//   music_muted, effects_muted     0 or 1
//   timer_mode                     0 標準, 1 1.5 倍, 2 2 倍, 3 不限時
//   fullscreen                     0 or 1
//   portrait_upright               0: a window taller than wide turns the canvas (旋轉畫面),
//                                  1: it shows the canvas upright, small (不旋轉)
//   opening_skip                   0: the opening video plays at every start (每次播放), 1: 略過
//   daily_goal                     answers a day that meet the day's goal, 5 … 100 (default 20)
//   review_cap                     items today's review asks a day at most, 10 … 100 (default 30)
//   explain_after_answer           0 or 1: 看完解析再繼續, each answer's explanation holds the
//                                  stage until 繼續 (feedback/answer_feedback.h)
//   first_play_offered             1 once a stage has offered the timer and the explanation
//                                  (「第一次玩？」), which it does once per save
//
// apply() makes them count at once: the host's sound mix (music keepers set their volumes
// relative to it) and the window's wishes for full screen and for the turn. The countdowns ask countdown_seconds()
// and timer_off() themselves, every time they start or tick.
#pragma once

#include <string>

namespace flow {

enum class TimerMode { Standard = 0, OneAndHalf = 1, Double = 2, Off = 3 };

inline constexpr int kDefaultDailyGoal = 20, kDailyGoalStep = 5, kDailyGoalMin = 5, kDailyGoalMax = 100;
inline constexpr int kDefaultReviewCap = 30, kReviewCapStep = 10, kReviewCapMin = 10, kReviewCapMax = 100;

struct PlayerSettings {
    int music_volume = 100;
    int effects_volume = 100;
    bool music_muted = false;
    bool effects_muted = false;
    TimerMode timer = TimerMode::Standard;
    bool fullscreen = false;
    bool portrait_turn = true;
    bool opening_skip = false;
    int daily_goal = kDefaultDailyGoal;
    int review_cap = kDefaultReviewCap;
    bool explain_after_answer = false;

    static PlayerSettings read();
    void write() const;
    void apply() const;
};

// The words the settings page shows for a timer mode.
std::string timer_mode_words(TimerMode mode);
// What the settings page says of the timer in the stage's countdown label.
inline constexpr const char* kNoTimeLimit = "不限時";

// A countdown of `seconds` seconds lengthened by the timer setting (rounded to whole seconds).
int countdown_seconds(int seconds);
bool timer_off();

// The settings the learning layer and the start-up read, each within its range.
int daily_goal();
int review_cap();
bool opening_skipped();

bool first_play_offered();
void mark_first_play_offered();

// At start-up: the stored settings take effect, and the window's own full-screen key (F11)
// keeps its change in them as the settings page would.
void apply_player_settings();

}  // namespace flow
