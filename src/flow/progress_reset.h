// flow/progress_reset.h — 重設進度: clearing the player's progress, in the save and in memory.
//
// The save clears every table and key the families marked as progress in one transaction
// (Save::reset_progress); then each family forgets what it keeps in memory through the rule it
// registered at start-up. What the page says, and whether the run forgets anything, is what
// the save's transaction did.
#pragma once

#include <functional>
#include <string>

#include "host/save.h"

namespace flow {
// Adds a rule that 重設進度 runs once the save has cleared the progress; registered at start-up.
bool on_progress_reset(std::function<void()> clear);
// 重設進度 itself, and the words the page shows for its result.
host::Save::ResetResult reset_progress();
std::string reset_progress_words(host::Save::ResetResult result);
}  // namespace flow
