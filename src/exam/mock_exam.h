// exam/mock_exam.h — 模擬考: 80 questions, one 100-minute clock, no hearts.
//
// MockExam runs the paper. On its first frame it reads the bank and the plan; it resumes the
// paper in progress from the save (with the time that was left) or draws a new one and saves
// it. A question shows with its four choices; a press on a choice answers it (a second choice
// changes the answer) until the paper is handed in. The question list jumps to any question
// and marks the answered ones; Previous and Next step through. The clock ticks once a second
// of scaled time and is saved with every tick. HandIn asks to confirm (ConfirmHandIn,
// CancelHandIn); when the clock reaches 0 the paper is handed in at once. Then the result:
// the score out of 100 (1.25 per question, 60 passes) and the review of every wrong or
// unanswered question with its explanation (ReviewPrevious, ReviewNext).
//
// MockExamEntry, on the stage selection, shows the best and the last score, and names its
// button 繼續作答 with the time left while a paper is in progress.
//
// ExamTarget sits on each choice and each cell of the question list and passes presses on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "exam/exam_paper.h"
#include "flow/palette.h"
#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

class MockExam : public host::Component {
public:
    host::ComponentRef<host::TextLabel> Clock;
    host::ComponentRef<host::TextLabel> QuestionNumber;
    host::ComponentRef<host::TextLabel> QuestionText;
    std::vector<host::ObjectRef> Choices;  // each with an Image and a child "Text"
    std::vector<host::ObjectRef> ListCells;
    host::ComponentRef<host::TextLabel> Progress;
    host::ObjectRef ConfirmWindow;
    host::ComponentRef<host::TextLabel> ConfirmText;
    host::ObjectRef ResultWindow;
    host::ComponentRef<host::TextLabel> ResultScore;
    host::ComponentRef<host::TextLabel> ResultSummary;
    host::ComponentRef<host::TextLabel> ReviewTitle;
    host::ComponentRef<host::TextLabel> ReviewQuestion;
    std::vector<host::ComponentRef<host::TextLabel>> ReviewChoices;
    host::ComponentRef<host::TextLabel> ReviewExplanation;
    host::ComponentRef<host::TextLabel> ReviewPosition;
    host::Colour TextColour = palette::kBodyText;
    host::Colour RightColour = palette::kRight;
    host::Colour WrongColour = palette::kWrong;
    host::Colour ChoiceColour = palette::kPanel;
    host::Colour ChosenColour = palette::kPrimary;
    host::Colour ChosenTextColour = palette::kPanel;
    host::Colour CurrentColour = palette::kAccent;
    host::Colour UnansweredColour = palette::kUnanswered;
    int Current = 0;      // 0-based question on show
    int SecondsLeft = 0;
    bool HandedIn = false;
    int Score = 0;        // hundredths, once handed in
    std::vector<int> Numbers;
    std::vector<int> Answers;

    void first_frame() override;
    void every_frame() override;
    void tick();
    void Next();
    void Previous();
    void HandIn();
    void ConfirmHandIn();
    void CancelHandIn();
    void ReviewNext();
    void ReviewPrevious();

    void target_pressed(const std::string& kind, int index);

private:
    void hand_in(bool by_time);
    void show_question();
    void show_list();
    void show_review();
    exam::Paper paper() const;
    // False until the first frame has drawn or resumed a paper, and for good when it could not.
    bool has_paper() const { return !Numbers.empty() && Answers.size() == Numbers.size(); }

    std::vector<exam::BankQuestion> bank_;
    std::vector<int> review_;  // question indices to review
    int reviewing_ = 0;
};

class MockExamEntry : public host::Component {
public:
    host::ComponentRef<host::TextLabel> Caption;
    host::ComponentRef<host::TextLabel> Scores;

    void first_frame() override;
};

class ExamTarget : public host::Component {
public:
    host::ComponentRef<MockExam> Exam;
    std::string Kind;  // "choice" or "list"
    int Index = 0;
    bool handles_pointer() const override { return true; }
    void pointer_pressed() override;
};
