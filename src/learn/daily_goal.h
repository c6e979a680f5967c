// learn/daily_goal.h — the day's goal of answers and the streak of days that met it.
//
// A day meets the goal (設定 → 每日目標, flow::daily_goal) with that many answers, right or
// not (an exam's blanks are no answers). The streak counts the days met in a row up to today;
// today counts once it is met, and until then the streak of the days before it still stands,
// so a day not yet played takes nothing away. A day missed starts the count again, quietly.
#pragma once

#include <map>
#include <string>

#include "learn/history_store.h"

namespace learn {

struct DailyGoal {
    int goal = 0;
    int answered_today = 0;
    bool met_today = false;
    int streak = 0;
};

DailyGoal daily_goal(const std::map<int, Tally>& days, int goal, int today);
// The current history, the player's goal and the calendar's today.
DailyGoal todays_goal();
// 「今日目標 12 / 20 題　連續 3 天」, 「今日目標達成 ✓ 25 題　連續 4 天」.
std::string daily_goal_words(const DailyGoal& g);

}  // namespace learn
