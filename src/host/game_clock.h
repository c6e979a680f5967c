// host/game_clock.h — the one owner of game time: whether it runs, and why it stands still.
//
// Game time (what repeating timers, countdowns and the answer clock see) runs at the frame's
// pace unless something stops it. Whatever stops it (the pause menu, an entry's result window,
// a question about an unbalanced entry, a cheat sheet) asks with a reason of its own and lets go
// of that reason alone; time runs again only when no reason is left. Asking twice for the same
// reason is asking once. A scene load lets go of every reason (host.h), since what asked is gone.
#pragma once

#include <set>
#include <string>

namespace host {

class GameClock {
public:
    void stop(const std::string& reason) { reasons_.insert(reason); }
    void release(const std::string& reason) { reasons_.erase(reason); }
    void release_all() { reasons_.clear(); }
    bool stopped() const { return !reasons_.empty(); }
    bool stopped_for(const std::string& reason) const { return reasons_.count(reason) > 0; }
    // What the frame's time is multiplied by: 0 while stopped, else 1.
    float scale() const { return stopped() ? 0.0f : 1.0f; }

private:
    std::set<std::string> reasons_;
};

}  // namespace host
