// host/player_notice.h — the one on-screen notice for a failure the player feels.
//
// Some failures change what the player gets (progress that is not saved, a question table that
// cannot be read). They are not only logged: the host shows them on screen, in plain Chinese,
// as a banner across the top of the canvas, above every scene, for kShowSeconds of unscaled
// time. Each text is shown once per run: posting a text that was already posted does nothing,
// so a failure that repeats every frame or on every answer never floods the screen. Texts posted
// while one is showing wait their turn. The banner takes no input; the game plays on under it.
//
// A failure that leaves the current scene unplayable (its questions cannot be read) is posted
// for the scene instead: it stays in the middle of the screen until the next scene load, and
// comes again if the player comes back to the same failure. It is not logged again: the failure
// line that made the scene unplayable is.
//
// Game code posts through host::notify_player and host::notify_player_for_scene (api.h); the
// host posts its own (the save).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "host/canvas.h"

namespace host {

class PlayerNotices {
public:
    static constexpr double kShowSeconds = 6.0;
    static constexpr float kTextSize = 28;

    // Where the banner stands for this text: across the top, as tall as its lines need.
    static Rect banner_area(const std::string& text);

    // True when the text is new this run (and will be shown).
    bool post(const std::string& text);
    // True when the text is new in this scene.
    bool post_for_scene(const std::string& text);
    void scene_ended() { scene_texts_.clear(); }
    const std::vector<std::string>& scene_notices() const { return scene_texts_; }
    void advance(double unscaled_dt);
    // The text on screen now, or nullptr.
    const std::string* showing() const { return queue_.empty() ? nullptr : &queue_.front(); }
    const std::vector<std::string>& posted() const { return posted_; }
    void draw(Canvas& canvas) const;

private:
    std::vector<std::string> posted_;
    std::deque<std::string> queue_;
    std::vector<std::string> scene_texts_;
    double shown_for_ = 0;
};

}  // namespace host
