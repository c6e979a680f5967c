// host/player_notice.h — the one on-screen notice for a failure the player feels.
//
// Some failures change what the player gets (progress that is not saved, a question table that
// cannot be read). They are not only logged: the host shows them on screen, in plain Chinese,
// as a banner across the top of the canvas, above every scene, for kShowSeconds of unscaled
// time. Each text is shown once per run: posting a text that was already posted does nothing,
// so a failure that repeats every frame or on every answer never floods the screen. Texts posted
// while one is showing wait their turn. The banner takes no input; the game plays on under it.
//
// Game code posts through host::notify_player (api.h); the host posts its own (the save).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "host/canvas.h"

namespace host {

class PlayerNotices {
public:
    static constexpr double kShowSeconds = 6.0;

    // True when the text is new this run (and will be shown).
    bool post(const std::string& text);
    void advance(double unscaled_dt);
    // The text on screen now, or nullptr.
    const std::string* showing() const { return queue_.empty() ? nullptr : &queue_.front(); }
    const std::vector<std::string>& posted() const { return posted_; }
    void draw(Canvas& canvas) const;

private:
    std::vector<std::string> posted_;
    std::deque<std::string> queue_;
    double shown_for_ = 0;
};

}  // namespace host
