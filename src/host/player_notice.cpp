#include "host/player_notice.h"

#include <algorithm>

#include "host/text_fit.h"

namespace host {

bool PlayerNotices::post(const std::string& text) {
    // Looks in posted_, not the queue, so a text whose turn is over is still refused.
    if (std::find(posted_.begin(), posted_.end(), text) != posted_.end()) return false;
    posted_.push_back(text);
    queue_.push_back(text);
    return true;
}

bool PlayerNotices::post_for_scene(const std::string& text) {
    if (std::find(scene_texts_.begin(), scene_texts_.end(), text) != scene_texts_.end()) return false;
    scene_texts_.push_back(text);
    return true;
}

void PlayerNotices::advance(double unscaled_dt) {
    if (queue_.empty()) return;
    shown_for_ += unscaled_dt;
    if (shown_for_ < kShowSeconds) return;
    queue_.pop_front();
    // Leftover time is dropped, so after a long frame the next text still gets its full turn.
    shown_for_ = 0;
}

void PlayerNotices::draw(Canvas& canvas) const {
    if (!scene_texts_.empty()) {
        std::string all;
        for (const auto& t : scene_texts_) all += (all.empty() ? "" : "\n") + t;
        const float lines = float(std::count(all.begin(), all.end(), '\n') + 1);
        const float height = 40.0f + 44.0f * lines;
        const Rect panel{190, 360 - height / 2, 900, height};
        canvas.fill(panel, Colour{28, 28, 32, 240}, 18);
        canvas.text(all, {panel.x + 30, panel.y + 10, panel.w - 60, panel.h - 20}, 28, Colour{255, 255, 255, 255},
                    TextAlign::Centre);
    }
    const std::string* text = showing();
    if (!text) return;
    // White on near-black: far above the contrast a notice needs, over any scene.
    const Rect banner = banner_area(*text);
    canvas.fill(banner, Colour{28, 28, 32, 240}, 14);
    canvas.text(*text, {banner.x + 20, banner.y, banner.w - 40, banner.h}, kTextSize, Colour{255, 255, 255, 255},
                TextAlign::Centre);
}

Rect PlayerNotices::banner_area(const std::string& text) {
    // One line's banner, grown a line at a time until the text stands inside it, so a notice
    // that breaks into three lines never spills over the scene below.
    constexpr float kWidth = 900, kPadding = 20, kOneLine = 72, kMostLines = 8;
    float height = kOneLine;
    for (int lines = 1; lines < kMostLines && !text_fits(text, {0, 0, kWidth - 2 * kPadding, height}, kTextSize); ++lines)
        height += kTextSize * 1.4f;
    return {190, 14, kWidth, height};
}

}  // namespace host
