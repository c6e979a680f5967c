// learn/learning.h — the learning layer: what each answer teaches, and what is kept of it.
//
// The stages call three hooks, each after their own judging and before they move on, so the
// question asked is still the one on show:
//   answered(given, right)       a card, a direction, a panel choice
//   entry_scored(given, right, reasons)   a whole journal entry, with one reason per wrong line
//   timed_out()                  the countdown ran out on the question on show
// The hooks never throw and never touch what the stages do: no log line, score, draw, count or
// timing changes. Each one records the answer (history_store.h) into the save and into the run,
// and tells the scene's feedback (the listener its AnswerFeedback gave with tell_feedback_to)
// then and there, inside the stage's routine: the strip shows the answer in the frame in which
// it was given, and nothing asks the layer whether there is a new one.
//
// What is on show comes from the scene's question source, which the scene's AnswerFeedback
// names (question_sources.h). A hook in a scene without one (a self-check counter) records
// nothing.
//
// A run is one play of one stage: it starts when a stage scene's AnswerFeedback is created and
// ends when the results panel shows it (過關 or 遊戲結束), which keeps the stage's play.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/texture.h"
#include "learn/answer_record.h"
#include "learn/history_store.h"

namespace learn {

struct Question {
    QuestionKind kind = QuestionKind::Classification;
    std::string item, question, expected, category, reason;
    // In 第一關 a miss keeps the card, and on the panels a wrong choice keeps the question: the
    // feedback then says only what is not right.
    bool retried_on_miss = false;
    std::string account;  // the account asked about, when there is one
    // On the card stages a time-out keeps the card too: its feedback holds the answer back.
    bool retried_on_timeout = false;
    // What was on show, for the explanation after an answer: the choices in their order on
    // screen (empty for an entry) and the card's picture, if any.
    std::vector<std::string> choices;
    std::shared_ptr<host::Sprite> picture;
};

using QuestionSource = std::function<std::optional<Question>()>;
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
void answered(const std::string& given, bool right);
// A right answer whose control does not say what it chose (a panel's right choice).
void answered_as_expected();
void entry_scored(const std::string& given, bool right, const std::vector<std::string>& reasons);
void timed_out();

// --- the scene's side ------------------------------------------------------------------------
void begin_run(const std::string& stage, QuestionSource source);
// Review keeps its own runs' answers out of stage progress but in the history.
void set_source(QuestionSource source);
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
