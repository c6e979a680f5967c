// feedback/learning_records.h — the 學習紀錄 page: mastery, the last eight weeks, the days ahead.
//
// LearningRecords fills the page from the history when created:
//   mastery per category 資產 … 費用, the share of right answers on its cards (第一關, 第二關 and
//     their review), as a bar over a track and 「80%（40 題）」; never answered: 「還沒有作答」;
//   mastery per bank topic (the timed quizzes, the mock exam and their review), the weakest
//     first, as many as there are rows, and 「還有 N 個主題」 for the rest;
//   a calendar of the last eight weeks, a row a week (Sunday first), each day's answers in
//     its cell and 「✓」 on a day that met the daily goal (its cell green, never the colour
//     alone); days to come are blank;
//   the forecast: how many items fall due on each of the next seven days (today: all that are
//     due now, the mistake list included), as bars with their counts;
//   a line on the daily goal and the streak, and a summary.
#pragma once

#include <vector>

#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

class LearningRecords : public host::Component {
public:
    std::vector<host::ComponentRef<host::TextLabel>> MasteryValues;  // 資產 負債 權益 收入 費用
    std::vector<host::ObjectRef> MasteryBars;
    float MasteryTrack = 300;  // the width of a full bar; the bars start at their left edge
    std::vector<host::ComponentRef<host::TextLabel>> TopicNames;
    std::vector<host::ComponentRef<host::TextLabel>> TopicValues;
    std::vector<host::ObjectRef> TopicBars;
    float TopicTrack = 150;
    host::ComponentRef<host::TextLabel> TopicMore;
    std::vector<host::ObjectRef> CalendarCells;  // week by week, Sunday first; each with a Text child
    host::Colour EmptyDay{240, 236, 228, 255};
    host::Colour PlayedDay{220, 230, 240, 255};
    host::Colour GoalDay{35, 122, 75, 255};
    host::Colour DayText{30, 30, 30, 255};
    host::Colour GoalText{255, 255, 255, 255};
    host::ComponentRef<host::TextLabel> CalendarRange;
    host::ComponentRef<host::TextLabel> GoalLine;
    std::vector<host::ObjectRef> ForecastBars;
    std::vector<host::ComponentRef<host::TextLabel>> ForecastCounts;
    std::vector<host::ComponentRef<host::TextLabel>> ForecastDays;
    float ForecastBaseline = 590;
    float ForecastHeight = 80;
    host::ComponentRef<host::TextLabel> Summary;

    void created() override;

private:
    void show_mastery();
    void show_topics();
    void show_calendar();
    void show_forecast();
};
