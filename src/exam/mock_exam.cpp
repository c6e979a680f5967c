/*
 * Runs the mock exam screen, from resuming or drawing a paper to the review of missed questions,
 * along with the entry button's captions. Numbers, Answers and SecondsLeft are the paper in
 * memory; presses and the clock change them and write the change to the save at once, while
 * every_frame() redraws the clock and the question list from them. Both ways to finish, the
 * confirm button and the clock running out, meet in hand_in(), which sets HandedIn and so stops
 * further answers. After that the review steps through review_, the list of places not answered
 * correctly.
 */
#include "exam/mock_exam.h"

#include <algorithm>
#include <ctime>

#include "host/assets.h"
#include "host/logging.h"
#include "host/notices.h"
#include "host/random_draw.h"
#include "host/settings.h"
#include "learn/question.h"
#include "host/clock.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/resources.h"
#include "host/scenes.h"
#include "host/save.h"
#include "learn/learning.h"

namespace {

// Indexed from 0, while answers and keys count from 1 with 0 for blank, hence the - 1 where an
// answer is turned into its letter.
const char* const kLetters[] = {"A", "B", "C", "D"};

// Minutes are not carried into hours: 6000 seconds give "100:00" and 65 give "01:05".
std::string clock_text(int seconds) {
    const int m = seconds / 60, s = seconds % 60;
    return (m < 10 ? "0" : "") + std::to_string(m) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

host::Save& save() { return host::settings(); }

std::vector<exam::BankQuestion> read_bank() {
    const auto& resources = host::resources();
    return exam::read_bank(resources.read("ExcelData/QuestionBank", ".csv"), "ExcelData/QuestionBank.csv");
}

// Without a plan that can be read the paper is drawn from the whole bank, and the player is told.
// A teacher's own bank with no plan of its own is drawn whole too: the shipped plan names the
// shipped topics.
std::vector<exam::PlanItem> read_plan(std::size_t bank_size) {
    const auto& resources = host::resources();
    if (resources.from_content("ExcelData/QuestionBank", ".csv") &&
        !resources.from_content("ExcelData/MockExamPlan", ".csv")) {
        host::log_line("模擬考：教材題庫沒有出題比例，從整個題庫出題");
        host::notify_player("這份教材沒有模擬考出題比例，這次從教材的 " + std::to_string(bank_size) + " 題中出題" +
                            (bank_size < static_cast<std::size_t>(exam::kQuestions) ? "（不足 80 題，試卷較短）" : ""));
        // An empty plan makes draw_paper() skip its topic pass and fill the whole paper from the
        // bank.
        return {};
    }
    try {
        return exam::read_plan(resources.read("ExcelData/MockExamPlan", ".csv"), "ExcelData/MockExamPlan.csv");
    } catch (const host::Failure& f) {
        host::log_line(std::string("模擬考的出題比例無法讀取：") + f.what());
        host::notify_player("模擬考的出題比例無法讀取，這次從整個題庫隨機出題");
        // A plan that cannot be read costs only the topic proportions, so the exam goes on; an
        // unreadable bank stops it in first_frame().
        return {};
    }
}

}  // namespace

// The braces fill Paper in the order its members are declared, so a change of that order has to be
// followed here.
exam::Paper MockExam::paper() const { return {Numbers, Answers, SecondsLeft}; }

void MockExam::first_frame() {
    try {
        bank_ = read_bank();
    } catch (const host::Failure&) {
        host::notify_player("題庫無法讀取，模擬考這次無法出題");
        // Thrown on after the notice, since nothing below can work without a bank.
        throw;
    }
    std::string refused;
    auto resumed = exam::load_paper(save(), bank_, &refused);
    // A refused paper also comes back as no paper, so the reason text is what separates it from a
    // first start; the player is told before a new one replaces it.
    if (!refused.empty()) {
        host::log_line("存檔中的模擬考試卷無法繼續：" + refused);
        host::notify_player("存檔中的模擬考試卷無法繼續（" + refused + "），這次出一份新的試卷");
    }
    if (resumed) {
        host::log_line("繼續作答：剩餘 " + clock_text(resumed->seconds_left));
        // Already in the save as it stands, so it is not written again.
        Numbers = resumed->numbers, Answers = resumed->answers, SecondsLeft = resumed->seconds_left;
    } else {
        Numbers = exam::draw_paper(bank_, read_plan(bank_.size()), [](int lo, int hi) { return host::random_range(lo, hi); });
        // Tested before save_paper(), so that a paper without questions is not stored as one in
        // progress.
        if (Numbers.empty()) {
            host::notify_player("題庫裡沒有題目，模擬考無法出題");
            throw host::Failure(host::FailureKind::MissingRow, "MockExam: the bank has no question");
        }
        Answers.assign(Numbers.size(), 0);
        SecondsLeft = exam::kSeconds;
        // Saved before the first question is shown, so leaving and coming back resumes this same
        // draw.
        exam::save_paper(save(), paper());
        host::log_line("模擬考開始：共 " + std::to_string(Numbers.size()) + " 題");
    }
    // The place in the paper is not saved; a resumed paper opens at its first question.
    Current = 0;
    show_question();
    // The routine is started by name, which must match the one registered at the end of the file.
    host::start_repeating(*this, "tick");
    // tick() saves a clock of 0 before it hands in, so a game that ended between the two resumes
    // with no time left. Such a paper is handed in here, after the question has been drawn.
    if (SecondsLeft <= 0) hand_in(true);
}

void MockExam::every_frame() {
    Clock->text = "剩餘時間 " + clock_text(SecondsLeft);
    show_list();
}

void MockExam::tick() {
    // Once the paper is handed in, the clock must stand still and no longer be written to the
    // save.
    if (HandedIn) return;
    SecondsLeft = std::max(SecondsLeft - 1, 0);
    exam::save_clock(save(), SecondsLeft);
    if (SecondsLeft == 0) hand_in(true);
}

void MockExam::show_question() {
    // The pointer is used without a test because the numbers were either drawn from bank_ or
    // checked against it by load_paper().
    const exam::BankQuestion& q = *exam::find_question(bank_, Numbers.at(static_cast<std::size_t>(Current)));
    QuestionNumber->text = "第 " + std::to_string(Current + 1) + " 題 / " + std::to_string(Numbers.size()) + "　" + q.topic;
    QuestionText->text = q.question;
    const int chosen = Answers[static_cast<std::size_t>(Current)];
    // Four is the size of kLetters; extra scene objects are left alone.
    for (std::size_t k = 0; k < Choices.size() && k < 4; ++k) {
        const bool is_chosen = chosen == static_cast<int>(k) + 1;
        // A question of three choices leaves the fourth empty.
        Choices[k]->set_active(!q.choices[k].empty());
        Choices[k]->component<host::Image>().colour = is_chosen ? ChosenColour : ChoiceColour;
        auto& text = Choices[k]->child_or_throw("Text").component<host::TextLabel>();
        text.text = std::string(is_chosen ? "✓ " : "") + "(" + kLetters[k] + ") " + q.choices[k];
        text.colour = is_chosen ? ChosenTextColour : TextColour;
    }
}

void MockExam::show_list() {
    int answered = 0;
    for (std::size_t i = 0; i < ListCells.size(); ++i) {
        host::Object& cell = *ListCells[i];
        // A paper shorter than the list hides the cells beyond its end, and the continue below
        // keeps Answers[i] within range.
        const bool exists = i < Numbers.size();
        cell.set_active(exists);
        if (!exists) continue;
        const bool done = Answers[i] != 0;
        answered += done ? 1 : 0;
        const bool current = static_cast<int>(i) == Current;
        // The current question's colour wins over the answered one; the tick in the text still
        // shows that it is answered.
        cell.component<host::Image>().colour = current ? CurrentColour : done ? ChosenColour : UnansweredColour;
        auto& text = cell.child_or_throw("Text").component<host::TextLabel>();
        text.text = std::to_string(i + 1) + (done ? "✓" : "");
        text.colour = current || done ? ChosenTextColour : TextColour;
    }
    Progress->text = "已作答 " + std::to_string(answered) + " / " + std::to_string(Numbers.size()) + "　未作答 " +
                     std::to_string(static_cast<int>(Numbers.size()) - answered);
}

void MockExam::target_pressed(const std::string& kind, int index) {
    // Presses are ignored while the confirm window is open, so the count of blanks it shows stays
    // true.
    if (!has_paper() || HandedIn || ConfirmWindow->active_self()) return;
    // "list" jumps to a question; any other kind is taken as a press on a choice.
    if (kind == "list") {
        if (index >= 0 && index < static_cast<int>(Numbers.size())) Current = index;
    } else if (index >= 0 && index < 4) {
        // Choice index 0 to 3 is stored as 1 to 4. A later press replaces the answer, and only
        // that one key is saved.
        Answers[static_cast<std::size_t>(Current)] = index + 1;
        exam::save_answer(save(), Current, index + 1);
    }
    show_question();
}

void MockExam::Next() {
    if (!has_paper() || HandedIn || Current + 1 >= static_cast<int>(Numbers.size())) return;
    ++Current;
    show_question();
}

void MockExam::Previous() {
    if (!has_paper() || HandedIn || Current == 0) return;
    --Current;
    show_question();
}

void MockExam::HandIn() {
    if (!has_paper() || HandedIn) return;
    // Only asks; the paper stays open and the clock keeps running behind the window until
    // ConfirmHandIn() or the time-out.
    const auto unanswered = std::count(Answers.begin(), Answers.end(), 0);
    ConfirmText->text = unanswered > 0 ? "還有 " + std::to_string(unanswered) + " 題未作答。交卷後就不能再改答案。"
                                       : "每一題都答了。交卷後就不能再改答案。";
    ConfirmWindow->set_active(true);
}

void MockExam::CancelHandIn() { ConfirmWindow->set_active(false); }

void MockExam::ConfirmHandIn() {
    ConfirmWindow->set_active(false);
    hand_in(false);
}

void MockExam::hand_in(bool by_time) {
    if (!has_paper() || HandedIn) return;
    // Set before the marking, so whichever of the button and the clock comes second finds the
    // paper closed and returns above.
    HandedIn = true;
    // Needed for the time-out, which can come while the confirm window is open.
    ConfirmWindow->set_active(false);
    const exam::Marks marks = exam::hand_in(save(), learn::history(), paper(), bank_, host::scene_name(),
                                            static_cast<std::int64_t>(std::time(nullptr)));
    Score = marks.hundredths;
    host::log_line(std::string(by_time ? "時間到，自動交卷" : "交卷") + "：答對 " + std::to_string(marks.right) + " 題，" +
                   exam::score_text(Score) + " 分");
    ResultWindow->set_active(true);
    ResultScore->text = std::string(by_time ? "時間到，已自動交卷　" : "") + "得分 " + exam::score_text(Score) + " 分　" +
                        (marks.passed ? "✓ 及格" : "× 不及格（60 分及格）");
    ResultScore->colour = marks.passed ? RightColour : WrongColour;
    review_.clear();
    for (std::size_t i = 0; i < Numbers.size(); ++i) {
        const exam::BankQuestion& q = *exam::find_question(bank_, Numbers[i]);
        // Stores places in the paper, not bank numbers. Blanks are included because 0 matches no
        // key: answers 2, 0, 3 against keys 2, 1, 4 give places 1 and 2.
        if (Answers[i] != q.answer) review_.push_back(static_cast<int>(i));
    }
    ResultSummary->text = "答對 " + std::to_string(marks.right) + " 題・答錯 " + std::to_string(marks.wrong) + " 題・未作答 " +
                          std::to_string(marks.unanswered) + " 題　每題 1.25 分";
    reviewing_ = 0;
    show_review();
}

void MockExam::show_review() {
    // Returns before review_ is indexed, and clears the texts so that nothing from the scene
    // remains below the message.
    if (review_.empty()) {
        ReviewTitle->text = "全部答對，沒有要訂正的題目！";
        ReviewQuestion->text.clear();
        for (auto& c : ReviewChoices) c->text.clear();
        ReviewExplanation->text.clear();
        ReviewPosition->text.clear();
        return;
    }
    const int i = review_[static_cast<std::size_t>(reviewing_)];
    const exam::BankQuestion& q = *exam::find_question(bank_, Numbers[static_cast<std::size_t>(i)]);
    const int given = Answers[static_cast<std::size_t>(i)];
    ReviewTitle->text = "第 " + std::to_string(i + 1) + " 題　" +
                        (given == 0 ? std::string("× 未作答") : std::string("× 答錯：你選 ") + kLetters[given - 1]) +
                        "　正確答案 " + kLetters[q.answer - 1];
    ReviewQuestion->text = q.question;
    for (std::size_t k = 0; k < ReviewChoices.size() && k < 4; ++k) {
        const bool right = q.answer == static_cast<int>(k) + 1;
        const bool picked = given == static_cast<int>(k) + 1;
        if (q.choices[k].empty()) {
            // Cleared rather than skipped, or the fourth choice of the question reviewed before
            // would stay on show.
            ReviewChoices[k]->text.clear();
            continue;
        }
        // The key gets the tick and the player's own choice the cross; for a blank answer picked
        // is false throughout, so only the key is marked.
        ReviewChoices[k]->text = std::string(right ? "✓ " : picked ? "× " : "　 ") + "(" + kLetters[k] + ") " + q.choices[k];
        ReviewChoices[k]->colour = right ? RightColour : picked ? WrongColour : TextColour;
    }
    ReviewExplanation->text = q.explanation.empty() ? "" : "解析：" + q.explanation;
    ReviewPosition->text = "訂正 " + std::to_string(reviewing_ + 1) + " / " + std::to_string(review_.size());
}

void MockExam::ReviewNext() {
    // Stops at the last entry instead of wrapping round; with an empty list the test fails and the
    // position stays 0.
    if (reviewing_ + 1 < static_cast<int>(review_.size())) ++reviewing_;
    show_review();
}

void MockExam::ReviewPrevious() {
    if (reviewing_ > 0) --reviewing_;
    show_review();
}

void MockExamEntry::first_frame() {
    const host::Save& s = save();
    // The clock is read straight from the save without load_paper()'s checks, so it is clamped to
    // 0 to 6000 before it is shown.
    Caption->text = s.get_int("exam.in_progress") == 1
                        ? "繼續作答（剩 " + clock_text(std::clamp(s.get_int("exam.seconds_left"), 0, exam::kSeconds)) + "）"
                        : "開始作答";
    // exam.taken rather than the score decides, so a paper that earned 0 still shows its result.
    Scores->text = s.get_int("exam.taken") == 1 ? "最佳 " + exam::score_text(s.get_int("exam.best")) + " 分・上次 " +
                                                      exam::score_text(s.get_int("exam.last")) + " 分"
                                                : "80 題・100 分鐘・60 分及格";
}

void ExamTarget::pointer_pressed() { Exam->target_pressed(Kind, Index); }

namespace {
// The strings are the names under which fields and routines are known to the host, so renaming a
// member here leaves them as they are. The paper's state is registered along with the labels and
// colours; bank_, review_ and reviewing_ are not.
const host::Registration<MockExam> kMockExam("MockExam", [](auto& c) {
    using C = MockExam;
    c.field("Clock", &C::Clock).field("QuestionNumber", &C::QuestionNumber).field("QuestionText", &C::QuestionText);
    c.field("Choices", &C::Choices).field("ListCells", &C::ListCells).field("Progress", &C::Progress);
    c.field("ConfirmWindow", &C::ConfirmWindow).field("ConfirmText", &C::ConfirmText);
    c.field("ResultWindow", &C::ResultWindow).field("ResultScore", &C::ResultScore).field("ResultSummary", &C::ResultSummary);
    c.field("ReviewTitle", &C::ReviewTitle).field("ReviewQuestion", &C::ReviewQuestion);
    c.field("ReviewChoices", &C::ReviewChoices).field("ReviewExplanation", &C::ReviewExplanation);
    c.field("ReviewPosition", &C::ReviewPosition);
    c.field("TextColour", &C::TextColour).field("RightColour", &C::RightColour).field("WrongColour", &C::WrongColour);
    c.field("ChoiceColour", &C::ChoiceColour).field("ChosenColour", &C::ChosenColour);
    c.field("ChosenTextColour", &C::ChosenTextColour).field("CurrentColour", &C::CurrentColour);
    c.field("UnansweredColour", &C::UnansweredColour);
    c.field("Current", &C::Current).field("SecondsLeft", &C::SecondsLeft).field("HandedIn", &C::HandedIn);
    c.field("Score", &C::Score).field("Numbers", &C::Numbers).field("Answers", &C::Answers);
    c.routine("tick", &C::tick).routine("Next", &C::Next).routine("Previous", &C::Previous);
    c.routine("HandIn", &C::HandIn).routine("ConfirmHandIn", &C::ConfirmHandIn).routine("CancelHandIn", &C::CancelHandIn);
    c.routine("ReviewNext", &C::ReviewNext).routine("ReviewPrevious", &C::ReviewPrevious);
});
const host::Registration<MockExamEntry> kMockExamEntry("MockExamEntry", [](auto& c) {
    c.field("Caption", &MockExamEntry::Caption).field("Scores", &MockExamEntry::Scores);
});
const host::Registration<ExamTarget> kExamTarget("ExamTarget", [](auto& c) {
    c.field("Exam", &ExamTarget::Exam).field("Kind", &ExamTarget::Kind).field("Index", &ExamTarget::Index);
});
}  // namespace
