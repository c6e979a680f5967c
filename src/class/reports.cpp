/*
 * Builds the reports on one class from its students, answers and plays: JSON for the whole class,
 * for its most missed items and for one student, and CSV for spreadsheets. Counting is left to
 * SQL, while the code here merges the grouped rows, puts them in display order and adds titles
 * from the store's catalogue. Each report gathers its rows inside a read callback. Such a unit of
 * work may be run again after a lost connection, so the callbacks assign their output afresh
 * instead of adding to what an earlier attempt left.
 */
#include "class/reports.h"

#include <csv.h>

#include <algorithm>
#include <ctime>
#include <map>

namespace classroom {

namespace {

using nlohmann::json;
using I = std::int64_t;

constexpr int kDaysShown = 14;
constexpr int kItemsPerKind = 10;
constexpr int kHistoryShown = 200;
constexpr int kHelpShown = 5;
// Below this many answers a student is left out of the lowest-accuracy list; otherwise a single
// wrong answer, at 0 percent, would lead it.
constexpr int kHelpMinimumAnswers = 5;

// Seconds to add to UTC for local time, as in force at `now`. tm_gmtoff is an extension of struct
// tm found on Linux and the BSDs.
I utc_offset(I now) {
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts.tm_gmtoff;
}

// `day` counts local days since 1970. Subtracting the offset gives local midnight, and 43200 more
// gives noon, so a clock change of an hour cannot tip the label into a neighbouring date. With
// offset 28800, day 19723 becomes 1704081600, noon on 1 January 2024, and reads 01/01.
std::string day_text(I day, I offset) {
    const std::time_t t = static_cast<std::time_t>(day * 86400 - offset + 43200);
    std::tm parts{};
    localtime_r(&t, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%m/%d", &parts);
    return text;
}

std::string full_time_text(I at) {
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm parts{};
    localtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Rounds halves up in integer arithmetic: 1 of 8 is (100 + 4) / 8 = 13. No answers give -1, which
// keeps "nothing answered" apart from a true 0 percent.
int percent(I right, I answers) { return answers > 0 ? static_cast<int>((right * 100 + answers / 2) / answers) : -1; }

const char* kind_word(const std::string& kind) {
    if (kind == "classification") return "會計科目分類";
    if (kind == "direction") return "借貸方向";
    if (kind == "entry") return "分錄";
    return "選擇題";
}

// Any word other than right and timeout reads as a wrong answer.
const char* outcome_word(const std::string& outcome) {
    if (outcome == "right") return "答對";
    if (outcome == "timeout") return "時間到";
    return "答錯";
}

struct StudentRow {
    I id = 0;
    int seat = 0;
    std::string nickname;
    bool removed = false;  // taken out of the class by the teacher, their records kept
};

// Removed students are returned too, marked as such, so their answers still count in the reports
// built on this list.
std::vector<StudentRow> students_of(Transaction& tx, const ClassInfo& klass) {
    std::vector<StudentRow> students;
    for (const Row& r :
         tx.query("SELECT id, seat, nickname, removed_at FROM students WHERE class_id = $1 ORDER BY seat", {klass.id}))
        students.push_back({r.integer(0), static_cast<int>(r.integer(1)), r.text(2), r.integer(3) != 0});
    return students;
}

// A mock-exam paper's score out of 100: 1.25 a question on the full 80.
double paper_score(I right, I wrong) {
    // Works in double to keep the quarter points: 57 right and 23 wrong give 71.25. A play without
    // a question answered scores 0 instead of dividing by zero.
    return right + wrong > 0 ? static_cast<double>(right) * 100.0 / static_cast<double>(right + wrong) : 0;
}

// The stage name by which plays are picked out as mock-exam papers.
constexpr const char* kMock = "S2_MockExam";

}  // namespace

// Makes one CSV row ending in CRLF. A spreadsheet would run a cell that begins with one of the
// listed characters as a formula, so it gets a leading apostrophe: =1+1 is written as "'=1+1".
// This applies to every cell, negative numbers included.
std::string csv_line(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string cell = cells[i];
        if (!cell.empty() && std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos) cell = "'" + cell;
        // Worst case for csv_write: each character is a quote that gets doubled, plus the two
        // enclosing quotes. The resize then cuts the buffer to the length really written.
        std::string quoted(cell.size() * 2 + 2, '\0');
        quoted.resize(csv_write(quoted.data(), quoted.size(), cell.data(), cell.size()));
        if (i) line += ',';
        line += quoted;
    }
    return line + "\r\n";
}

// A small stamp that changes when the class gets new data: a new answer or play raises its highest
// id, and a new student raises the count. Removal keeps the student's row, so it needs a count of
// its own.
json class_version(Store& store, const ClassInfo& klass) {
    json out;
    store.database().read([&](Transaction& tx) {
        out = {{"answers", tx.scalar("SELECT MAX(id) FROM answers WHERE class_id = $1", {klass.id})},
               {"plays", tx.scalar("SELECT MAX(id) FROM plays WHERE class_id = $1", {klass.id})},
               {"students", tx.scalar("SELECT COUNT(*) FROM students WHERE class_id = $1", {klass.id})},
               {"removed", tx.scalar("SELECT COUNT(*) FROM students WHERE class_id = $1 AND removed_at <> 0", {klass.id})}};
    });
    return out;
}

// One query grouped by student and stage feeds the table cells, the student sums and the class
// totals; a second one feeds the chart of days. The help lists are then picked from the finished
// student list.
json class_overview(Store& store, const ClassInfo& klass, I now) {
    json out;
    const I offset = utc_offset(now);
    store.database().read([&](Transaction& tx) {
        const auto students = students_of(tx, klass);
        std::map<I, json> by_student;
        // Starting each student at zero keeps those without any answer in the table, with accuracy
        // -1.
        for (const auto& s : students)
            by_student[s.id] = {{"seat", s.seat}, {"nickname", s.nickname}, {"removed", s.removed}, {"answers", 0}, {"right", 0},
                                {"timeouts", 0}, {"accuracy", -1}, {"last_at", 0}, {"last", ""},
                                {"cells", json::object()}};
        std::map<std::string, I> stage_answers;
        for (const Row& r : tx.query(
                 "SELECT student_id, stage, COUNT(*), SUM(CASE WHEN outcome = 'right' THEN 1 ELSE 0 END),"
                 " SUM(CASE WHEN outcome = 'timeout' THEN 1 ELSE 0 END), MAX(at) FROM answers WHERE class_id = $1"
                 " GROUP BY student_id, stage",
                 {klass.id})) {
            auto it = by_student.find(r.integer(0));
            if (it == by_student.end()) continue;
            json& s = it->second;
            const I answers = r.integer(2), right = r.integer(3);
            s["cells"][r.text(1)] = {{"answers", answers}, {"right", right}, {"accuracy", percent(right, answers)}};
            // The rows come per stage, so the student's figures are added up here and the accuracy
            // waits until the sums are complete. With 1 of 1 in one stage and 0 of 9 in another it
            // must be 10 percent, not the mean of 100 and 0.
            s["answers"] = s["answers"].get<I>() + answers;
            s["right"] = s["right"].get<I>() + right;
            s["timeouts"] = s["timeouts"].get<I>() + r.integer(4);
            s["last_at"] = std::max(s["last_at"].get<I>(), r.integer(5));
            stage_answers[r.text(1)] += answers;
        }
        json stages = json::array();
        // Columns follow the catalogue's order and leave out stages nobody has answered.
        for (const auto& e : store.catalogue().stages())
            if (stage_answers.count(e.scene)) stages.push_back({{"scene", e.scene}, {"title", e.title}});
        // Answers from a stage the catalogue does not know still get a column, placed last and
        // titled with the raw stage name.
        for (const auto& [scene, count] : stage_answers)
            if (!store.catalogue().find(scene)) stages.push_back({{"scene", scene}, {"title", scene}});
        json list = json::array();
        I total = 0, right = 0;
        for (auto& [id, s] : by_student) {
            s["accuracy"] = percent(s["right"].get<I>(), s["answers"].get<I>());
            if (s["last_at"].get<I>() > 0) s["last"] = local_time_text(s["last_at"].get<I>());
            total += s["answers"].get<I>();
            right += s["right"].get<I>();
            list.push_back(s);
        }
        // The map was ordered by student id; the table, and the tie order in the help lists below,
        // go by seat.
        std::sort(list.begin(), list.end(), [](const json& a, const json& b) { return a["seat"] < b["seat"]; });
        json days = json::array();
        // Today's local day number less 13, so today is the last of the 14 days. With offset 28800
        // and now at 1704067200, today is 19723 and the chart starts at 19710, 19 December.
        const I first_day = (now + offset) / 86400 - (kDaysShown - 1);
        std::map<I, std::pair<I, I>> per_day;
        // Uses the same offset for the grouping and for the lower bound, which is local midnight
        // of the first day in UTC seconds. The first bucket therefore covers a whole day.
        for (const Row& r : tx.query(
                 "SELECT (at + $2) / 86400, COUNT(*), SUM(CASE WHEN outcome = 'right' THEN 1 ELSE 0 END) FROM answers"
                 " WHERE class_id = $1 AND at >= $3 GROUP BY 1",
                 {klass.id, offset, first_day * 86400 - offset}))
            per_day[r.integer(0)] = {r.integer(1), r.integer(2)};
        // Indexing per_day creates a pair of zeros for a day without rows, so the chart has no
        // gaps. An answer stamped tomorrow by a fast device clock lies beyond the last day shown.
        for (I d = first_day; d < first_day + kDaysShown; ++d)
            days.push_back({{"day", day_text(d, offset)}, {"answers", per_day[d].first}, {"right", per_day[d].second}});
        // Who needs help: the lowest accuracy among those who answered enough to tell, and the
        // most time-outs.
        std::vector<json> answered, by_timeouts(list.begin(), list.end());
        for (const auto& s : list)
            if (s["answers"].get<I>() >= kHelpMinimumAnswers) answered.push_back(s);
        std::vector<json> by_accuracy = answered;
        // The stable sort keeps equal accuracies in seat order.
        std::stable_sort(by_accuracy.begin(), by_accuracy.end(),
                         [](const json& a, const json& b) { return a["accuracy"].get<int>() < b["accuracy"].get<int>(); });
        std::stable_sort(by_timeouts.begin(), by_timeouts.end(),
                         [](const json& a, const json& b) { return a["timeouts"].get<I>() > b["timeouts"].get<I>(); });
        json lowest = json::array(), timeouts = json::array();
        for (std::size_t i = 0; i < by_accuracy.size() && i < kHelpShown; ++i)
            lowest.push_back({{"seat", by_accuracy[i]["seat"]}, {"nickname", by_accuracy[i]["nickname"]},
                              {"accuracy", by_accuracy[i]["accuracy"]}});
        // Students without a single time-out are left out, so this list may be shorter than five
        // or empty.
        for (std::size_t i = 0; i < by_timeouts.size() && i < kHelpShown; ++i)
            if (by_timeouts[i]["timeouts"].get<I>() > 0)
                timeouts.push_back({{"seat", by_timeouts[i]["seat"]}, {"nickname", by_timeouts[i]["nickname"]},
                                    {"timeouts", by_timeouts[i]["timeouts"]}});
        out = {{"class", {{"code", klass.code}, {"name", klass.name}}},
               {"stages", stages},
               {"students", list},
               {"answers", total},
               {"right", right},
               {"accuracy", percent(right, total)},
               {"days", days},
               {"help", {{"lowest", lowest}, {"timeouts", timeouts}}}};
    });
    out["version"] = class_version(store, klass);
    return out;
}

// Finds the most missed items of each question kind, then attaches the wrong answers given to
// them. All four kinds appear in the result, even one with no misses.
json class_items(Store& store, const ClassInfo& klass) {
    json out;
    store.database().read([&](Transaction& tx) {
        std::map<std::string, json> groups;
        for (const char* kind : {"classification", "direction", "entry", "panel"})
            groups[kind] = {{"kind", kind}, {"title", kind_word(kind)}, {"items", json::array()}};
        // A miss is any outcome but right, so time-outs are included, and HAVING drops items
        // nobody missed. MAX picks one text per item, as grouping by item needs an aggregate. The
        // order is by misses, then by number of answers, then by item.
        const Rows items = tx.query(
            "SELECT kind, item, MAX(question), MAX(expected), COUNT(*),"
            " SUM(CASE WHEN outcome = 'right' THEN 0 ELSE 1 END), SUM(CASE WHEN outcome = 'timeout' THEN 1 ELSE 0 END),"
            " MAX(category) FROM answers WHERE class_id = $1 GROUP BY kind, item"
            " HAVING SUM(CASE WHEN outcome = 'right' THEN 0 ELSE 1 END) > 0"
            " ORDER BY 6 DESC, 5 DESC, 2",
            {klass.id});
        std::map<std::string, json*> shown;
        for (const Row& r : items) {
            auto group = groups.find(r.text(0));
            // Rows arrive with the most misses first, so the ten that fit in a group are its worst
            // ones.
            if (group == groups.end() || group->second["items"].size() >= kItemsPerKind) continue;
            const I answers = r.integer(4), misses = r.integer(5);
            group->second["items"].push_back({{"item", r.text(1)}, {"question", r.text(2)}, {"expected", r.text(3)},
                                              {"answers", answers}, {"misses", misses}, {"timeouts", r.integer(6)},
                                              {"miss_rate", percent(misses, answers)}, {"category", r.text(7)},
                                              {"wrong_answers", json::array()}});
        }
        // The pointers are taken only after the last item is added, because push_back may move an
        // array's elements. Adding to wrong_answers later changes an item in place and leaves the
        // pointers valid.
        for (auto& [kind, group] : groups)
            for (auto& item : group["items"]) shown[kind + "\n" + item["item"].get<std::string>()] = &item;
        // Time-outs are not listed here. As rows come by falling count, each item's list starts
        // with its most common mistake.
        for (const Row& r : tx.query(
                 "SELECT kind, item, given, COUNT(*) FROM answers WHERE class_id = $1 AND outcome = 'wrong'"
                 " GROUP BY kind, item, given ORDER BY 4 DESC, 3",
                 {klass.id})) {
            auto it = shown.find(r.text(0) + "\n" + r.text(1));
            if (it != shown.end()) (*it->second)["wrong_answers"].push_back({{"given", r.text(2)}, {"count", r.integer(3)}});
        }
        // The groups are copied out only now, after wrong_answers has been filled in through the
        // pointers.
        out = {{"class", {{"code", klass.code}, {"name", klass.name}}}, {"groups", json::array()}};
        for (const char* kind : {"classification", "direction", "entry", "panel"}) out["groups"].push_back(groups[kind]);
    });
    return out;
}

// Returns JSON null when no student of the class has this seat. A removed student is still found
// and is flagged in the report.
json student_report(Store& store, const ClassInfo& klass, int seat) {
    json out = nullptr;
    store.database().read([&](Transaction& tx) {
        out = nullptr;
        const Rows student = tx.query("SELECT id, nickname, joined_at, removed_at FROM students WHERE class_id = $1 AND seat = $2",
                                      {klass.id, I{seat}});
        if (student.empty()) return;
        const I id = student[0].integer(0);
        json history = json::array();
        // The newest 200 answers only, with the id settling equal times. The totals further down
        // come from their own query and cover all answers.
        for (const Row& r : tx.query(
                 "SELECT at, stage, kind, item, question, given, expected, outcome, seconds, category, reason"
                 " FROM answers WHERE student_id = $1 ORDER BY at DESC, id DESC LIMIT $2",
                 {id, I{kHistoryShown}}))
            history.push_back({{"at", r.integer(0)}, {"time", local_time_text(r.integer(0))}, {"stage", r.text(1)},
                               {"stage_title", store.catalogue().title(r.text(1))}, {"kind", r.text(2)},
                               {"item", r.text(3)}, {"question", r.text(4)}, {"given", r.text(5)},
                               {"expected", r.text(6)}, {"outcome", r.text(7)}, {"seconds", r.real(8)},
                               {"category", r.text(9)}, {"reason", r.text(10)}});
        // Categories from the card and entry stages, topics from the question panels.
        json categories = json::array(), topics = json::array();
        for (const Row& r : tx.query(
                 "SELECT kind = 'panel', category, COUNT(*), SUM(CASE WHEN outcome = 'right' THEN 1 ELSE 0 END)"
                 " FROM answers WHERE student_id = $1 AND category <> '' GROUP BY kind = 'panel', category",
                 {id})) {
            // Databases differ in how they return a comparison as text; PostgreSQL sends t or f,
            // others 1 or 0.
            const bool panel = r.text(0) == "1" || r.text(0) == "t" || r.text(0) == "true";
            json entry = {{"name", r.text(1)}, {"answers", r.integer(2)}, {"right", r.integer(3)},
                          {"accuracy", percent(r.integer(3), r.integer(2))}};
            (panel ? topics : categories).push_back(entry);
        }
        // Equal accuracies are ordered by name, so the list looks the same on each request.
        const auto weakest_first = [](const json& a, const json& b) {
            return a["accuracy"].get<int>() != b["accuracy"].get<int>() ? a["accuracy"].get<int>() < b["accuracy"].get<int>()
                                                                        : a["name"] < b["name"];
        };
        std::sort(categories.begin(), categories.end(), weakest_first);
        std::sort(topics.begin(), topics.end(), weakest_first);
        json papers = json::array();
        // Papers run from oldest to newest, the reverse of the history above.
        for (const Row& r : tx.query(
                 "SELECT at, right_count, wrong_count, cleared, seconds FROM plays WHERE student_id = $1 AND stage = $2"
                 " ORDER BY at, id",
                 {id, std::string(kMock)}))
            papers.push_back({{"at", r.integer(0)}, {"time", local_time_text(r.integer(0))}, {"right", r.integer(1)},
                              {"wrong", r.integer(2)}, {"passed", r.integer(3) != 0},
                              {"score", paper_score(r.integer(1), r.integer(2))}, {"seconds", r.real(4)}});
        json stages = json::array();
        for (const Row& r : tx.query(
                 "SELECT stage, COUNT(*), SUM(CASE WHEN outcome = 'right' THEN 1 ELSE 0 END) FROM answers"
                 " WHERE student_id = $1 GROUP BY stage",
                 {id}))
            stages.push_back({{"scene", r.text(0)}, {"title", store.catalogue().title(r.text(0))},
                              {"answers", r.integer(1)}, {"right", r.integer(2)},
                              {"accuracy", percent(r.integer(2), r.integer(1))}});
        // Without GROUP BY this yields exactly one row even for a student with no answers, so
        // totals[0] exists. SUM and MAX would be NULL then, and COALESCE turns them into 0.
        const Rows totals = tx.query(
            "SELECT COUNT(*), COALESCE(SUM(CASE WHEN outcome = 'right' THEN 1 ELSE 0 END), 0),"
            " COALESCE(SUM(CASE WHEN outcome = 'timeout' THEN 1 ELSE 0 END), 0), COALESCE(MAX(at), 0)"
            " FROM answers WHERE student_id = $1",
            {id});
        out = {{"class", {{"code", klass.code}, {"name", klass.name}}},
               {"seat", seat},
               {"nickname", student[0].text(1)},
               {"removed", student[0].integer(3) != 0},
               {"answers", totals[0].integer(0)},
               {"right", totals[0].integer(1)},
               {"timeouts", totals[0].integer(2)},
               {"accuracy", percent(totals[0].integer(1), totals[0].integer(0))},
               {"last", totals[0].integer(3) ? local_time_text(totals[0].integer(3)) : ""},
               {"history", history},
               {"categories", categories},
               {"topics", topics},
               {"stages", stages},
               {"papers", papers}};
    });
    return out;
}

// One row per student: ten fixed columns, then one per stage that the class has answered.
std::string students_csv(Store& store, const ClassInfo& klass) {
    std::string csv = "\xEF\xBB\xBF";
    store.database().read([&](Transaction& tx) {
        // The byte order mark tells spreadsheet programs that the text is UTF-8. Assigning it here
        // also drops any rows left by an earlier attempt.
        csv = "\xEF\xBB\xBF";
        const auto students = students_of(tx, klass);
        std::map<std::pair<I, std::string>, std::pair<I, I>> cells;
        std::map<std::string, bool> played;
        for (const Row& r : tx.query(
                 "SELECT student_id, stage, COUNT(*), SUM(CASE WHEN outcome = 'right' THEN 1 ELSE 0 END) FROM answers"
                 " WHERE class_id = $1 GROUP BY student_id, stage",
                 {klass.id})) {
            cells[{r.integer(0), r.text(1)}] = {r.integer(2), r.integer(3)};
            played[r.text(1)] = true;
        }
        std::vector<std::string> stages;
        for (const auto& e : store.catalogue().stages())
            if (played.count(e.scene)) stages.push_back(e.scene);
        for (const auto& [scene, yes] : played)
            if (!store.catalogue().find(scene)) stages.push_back(scene);
        std::vector<std::string> header = {"座號", "暱稱", "作答數", "答對數", "正確率(%)", "時間到", "最後作答",
                                           "模擬考次數", "模擬考最高分", "模擬考最近一次"};
        // The stage cells of each row below are pushed from this same list, which keeps them under
        // their headings.
        for (const auto& s : stages) header.push_back(store.catalogue().title(s) + " 正確率(%)");
        csv += csv_line(header);
        for (const auto& s : students) {
            const Rows t = tx.query(
                "SELECT COUNT(*), COALESCE(SUM(CASE WHEN outcome = 'right' THEN 1 ELSE 0 END), 0),"
                " COALESCE(SUM(CASE WHEN outcome = 'timeout' THEN 1 ELSE 0 END), 0), COALESCE(MAX(at), 0)"
                " FROM answers WHERE student_id = $1",
                {s.id});
            // Scores are never negative, so -1 means no paper yet and becomes an empty cell. The
            // rows come in time order, so `last` ends up holding the newest paper.
            double best = -1, last = -1;
            I papers = 0;
            for (const Row& p : tx.query("SELECT right_count, wrong_count FROM plays WHERE student_id = $1 AND stage = $2"
                                         " ORDER BY at, id",
                                         {s.id, std::string(kMock)})) {
                last = paper_score(p.integer(0), p.integer(1));
                best = std::max(best, last);
                ++papers;
            }
            // Rounds to whole points, halves up: 58 right of 80 is 72.5 and shows as 73.
            const auto score_text = [](double v) { return v < 0 ? std::string() : std::to_string(static_cast<int>(v + 0.5)); };
            const int accuracy = percent(t[0].integer(1), t[0].integer(0));
            std::vector<std::string> row = {std::to_string(s.seat), s.nickname, t[0].text(0),
                                            std::to_string(t[0].integer(1)),
                                            accuracy < 0 ? "" : std::to_string(accuracy),
                                            std::to_string(t[0].integer(2)),
                                            t[0].integer(3) ? full_time_text(t[0].integer(3)) : "",
                                            std::to_string(papers), score_text(best), score_text(last)};
            for (const auto& stage : stages) {
                const auto it = cells.find({s.id, stage});
                // A blank cell means the stage was never answered, while 0 means that no answer in
                // it was right. A pair found in cells has at least one answer, so percent cannot
                // give -1.
                row.push_back(it == cells.end() ? "" : std::to_string(percent(it->second.second, it->second.first)));
            }
            csv += csv_line(row);
        }
    });
    return csv;
}

// Writes one row per answer, without a limit, and builds the whole text in memory. Rows go by seat
// and then by time.
std::string answers_csv(Store& store, const ClassInfo& klass) {
    std::string csv;
    store.database().read([&](Transaction& tx) {
        csv = "\xEF\xBB\xBF";
        csv += csv_line({"座號", "暱稱", "時間", "關卡", "題型", "題目代號", "題目", "作答", "正確答案", "結果", "秒數",
                         "類別", "紀錄編號"});
        for (const Row& r : tx.query(
                 "SELECT s.seat, s.nickname, a.at, a.stage, a.kind, a.item, a.question, a.given, a.expected, a.outcome,"
                 " a.seconds, a.category, a.record_id FROM answers a JOIN students s ON s.id = a.student_id"
                 " WHERE a.class_id = $1 ORDER BY s.seat, a.at, a.id",
                 {klass.id})) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.1f", r.real(10));
            // The cells must stay in the order of the header's thirteen titles, since nothing else
            // ties them together.
            csv += csv_line({r.text(0), r.text(1), full_time_text(r.integer(2)), store.catalogue().title(r.text(3)), kind_word(r.text(4)),
                             r.text(5), r.text(6), r.text(7), r.text(8), outcome_word(r.text(9)), seconds, r.text(11),
                             r.text(12)});
        }
    });
    return csv;
}

}  // namespace classroom
