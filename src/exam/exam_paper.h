// exam/exam_paper.h — the 模擬考 paper, apart from any scene.
//
// A paper is 80 questions drawn from the question bank across its topics in fixed numbers,
// the plan (ExcelData/MockExamPlan.csv: topic,count). A topic with fewer questions than its
// count gives all it has and the rest of the paper is filled from the other topics; a bank
// with fewer than 80 questions gives a shorter paper. The paper is shuffled.
//
// Each question is worth 100 / 80 = 1.25 points; 60 points pass. Scores are kept in hundredths
// of a point (8750 is 87.5 分) so that they stay whole numbers in the save.
//
// The paper in progress lives in the save, as integer settings, and every answer and every
// second of the clock is written at once, so killing the game loses at most the second that
// was running: exam.in_progress (1 while a paper is open), exam.count, exam.no.K (the bank
// number of question K), exam.answer.K (0 none, 1..4 for A..D), exam.seconds_left. The best and
// last scores are exam.best and exam.last (hundredths; exam.taken is 1 once a paper was handed in).
// Every exam.* key is the player's progress (重設進度 clears it). A new paper is one transaction
// of the save, and so is a hand-in: the result, the end of the paper, every question's record
// in the history and the play, all or nothing.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "learn/history_store.h"
#include "tables/question_bank.h"

namespace host {
class Save;
}

namespace exam {

constexpr int kQuestions = 80;
constexpr int kSeconds = 100 * 60;
constexpr int kPassHundredths = 6000;

using tables::BankQuestion;

struct PlanItem {
    std::string topic;
    int count = 0;
};

using tables::read_bank;
std::vector<PlanItem> read_plan(const std::string& csv_text, const std::string& file_label);
std::vector<PlanItem> read_plan_sheet(const tables::CsvSheet& sheet, const std::string& file_label);

// The bank numbers of a paper; pick(lo, hi) is a uniform integer in [lo, hi].
std::vector<int> draw_paper(const std::vector<BankQuestion>& bank, const std::vector<PlanItem>& plan,
                            const std::function<int(int, int)>& pick, int size = kQuestions);

struct Paper {
    std::vector<int> numbers;  // bank numbers, in the order of the paper
    std::vector<int> answers;  // 0 unanswered, 1..4
    int seconds_left = kSeconds;
};

int right_answers(const Paper& paper, const std::vector<BankQuestion>& bank);
// Hundredths of a point for right answers out of a paper of kQuestions: 1.25 points each.
int score_hundredths(int right);
std::string score_text(int hundredths);  // 8750 -> "87.5", 10000 -> "100", 6125 -> "61.25"
const BankQuestion* find_question(const std::vector<BankQuestion>& bank, int no);

// The paper in progress in the save: nothing when there is none. A paper that does not fit the
// bank (a question the bank lost) or that no game could have written (a question twice, an
// answer or a clock out of range) is not resumed either, and *refused says why, in Chinese.
std::optional<Paper> load_paper(const host::Save& save, const std::vector<BankQuestion>& bank, std::string* refused);
void save_paper(host::Save& save, const Paper& paper);
void save_answer(host::Save& save, int index, int answer);
void save_clock(host::Save& save, int seconds_left);

struct Marks {
    int right = 0, wrong = 0, unanswered = 0;
    int hundredths = 0;
    bool passed = false;
};
Marks mark(const Paper& paper, const std::vector<BankQuestion>& bank);
// Hands the paper in, in one transaction: closes the paper in progress, keeps last and best,
// records each question in the history (a blank one as unanswered) and the paper as a play of
// `stage`, `seconds_used` long, at `now` (seconds since 1970).
Marks hand_in(host::Save& save, learn::HistoryStore& history, const Paper& paper, const std::vector<BankQuestion>& bank,
              const std::string& stage, std::int64_t now);

}  // namespace exam
