/*
 * Draws, stores, restores and marks a mock exam paper without touching the scene. A paper is two
 * parallel vectors, bank numbers and answers, plus the clock; question texts are looked up in the
 * bank by number whenever they are needed. draw_paper() supplies the numbers, save_paper() writes
 * the whole paper once, and save_answer() and save_clock() then update single keys of it.
 * load_paper() checks what it reads back, and hand_in() closes the paper and passes the result to
 * the history.
 */
#include "exam/exam_paper.h"

#include <algorithm>
#include <set>

#include "learn/question.h"
#include "host/save.h"
#include "tables/csv_sheet.h"

namespace exam {

namespace {
// The exam's keys are the player's progress: 重設進度 clears the scores and the paper.
[[maybe_unused]] const bool kExamIsProgress = host::SaveSchema::game().add_progress_keys("exam.*");

// The index is appended without padding: key("exam.no.", 3) is "exam.no.3".
std::string key(const char* stem, std::size_t k) { return std::string(stem) + std::to_string(k); }
}  // namespace

std::vector<PlanItem> read_plan(const std::string& csv_text, const std::string& file_label) {
    return read_plan_sheet(tables::parse_csv(csv_text, file_label), file_label);
}

std::vector<PlanItem> read_plan_sheet(const tables::CsvSheet& sheet, const std::string& file_label) {
    // Columns are found by their header names, so their order in the sheet does not matter.
    const std::size_t topic = sheet.need_column("topic", file_label), count = sheet.need_column("count", file_label);
    std::vector<PlanItem> plan;
    // One item per record, in sheet order; the plan check pairs items with records by index. The
    // column number handed on counts from 1, so index 1 is given as 2.
    for (const tables::CsvRecord& r : sheet.records)
        plan.push_back({tables::cell_of(r, topic, file_label),
                        tables::whole_number_cell(tables::cell_of(r, count, file_label), file_label, r.line,
                                                  static_cast<int>(count) + 1)});
    return plan;
}

std::vector<int> draw_paper(const std::vector<BankQuestion>& bank, const std::vector<PlanItem>& plan,
                            const std::function<int(int, int)>& pick, int size) {
    // Holds the bank positions not yet drawn, which is what keeps a question from being taken
    // twice.
    std::vector<std::size_t> left(bank.size());
    for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
    std::vector<int> paper;
    // Takes an index into left, not into bank. The gap is filled with the last element: taking
    // index 1 of [0,1,2,3] leaves [0,3,2]. Indices collected earlier may be wrong after this,
    // which is why of_topic is rebuilt for each pick.
    auto take = [&](std::size_t at) {
        paper.push_back(bank[left[at]].no);
        left[at] = left.back();
        left.pop_back();
    };
    std::vector<std::size_t> of_topic;
    for (const PlanItem& item : plan) {
        // The size test cuts off a plan whose counts add up to more than the paper; a count of 0
        // or less takes nothing.
        for (int k = 0; k < item.count && static_cast<int>(paper.size()) < size; ++k) {
            of_topic.clear();
            for (std::size_t i = 0; i < left.size(); ++i)
                if (bank[left[i]].topic == item.topic) of_topic.push_back(i);
            // Leaves before pick() would be asked for the empty range 0 to -1.
            if (of_topic.empty()) break;
            take(of_topic[static_cast<std::size_t>(pick(0, static_cast<int>(of_topic.size()) - 1))]);
        }
    }
    // What a topic could not give comes from the rest of the bank.
    while (static_cast<int>(paper.size()) < size && !left.empty())
        take(static_cast<std::size_t>(pick(0, static_cast<int>(left.size()) - 1)));
    // Shuffles from the back: each place is swapped with a random one at or before it, itself
    // included. Without this the questions would stand grouped by topic in plan order.
    for (std::size_t i = paper.size(); i > 1; --i)
        std::swap(paper[i - 1], paper[static_cast<std::size_t>(pick(0, static_cast<int>(i) - 1))]);
    return paper;
}

// The result points into bank, so it holds only while that vector lives and is not changed;
// nullptr means no such number.
const BankQuestion* find_question(const std::vector<BankQuestion>& bank, int no) {
    auto it = std::find_if(bank.begin(), bank.end(), [no](const BankQuestion& q) { return q.no == no; });
    return it == bank.end() ? nullptr : &*it;
}

int right_answers(const Paper& paper, const std::vector<BankQuestion>& bank) {
    int right = 0;
    for (std::size_t i = 0; i < paper.numbers.size(); ++i)
        if (const BankQuestion* q = find_question(bank, paper.numbers[i]); q && paper.answers[i] == q->answer) ++right;
    return right;
}

// Multiplying first keeps the division exact, as 10000 / 80 is 125. 47 right give 5875 and fail,
// 48 give 6000 and pass.
int score_hundredths(int right) { return right * 10000 / kQuestions; }

std::string score_text(int hundredths) {
    const std::string whole = std::to_string(hundredths / 100);
    const int cents = hundredths % 100;
    if (cents == 0) return whole;
    // The leading zero keeps the place value, then one trailing zero is dropped: 1250 gives "50"
    // and so "12.5", while 375 gives "3.75".
    std::string fraction = (cents < 10 ? "0" : "") + std::to_string(cents);
    if (fraction.back() == '0') fraction.pop_back();
    return whole + "." + fraction;
}

std::optional<Paper> load_paper(const host::Save& save, const std::vector<BankQuestion>& bank, std::string* refused) {
    // Leaves *refused untouched, so a caller starting with an empty string can tell no paper from
    // a rejected one.
    if (save.get_int("exam.in_progress") != 1) return std::nullopt;
    auto refuse = [&](const std::string& why) -> std::optional<Paper> {
        if (refused) *refused = why;
        return std::nullopt;
    };
    const int count = save.get_int("exam.count");
    if (count <= 0 || count > kQuestions) return refuse("題數是 " + std::to_string(count) + " 題");
    Paper paper;
    std::set<int> seen;
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        const int no = save.get_int(key("exam.no.", k));
        const BankQuestion* q = find_question(bank, no);
        if (!q) return refuse("題庫裡已經沒有第 " + std::to_string(no) + " 題");
        if (!seen.insert(no).second) return refuse("第 " + std::to_string(no) + " 題出現不只一次");
        const int answer = save.get_int(key("exam.answer.", k));
        // The range is tested before the answer is used as an index. An answer must also name a
        // choice that has text, so 4 is refused for a question of three choices.
        if (answer < 0 || answer > 4 || (answer > 0 && q->choices[static_cast<std::size_t>(answer - 1)].empty()))
            return refuse("第 " + std::to_string(k + 1) + " 題的答案無法讀取");
        paper.numbers.push_back(no);
        paper.answers.push_back(answer);
    }
    paper.seconds_left = save.get_int("exam.seconds_left");
    if (paper.seconds_left < 0 || paper.seconds_left > kSeconds) return refuse("剩餘時間無法讀取");
    return paper;
}

