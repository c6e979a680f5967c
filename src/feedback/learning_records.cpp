/*
 * Draws the player's learning history as mastery bars, a topic list, a calendar and a forecast of
 * coming reviews. All of it is filled once, in created, by four steps that each read
 * learn::history() afresh and do not depend on one another's order. The objects already exist in
 * the scene: the code sets their text and colour, resizes bars and hides what is not needed. The
 * sizes of the object lists therefore bound how much is shown.
 */
#include "feedback/learning_records.h"

#include <algorithm>

#include "host/object.h"
#include "host/registry.h"
#include "learn/calendar.h"
#include "learn/daily_goal.h"
#include "learn/learning.h"
#include "learn/review_queue.h"

namespace {

// These strings are also the keys looked up in by_category, so they must match the recorded
// categories exactly; their order decides which row each one fills.
const char* const kCategories[] = {"資產", "負債", "權益", "收入", "費用"};
constexpr int kCalendarDays = 8 * 7;

// A bar grows from a fixed edge: left for mastery, the baseline for the chart.
void set_bar_width(host::Object& bar, float left, float width) {
    // An object's position is its centre, so a new width needs a new centre to keep the left edge
    // still. With left 200 and width 100 the centre goes to 250. A bar of no width is hidden.
    const host::Vec3 at = bar.position();
    bar.set_size({width, bar.size().y});
    bar.set_position({left + width / 2, at.y, at.z});
    bar.set_active(width > 0);
}

void set_bar_height(host::Object& bar, float baseline, float height) {
    const host::Vec3 at = bar.position();
    bar.set_size({bar.size().x, height});
    // y grows downwards, so a bar standing on the baseline has its centre half its height less
    // than the baseline.
    bar.set_position({at.x, baseline - height / 2, at.z});
    bar.set_active(height > 0);
}

std::string share_words(const learn::Tally& t) {
    // Needs t.answers above 0, which callers check first. Whole-number division rounds down: 2
    // right of 3 shows 66%.
    return std::to_string(t.right * 100 / t.answers) + "%（" + std::to_string(t.answers) + " 題）";
}

float left_edge(const host::Object& bar) { return bar.position().x - bar.size().x / 2; }

}  // namespace

void LearningRecords::created() {
    show_mastery();
    show_topics();
    show_calendar();
    show_forecast();
}

void LearningRecords::show_mastery() {
    const auto tallies = learn::history().by_category();
    for (std::size_t i = 0; i < std::size(kCategories) && i < MasteryValues.size() && i < MasteryBars.size(); ++i) {
        host::Object& bar = *MasteryBars[i];
        // Read before the bar is resized. set_bar_width keeps this edge in place, so it can be
        // measured again from the bar later.
        const float left = left_edge(bar);
        const auto it = tallies.find(kCategories[i]);
        // A category with no answers takes this path, which also keeps zero out of the divisions
        // below.
        if (it == tallies.end() || it->second.answers == 0) {
            MasteryValues[i]->text = "還沒有作答";
            set_bar_width(bar, left, 0);
            continue;
        }
        MasteryValues[i]->text = share_words(it->second);
        set_bar_width(bar, left, MasteryTrack * static_cast<float>(it->second.right) / static_cast<float>(it->second.answers));
    }
}

void LearningRecords::show_topics() {
    std::vector<std::pair<std::string, learn::Tally>> topics;
    for (const auto& [topic, tally] : learn::history().by_topic())
        if (tally.answers > 0 && !topic.empty()) topics.emplace_back(topic, tally);
    // The weakest first: what most needs practice heads the list.
    std::stable_sort(topics.begin(), topics.end(), [](const auto& a, const auto& b) {
        // Compares right/answers as cross products, which avoids rounding: 3 of 4 against 4 of 5
        // gives 15 < 16, so 3 of 4 comes first. Topics with equal shares keep the order they were
        // collected in.
        return a.second.right * b.second.answers < b.second.right * a.second.answers;
    });
    const std::size_t rows = std::min({TopicNames.size(), TopicValues.size(), TopicBars.size()});
    for (std::size_t i = 0; i < rows; ++i) {
        host::Object& bar = *TopicBars[i];
        // Tracks are found by name, counted from 1: row 0 uses Track1. The bar takes its left edge
        // from the track, and the track is hidden when the row has no topic.
        host::Object& track = bar.parent()->child_or_throw("Track" + std::to_string(i + 1));
        const bool used = i < topics.size();
        // With no topics at all, the first row carries the message and the others are left blank.
        TopicNames[i]->text = used ? topics[i].first : (i == 0 ? "還沒有計時測驗的作答" : "");
        TopicValues[i]->text = used ? share_words(topics[i].second) : "";
        track.set_active(used);
        const float share = used ? static_cast<float>(topics[i].second.right) / static_cast<float>(topics[i].second.answers) : 0;
        set_bar_width(bar, left_edge(track), TopicTrack * share);
    }
    TopicMore->text = topics.size() > rows ? "還有 " + std::to_string(topics.size() - rows) + " 個主題" : "";
}

