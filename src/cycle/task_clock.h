// cycle/task_clock.h — a task's own clock: counts the seconds played and, with a limit, says
// when the time is up. Ticked once a second of scaled time by its task.
#pragma once

#include <string>

#include "cycle/cycle_play.h"

namespace cycle {

class TaskClock {
public:
    void start(int limit_minutes) { limit_ = limit_minutes * 60, seconds_ = 0; }
    // Counts a second; true when this second used up the limit.
    bool tick() { return ++seconds_ == limit_ && limit_ > 0; }
    int seconds() const { return seconds_; }
    void resume(int seconds) { seconds_ = seconds; }
    bool limited() const { return limit_ > 0; }
    bool used_up() const { return limit_ > 0 && seconds_ >= limit_; }
    std::string text() const {
        return limit_ > 0 ? "剩餘 " + clock_text(std::max(limit_ - seconds_, 0)) : "用時 " + clock_text(seconds_);
    }

private:
    int limit_ = 0, seconds_ = 0;
};

}  // namespace cycle
