#include "host/player_notice.h"

#include <algorithm>

namespace host {

bool PlayerNotices::post(const std::string& text) {
    if (std::find(posted_.begin(), posted_.end(), text) != posted_.end()) return false;
    posted_.push_back(text);
    queue_.push_back(text);
    return true;
}

void PlayerNotices::advance(double unscaled_dt) {
    if (queue_.empty()) return;
    shown_for_ += unscaled_dt;
    if (shown_for_ < kShowSeconds) return;
    queue_.pop_front();
    shown_for_ = 0;
}

void PlayerNotices::draw(Canvas& canvas) const {
    const std::string* text = showing();
    if (!text) return;
    // White on near-black: far above the contrast a notice needs, over any scene.
    const Rect banner{190, 14, 900, 72};
    canvas.fill(banner, Colour{28, 28, 32, 240}, 14);
    canvas.text(*text, {banner.x + 20, banner.y, banner.w - 40, banner.h}, 28, Colour{255, 255, 255, 255},
                TextAlign::Centre);
}

}  // namespace host
