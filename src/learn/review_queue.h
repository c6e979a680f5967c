// learn/review_queue.h — what waits for 錯題重練, and the question its scene asks now.
//
// The history keeps the missed items (history_store.h); the review scene itself, which rebuilds
// and asks them, is the review family's (review/review.h). These few look-ups sit here, below
// the stages, so that the stage selection's progress and the feedback's question sources can
// use them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "learn/learning.h"

namespace learn {

// How many items wait for review: as many as the review round can ask.
int waiting_count();
// Only the review family can tell whether an item's row is still in its table; it lends its
// count here, so that the stage selection never promises an item the round leaves out.
void set_waiting_counter(std::function<int()> counter);
// The first stage of the selection not yet cleared (the last one when all are).
std::string next_to_play();
// The review scene's current question, for its question source.
void set_review_question(std::optional<Question> question);
std::optional<Question> review_question();

}  // namespace learn