void save_paper(host::Save& save, const Paper& paper) {
    const host::Save::Batch one_transaction(save);
    // The flag is lowered first and raised last, around the contents it vouches for. Keys left
    // over from a longer paper do no harm, since load_paper() reads only exam.count of them.
    save.set_int("exam.in_progress", 0);
    save.set_int("exam.count", static_cast<int>(paper.numbers.size()));
    for (std::size_t k = 0; k < paper.numbers.size(); ++k) {
        save.set_int(key("exam.no.", k), paper.numbers[k]);
        save.set_int(key("exam.answer.", k), paper.answers[k]);
    }
    save.set_int("exam.seconds_left", paper.seconds_left);
    save.set_int("exam.in_progress", 1);
}

// index is the place in the paper from 0, not the bank number.
void save_answer(host::Save& save, int index, int answer) {
    save.set_int(key("exam.answer.", static_cast<std::size_t>(index)), answer);
}

void save_clock(host::Save& save, int seconds_left) { save.set_int("exam.seconds_left", seconds_left); }

Marks mark(const Paper& paper, const std::vector<BankQuestion>& bank) {
    Marks m;
    m.right = right_answers(paper, bank);
    for (int given : paper.answers) m.unanswered += given == 0 ? 1 : 0;
    // Wrong is what remains: 80 questions with 50 right and 10 blank leave 20.
    m.wrong = static_cast<int>(paper.numbers.size()) - m.right - m.unanswered;
    m.hundredths = score_hundredths(m.right);
    m.passed = m.hundredths >= kPassHundredths;
    return m;
}

Marks hand_in(host::Save& save, learn::HistoryStore& history, const Paper& paper, const std::vector<BankQuestion>& bank,
              const std::string& stage, std::int64_t now) {
    const Marks m = mark(paper, bank);
    const host::Save::Batch one_transaction(save);
    save.set_int("exam.in_progress", 0);
    save.set_int("exam.last", m.hundredths);
    // exam.taken lets a first score of 0 count as the best, so it must be read here before it is
    // set below.
    if (save.get_int("exam.taken") != 1 || m.hundredths > save.get_int("exam.best")) save.set_int("exam.best", m.hundredths);
    save.set_int("exam.taken", 1);
    for (std::size_t i = 0; i < paper.numbers.size(); ++i) {
        const BankQuestion* q = find_question(bank, paper.numbers[i]);
        if (!q) continue;
        const int given = paper.answers[i];
        learn::AnswerRecord a;
        a.at = now;
        a.stage = stage;
        a.kind = learn::QuestionKind::Panel;
        a.item = learn::panel_item(q->no);
        a.question = q->question;
        // A blank answer is 0 and has no choice to index, so it is recorded as empty text.
        a.given = given == 0 ? "" : q->choices[static_cast<std::size_t>(given - 1)];
        a.expected = q->choices[static_cast<std::size_t>(q->answer - 1)];
        a.outcome = given == 0 ? learn::Outcome::Unanswered : given == q->answer ? learn::Outcome::Right : learn::Outcome::Wrong;
        a.category = q->topic;
        a.reason = q->explanation;
        history.record(a);
    }
    // Time used is the full time less what is left: 1500 seconds left give 4500.
    learn::StagePlay play{stage, m.right, m.wrong, 0, static_cast<double>(kSeconds - paper.seconds_left), 0, m.passed};
    play.unanswered = m.unanswered;
    history.record_play(play);
    return m;
}

}  // namespace exam
