// learn/learning.h — the learning layer: what each answer teaches, and what is kept of it.
//
// A stage hands the layer the question it asked, with the answer, after its own judging and
// before it moves on:
//   asking(question)                          a question is put up (a card, an entry)
//   answered(question, given, outcome, reasons)   a choice, a whole entry (one reason per
//                                             wrong line), or a time-out the stage saw itself
//   timed_out()                               the stage's countdown ran out on the question
//                                             the stage is asking (the countdown does not
//                                             know its question; the stage told asking())
// The hooks never throw and never touch what the stages do: no log line, score, draw, count or
// timing changes. Each one records the answer (history_store.h) into the save and into the run,
// and tells the scene's feedback (the listener its AnswerFeedback gave with tell_feedback_to)
// then and there, inside the stage's routine: the strip shows the answer in the frame in which
// it was given, and nothing asks the layer whether there is a new one, nor reads the stage.
//
// Answers are kept only in a scene that began a run (a stage scene's AnswerFeedback, 自己做分錄
// or 今日複習): a hook in any other scene (a self-check counter) records nothing.
//
// A run is one play of one stage: it starts when a stage scene's AnswerFeedback is created and
// ends when the results panel shows it (過關 or 遊戲結束), which keeps the stage's play.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/texture.h"
#include "learn/answer_record.h"
#include "learn/history_store.h"
#include "learn/question.h"

namespace learn {

struct Feedback;
using FeedbackListener = std::function<void(const Feedback&)>;

struct Feedback {
    AnswerRecord answer;
    bool answer_hidden = false;  // the question stays open: the right answer is held back
    std::vector<std::string> reasons;  // an entry's wrong lines; otherwise the one reason
    std::vector<std::string> choices;  // as the question showed them
    std::shared_ptr<host::Sprite> picture;
};

struct Run {
    std::string stage;
    std::vector<AnswerRecord> answers;
    int coins_at_start = 0;
    double started = 0;  // unscaled host time
    double seconds = 0;
    bool ended = false;
    bool cleared = false;
};

// --- the hooks -------------------------------------------------------------------------------
void asking(Question question);
// `reasons`: an entry's wrong lines; when empty the question's own reason is shown.
void answered(const Question& asked, const std::string& given, Outcome outcome,
              std::vector<std::string> reasons = {});
Outcome outcome_of(bool right);
void timed_out();

// --- the scene's side ------------------------------------------------------------------------
void begin_run(const std::string& stage);
// The one listener told of every answer kept, until its owner stops it (a later listener takes
// its place). A run's start leaves it in place: a stage may begin its own run.
void tell_feedback_to(const void* owner, FeedbackListener listener);
void stop_telling(const void* owner);
// Seconds of play since the last answer (the answer clock advances only while time runs).
void advance_clock(double seconds);
// Ends the run (once) and keeps its play in the save; the results panel calls it.
const Run& end_run(bool cleared);
const Run& run();

// --- the save ----------------------------------------------------------------------------------
// The current host's history, read from its save the first time it is asked for.
HistoryStore& history();
// A fresh application run: forgets the open history, the run and the feedback.
void reset();

}  // namespace learn
