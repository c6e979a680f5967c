// learn/learning_records.h — the 學習紀錄 page: mastery per category and answers per day.
//
// LearningRecords fills the page from the history when created. Mastery: for each category
// 資產 … 費用, the share of right answers on its cards (第一關, 第二關 and their review), as a
// bar over a track and 「80%（40 題）」; a category never answered reads 「還沒有作答」. The chart:
// the last seven days that have answers, one column each, its height the day's answers and
// the darker part inside it the right ones, the day 「12/24」 below and 「20題 85%」 above.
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
    std::vector<host::ObjectRef> DayTotals;
    std::vector<host::ObjectRef> DayRights;
    std::vector<host::ComponentRef<host::TextLabel>> DayNames;
    std::vector<host::ComponentRef<host::TextLabel>> DayValues;
    float Baseline = 560;
    float ChartHeight = 250;
    host::ComponentRef<host::TextLabel> Summary;

    void created() override;

private:
    void show_mastery();
    void show_days();
};