void LearningRecords::show_calendar() {
    const int today = learn::today();
    // Goes back to the start of this week and then seven more weeks. If weekday(today) is 3, the
    // first cell is 52 days ago and today falls in cell 52, in the last of the eight weeks.
    const int first = today - learn::weekday(today) - (kCalendarDays - 7);
    const learn::DailyGoal goal = learn::todays_goal();
    const auto& days = learn::history().daily();
    int answers = 0, right = 0;
    for (std::size_t i = 0; i < CalendarCells.size(); ++i) {
        const int day = first + static_cast<int>(i);
        host::Object& cell = *CalendarCells[i];
        auto& text = cell.child_or_throw("Text").component<host::TextLabel>();
        auto& face = cell.component<host::Image>();
        const auto it = days.find(day);
        const int count = it == days.end() ? 0 : it->second.answers;
        // Only days that have a cell are added up, so the summary below covers the calendar's span
        // and not the whole history.
        if (it != days.end()) {
            answers += it->second.answers;
            right += it->second.right;
        }
        // Cells after today fill out the last week and are hidden.
        cell.set_active(day <= today);
        // Each day is measured against today's goal, past days included, so a change of goal can
        // change which old days carry the tick.
        const bool met = count >= goal.goal;
        face.colour = count == 0 ? EmptyDay : met ? GoalDay : PlayedDay;
        text.colour = met ? GoalText : DayText;
        text.text = count == 0 ? "" : (met ? "✓" : "") + std::to_string(count);
    }
    CalendarRange->text = learn::month_day_text(first) + " – " + learn::month_day_text(today) + "　✓ 達成 " +
                          std::to_string(goal.goal) + " 題";
    GoalLine->text = learn::daily_goal_words(goal);
    Summary->text = answers == 0 ? "還沒有作答紀錄：玩一關之後，這裡會畫出每天的作答數。"
                                 : "最近八週共作答 " + std::to_string(answers) + " 題，答對 " + std::to_string(right) +
                                       " 題；錯題 " + std::to_string(learn::history().review_items().size()) +
                                       " 題，今日複習 " + std::to_string(learn::waiting_count()) + " 題";
}

void LearningRecords::show_forecast() {
    const int today = learn::today();
    const std::vector<int> ahead = learn::history().due_forecast(today, static_cast<int>(ForecastBars.size()));
    // Bars are scaled to the busiest day; the floor of 1 avoids dividing by zero when nothing is
    // due. Counts of 2, 4 and 0 give half height, full height and a hidden bar.
    const int most = std::max(1, *std::max_element(ahead.begin(), ahead.end()));
    for (std::size_t i = 0; i < ForecastBars.size() && i < ForecastCounts.size() && i < ForecastDays.size(); ++i) {
        const float height = ForecastHeight * static_cast<float>(ahead[i]) / static_cast<float>(most);
        set_bar_height(*ForecastBars[i], ForecastBaseline, height);
        ForecastCounts[i]->text = std::to_string(ahead[i]);
        host::Object& count = ForecastCounts[i]->object();
        const host::Vec3 at = count.position();
        // The count sits 14 units above the top of its bar, or above the baseline when the bar is
        // hidden.
        count.set_position({at.x, ForecastBaseline - height - 14, at.z});
        ForecastDays[i]->text = i == 0 ? "今天" : learn::month_day_text(today + static_cast<int>(i));
    }
}

namespace {
// The object lists, track lengths, baseline and colours are exposed to the host here; the methods
// above read them and never assign them.
const host::Registration<LearningRecords> kLearningRecords("LearningRecords", [](auto& c) {
    c.field("MasteryValues", &LearningRecords::MasteryValues).field("MasteryBars", &LearningRecords::MasteryBars);
    c.field("MasteryTrack", &LearningRecords::MasteryTrack);
    c.field("TopicNames", &LearningRecords::TopicNames).field("TopicValues", &LearningRecords::TopicValues);
    c.field("TopicBars", &LearningRecords::TopicBars).field("TopicTrack", &LearningRecords::TopicTrack);
    c.field("TopicMore", &LearningRecords::TopicMore);
    c.field("CalendarCells", &LearningRecords::CalendarCells).field("CalendarRange", &LearningRecords::CalendarRange);
    c.field("EmptyDay", &LearningRecords::EmptyDay).field("PlayedDay", &LearningRecords::PlayedDay);
    c.field("GoalDay", &LearningRecords::GoalDay).field("DayText", &LearningRecords::DayText);
    c.field("GoalText", &LearningRecords::GoalText).field("GoalLine", &LearningRecords::GoalLine);
    c.field("ForecastBars", &LearningRecords::ForecastBars).field("ForecastCounts", &LearningRecords::ForecastCounts);
    c.field("ForecastDays", &LearningRecords::ForecastDays);
    c.field("ForecastBaseline", &LearningRecords::ForecastBaseline).field("ForecastHeight", &LearningRecords::ForecastHeight);
    c.field("Summary", &LearningRecords::Summary);
});
}  // namespace
