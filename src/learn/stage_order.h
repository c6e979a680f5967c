// learn/stage_order.h — the order in which the stages are played.
#pragma once

#include <string>

namespace learn {

// The stage after this one: the levels in order, then the timed quiz, then the selection.
std::string next_stage(const std::string& stage);

}  // namespace learn
