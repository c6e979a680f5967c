/*
 * These functions carry a mock exam from plan to result: reading the plan, drawing a paper from
 * the bank, marking it and keeping its progress in the settings store. A paper holds question
 * numbers with answers at the same index, and the questions themselves are looked up in the bank
 * by number. The saved state hangs on one flag, exam.in_progress, which save_paper() sets,
 * load_paper() requires and save_result() clears.
 */
#include "exam/exam_paper.h"

#include <algorithm>

#include "host/settings_store.h"
#include "tables/csv_sheet.h"

namespace exam {

std::vector<PlanItem> read_plan(const std::string& csv_text, const std::string& file_label) {
    const tables::CsvSheet sheet = tables::parse_csv(csv_text, file_label);
    const std::size_t topic = sheet.need_column("topic", file_label), count = sheet.need_column("count", file_label);
    std::vector<PlanItem> plan;
    // Columns are found by header name, so their order is free. The column index counts from 0,
    // and the 1 added makes it count from 1 for the failure report.
    for (const tables::CsvRecord& r : sheet.records)
        plan.push_back({tables::cell_of(r, topic, file_label),
                        tables::whole_number_cell(tables::cell_of(r, count, file_label), file_label, r.line,
                                                  static_cast<int>(count) + 1)});
    return plan;
}

// Draws without repeating a bank entry: first each topic's share, then a fill from whatever is
// left, then a shuffle. The result is shorter than size only when the bank runs out. pick(low,
// high) must return a value within both bounds, ends included, as it is used directly as an index.
std::vector<int> draw_paper(const std::vector<BankQuestion>& bank, const std::vector<PlanItem>& plan,
                            const std::function<int(int, int)>& pick, int size) {
    std::vector<std::size_t> left(bank.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
    std::vector<int> paper;
    // Removes an entry by moving the last one into its place. From left {0,1,2,3}, take(1) leaves
    // {0,3,2}. This changes the order, so positions collected in of_topic are stale after each
    // take and are gathered anew.
    auto take = [&](std::size_t at) {
        paper.push_back(bank[left[at]].no);
        left[at] = left.back();
        left.pop_back();
    };
    std::vector<std::size_t> of_topic;
    for (const PlanItem& item : plan) {
        // A zero or negative count draws nothing, and a plan asking for more than size is cut off
        // in plan order.
        for (int k = 0; k < item.count && static_cast<int>(paper.size()) < size; ++k) {
            of_topic.clear();
            for (std::size_t i = 0; i < left.size(); ++i)
                if (bank[left[i]].topic == item.topic) of_topic.push_back(i);
            if (of_topic.empty()) break;
            take(of_topic[static_cast<std::size_t>(pick(0, static_cast<int>(of_topic.size()) - 1))]);
        }
    }
    // What a topic could not give comes from the rest of the bank.
    while (static_cast<int>(paper.size()) < size && !left.empty())
        take(static_cast<std::size_t>(pick(0, static_cast<int>(left.size()) - 1)));
    // Without this shuffle the questions would stay grouped by topic in plan order. Each step
    // swaps the last unsettled place with a random one up to and including itself.
    for (std::size_t i = paper.size(); i > 1; --i)
        std::swap(paper[i - 1], paper[static_cast<std::size_t>(pick(0, static_cast<int>(i) - 1))]);
    return paper;
}

// The pointer refers into bank and holds only while that vector is unchanged.
const BankQuestion* find_question(const std::vector<BankQuestion>& bank, int no) {
    auto it = std::find_if(bank.begin(), bank.end(), [no](const BankQuestion& q) { return q.no == no; });
    return it == bank.end() ? nullptr : &*it;
}

// A number no longer in the bank earns nothing. The answers list must be at least as long as the
// numbers list.
int right_answers(const Paper& paper, const std::vector<BankQuestion>& bank) {
    int right = 0;
    for (std::size_t i = 0; i < paper.numbers.size(); ++i)
        if (const BankQuestion* q = find_question(bank, paper.numbers[i]); q && paper.answers[i] == q->answer) ++right;
    return right;
}

// The score is in hundredths of a point to stay in whole numbers: 57 right of 80 gives 570000 / 80
// = 7125.
int score_hundredths(int right) { return right * 10000 / kQuestions; }

// Drops trailing zeros: 7125 becomes "71.25", 7250 "72.5" and 7000 "70". Cents below 10 get a
// leading zero, so 7105 reads "71.05" and not "71.5".
std::string score_text(int hundredths) {
    const std::string whole = std::to_string(hundredths / 100);
    const int cents = hundredths % 100;
    if (cents == 0) return whole;
    std::string fraction = (cents < 10 ? "0" : "") + std::to_string(cents);
    if (fraction.back() == '0') fraction.pop_back();
    return whole + "." + fraction;
}

// Gives nothing when no paper is open, the count is out of range or a question has left the bank;
// one missing number drops the whole paper. Answers and time are instead pulled into range.
std::optional<Paper> load_paper(host::SettingsStore& save, const std::vector<BankQuestion>& bank) {
    if (save.get_int("exam.in_progress") != 1) return std::nullopt;
    Paper paper;
    const int count = save.get_int("exam.count");
    if (count <= 0 || count > kQuestions) return std::nullopt;
    for (int k = 0; k < count; ++k) {
        const int no = save.get_int("exam.no." + std::to_string(k));
        if (!find_question(bank, no)) return std::nullopt;
        paper.numbers.push_back(no);
        paper.answers.push_back(std::clamp(save.get_int("exam.answer." + std::to_string(k)), 0, 4));
    }
    paper.seconds_left = std::clamp(save.get_int("exam.seconds_left"), 0, kSeconds);
    return paper;
}

// Clearing the flag first matters when an older paper is still open: its flag would otherwise
// vouch for a mix of old and new numbers.
void save_paper(host::SettingsStore& save, const Paper& paper) {
    // The paper is marked open last, so a paper cut short while being written is never resumed.
    save.set_int("exam.in_progress", 0);
    save.set_int("exam.count", static_cast<int>(paper.numbers.size()));
    for (std::size_t k = 0; k < paper.numbers.size(); ++k) {
        save.set_int("exam.no." + std::to_string(k), paper.numbers[k]);
        save.set_int("exam.answer." + std::to_string(k), paper.answers[k]);
    }
    save.set_int("exam.seconds_left", paper.seconds_left);
    save.set_int("exam.in_progress", 1);
}

// Writes a single key of a paper already stored by save_paper(); index is the question's place in
// the paper, from 0.
void save_answer(host::SettingsStore& save, int index, int answer) {
    save.set_int("exam.answer." + std::to_string(index), answer);
}

void save_clock(host::SettingsStore& save, int seconds_left) { save.set_int("exam.seconds_left", seconds_left); }

void save_result(host::SettingsStore& save, int hundredths) {
    save.set_int("exam.in_progress", 0);
    save.set_int("exam.last", hundredths);
    // The first result becomes the best even if it is 0, because exam.taken is not yet 1; hence
    // that flag is set after this test. Later, 7000 against a best of 7125 changes only exam.last.
    if (save.get_int("exam.taken") != 1 || hundredths > save.get_int("exam.best")) save.set_int("exam.best", hundredths);
    save.set_int("exam.taken", 1);
}

}  // namespace exam
