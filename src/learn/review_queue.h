// learn/review_queue.h — what waits for 今日複習, and the question its scene asks now.
//
// The history keeps every item's memory state and the mistake list (history_store.h); the
// review scene itself, which rebuilds and asks the items, is the review family's
// (review/review.h). These few look-ups sit here, below the stages, so that the stage
// selection's progress can use them.
//
// Today's review: the items due now (on the mistake list, or their predicted recall fallen to
// 90 %), hardest first, at most the day's cap (設定, flow::review_cap) less the items already
// reviewed today and no longer due.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "learn/learning.h"

namespace learn {

// How many items today's review asks now: as many as its round can ask.
int waiting_count();
// Only the review family can tell whether an item's row is still in its table; it lends its
// count here, so that the stage selection never promises an item the round leaves out.
void set_waiting_counter(std::function<int()> counter);
// How many more items today's review may ask today: the cap less what was done today.
int todays_review_limit();
// The first stage of the selection not yet cleared (the last one when all are).
std::string next_to_play();
// The review scene's current question, as its round shows it (its tests follow the round by it).
void set_review_question(std::optional<Question> question);
std::optional<Question> review_question();

}  // namespace learn
