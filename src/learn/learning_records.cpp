/*
 * Draws the learning records page once, at creation, from tallies that the history has already
 * summed. Mastery bars grow sideways from their own left edge, and day columns grow upwards from
 * Baseline. The labels and bars bound to the page set how many categories and days are drawn. Bars
 * are placed by their centre, so each change of size comes with a move that keeps the fixed edge
 * still.
 */
#include "learn/learning_records.h"

#include <algorithm>

#include "host/object.h"
#include "host/registry.h"
#include "learn/learning.h"

namespace {

// These strings are the keys looked up in the history's category tallies, and their order is the
// order of the page's labels and bars.
const char* const kCategories[] = {"資產", "負債", "權益", "收入", "費用"};

// A bar grows from a fixed edge: left for mastery, the baseline for the chart.
void set_bar_width(host::Object& bar, float left, float width) {
    const host::Vec3 at = bar.position();
    bar.set_size({width, bar.size().y});
    // Position is the centre: a left edge at 100 and a width of 300 put it at 250.
    bar.set_position({left + width / 2, at.y, at.z});
    bar.set_active(width > 0);
}

void set_bar_height(host::Object& bar, float baseline, float height) {
    const host::Vec3 at = bar.position();
    bar.set_size({bar.size().x, height});
    // Smaller y is higher on the page: with a baseline of 560 and a height of 250 the centre is
    // 435, and the column spans 310 to 560.
    bar.set_position({at.x, baseline - height / 2, at.z});
    bar.set_active(height > 0);
}

}  // namespace

void LearningRecords::created() {
    show_mastery();
    show_days();
}

void LearningRecords::show_mastery() {
    const auto tallies = learn::history().by_category();
    for (std::size_t i = 0; i < std::size(kCategories) && i < MasteryValues.size() && i < MasteryBars.size(); ++i) {
        host::Object& bar = *MasteryBars[i];
        // Taken before the resize, while position and size still describe the same edge.
        const float left = bar.position().x - bar.size().x / 2;
        const auto it = tallies.find(kCategories[i]);
        if (it == tallies.end() || it->second.answers == 0) {
            MasteryValues[i]->text = "還沒有作答";
            set_bar_width(bar, left, 0);
            continue;
        }
        // Whole-number division rounds down: 2 right of 3 gives 66%, and a track of 300 then gives
        // a bar 198 wide.
        const int percent = it->second.right * 100 / it->second.answers;
        MasteryValues[i]->text = std::to_string(percent) + "%（" + std::to_string(it->second.answers) + " 題）";
        set_bar_width(bar, left, MasteryTrack * static_cast<float>(percent) / 100.0f);
    }
}

void LearningRecords::show_days() {
    const auto days = learn::history().by_day(static_cast<int>(DayTotals.size()));
    // Starting at 1 keeps the height division below away from zero.
    int most = 1, answers = 0, right = 0;
    for (const auto& [day, tally] : days) most = std::max(most, tally.answers);
    for (std::size_t i = 0; i < DayTotals.size() && i < DayRights.size() && i < DayNames.size() && i < DayValues.size();
         ++i) {
        // Fewer days than columns: the spare columns are hidden and their texts emptied, so
        // nothing from the scene's layout shows through.
        if (i >= days.size()) {
            set_bar_height(*DayTotals[i], Baseline, 0);
            set_bar_height(*DayRights[i], Baseline, 0);
            DayNames[i]->text.clear();
            DayValues[i]->text.clear();
            continue;
        }
        const auto& [day, tally] = days[i];
        answers += tally.answers;
        right += tally.right;
        // The busiest day fills ChartHeight and the others scale to it: 20 answers against a most
        // of 40 give 125 of 250. With 17 of them right, the inner part is 106.25 high.
        const float total_height = ChartHeight * static_cast<float>(tally.answers) / static_cast<float>(most);
        set_bar_height(*DayTotals[i], Baseline, total_height);
        set_bar_height(*DayRights[i], Baseline, total_height * static_cast<float>(tally.right) / static_cast<float>(tally.answers));
        // Cuts month and day out of "2026-12-24", giving "12/24".
        DayNames[i]->text = day.substr(5, 2) + "/" + day.substr(8, 2);
        DayValues[i]->text = std::to_string(tally.answers) + "題 " + std::to_string(tally.right * 100 / tally.answers) + "%";
        host::Object& value = DayValues[i]->object();
        const host::Vec3 at = value.position();
        // Sits 20 above the column's top: a column 125 high on a baseline of 560 puts the label at
        // 415.
        value.set_position({at.x, Baseline - total_height - 20, at.z});
    }
    // The answer counts cover the days drawn, while the number waiting for review comes from the
    // whole history.
    Summary->text = days.empty() ? "還沒有作答紀錄：玩一關之後，這裡會畫出每天的作答數與正確率。"
                                 : "最近 " + std::to_string(days.size()) + " 天共作答 " + std::to_string(answers) +
                                       " 題，答對 " + std::to_string(right) + " 題；待練錯題 " +
                                       std::to_string(learn::history().review_items().size()) + " 題";
}

namespace {
const host::Registration<LearningRecords> kLearningRecords("LearningRecords", [](auto& c) {
    c.field("MasteryValues", &LearningRecords::MasteryValues).field("MasteryBars", &LearningRecords::MasteryBars);
    c.field("MasteryTrack", &LearningRecords::MasteryTrack);
    c.field("DayTotals", &LearningRecords::DayTotals).field("DayRights", &LearningRecords::DayRights);
    c.field("DayNames", &LearningRecords::DayNames).field("DayValues", &LearningRecords::DayValues);
    c.field("Baseline", &LearningRecords::Baseline).field("ChartHeight", &LearningRecords::ChartHeight);
    c.field("Summary", &LearningRecords::Summary);
});
}  // namespace
