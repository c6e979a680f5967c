/*
 * Turns per-day tallies into the goal's state and its wording. daily_goal() depends only on its
 * arguments; todays_goal() supplies the live history, setting and day.
 */
#include "learn/daily_goal.h"

#include "flow/player_settings.h"
#include "learn/calendar.h"
#include "learn/learning.h"

namespace learn {

DailyGoal daily_goal(const std::map<int, Tally>& days, int goal, int today) {
    DailyGoal g;
    g.goal = goal;
    const auto met = [&](int day) {
        const auto it = days.find(day);
        return it != days.end() && it->second.answers >= goal;
    };
    if (const auto it = days.find(today); it != days.end()) g.answered_today = it->second.answers;
    g.met_today = met(today);
    int day = today - 1;
    // A day absent from the map is never met, even with a goal of 0, so the walk ends at the first
    // gap. With a goal of 20 and 25, 20, 12 answers going back from yesterday, it stops at 2.
    while (met(day) && g.streak < 100000) {
        ++g.streak;
        --day;
    }
    if (g.met_today) ++g.streak;
    return g;
}

DailyGoal todays_goal() { return daily_goal(history().daily(), flow::daily_goal(), today()); }

std::string daily_goal_words(const DailyGoal& g) {
    std::string words = g.met_today ? "今日目標達成 ✓ " + std::to_string(g.answered_today) + " 題"
                                    : "今日目標 " + std::to_string(g.answered_today) + " / " + std::to_string(g.goal) + " 題";
    if (g.streak > 0) words += "　連續 " + std::to_string(g.streak) + " 天";
    return words;
}

}  // namespace learn
