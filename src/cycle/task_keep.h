// cycle/task_keep.h — a cycle task kept partway in the save, to go on with it after a kill.
//
// A task on a case keeps how far it got (its step: the row, the line or the entry on show),
// how many steps were right at the first try, the seconds played, and the cells typed into
// the step on show, each under a name of the task's own ("c3", "side"). A step that moves on
// starts with no cells. Everything is the player's progress (重設進度 clears it), in two
// tables of the save:
//   cycle_kept        task, case_id, step, first_try, seconds         one row a task and case
//   cycle_kept_cells  task, case_id, cell, value                      the step's typed cells
// Each keep_* is a write of its own, so it goes to the file with the input or the frame that
// made it, in the host's transaction for it.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace cycle {

struct Kept {
    int step = 0;
    int first_try = 0;
    int seconds = 0;
    std::map<std::string, std::string> cells;
    std::string cell(const std::string& name) const {
        const auto it = cells.find(name);
        return it == cells.end() ? "" : it->second;
    }
};

// What the save keeps of the task on the case; nothing when it was never begun or was done.
std::optional<Kept> kept(const std::string& task, const std::string& case_id);
// A new step: its cells start empty.
void keep_step(const std::string& task, const std::string& case_id, int step, int first_try, int seconds);
// A cell of the step on show; "" takes it away.
void keep_cell(const std::string& task, const std::string& case_id, const std::string& cell, const std::string& value);
void keep_clock(const std::string& task, const std::string& case_id, int seconds);
// The task was done (or handed in): nothing of it is kept.
void forget_kept(const std::string& task, const std::string& case_id);

}  // namespace cycle
