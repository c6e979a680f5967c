/*
 * Collects the changed rectangles of a frame into a short list for redrawing. Each one added is
 * clipped to the canvas and then merged with its neighbours, and if the list is still too long the
 * cheapest pair is joined. reset() must come first, because it sets the canvas size used for
 * clipping.
 */
#include "host/sdl/dirty_region.h"

#include <algorithm>
#include <limits>

namespace host::sdl {

PixelRect PixelRect::joined(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void DirtyRegion::reset(int width, int height) {
    width_ = width, height_ = height;
    rects_.clear();
}

namespace {
// Two rectangles are drawn as one when that costs at most this many pixels more than both.
constexpr std::int64_t kSlack = 64 * 64;

// Pixels the joined rectangle covers beyond the two areas. Two 10x10 squares 10 pixels apart in a
// row join to 30x10, wasting 300 - 200 = 100; overlapping ones can give a negative result.
std::int64_t waste(const PixelRect& a, const PixelRect& b) {
    return a.joined(b).area() - a.area() - b.area();
}

bool touch_or_overlap(const PixelRect& a, const PixelRect& b) {
    // With half-open bounds, <= also accepts rectangles that only share an edge or a corner.
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}
}  // namespace

void DirtyRegion::add(PixelRect r) {
    r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width_), std::min(r.y1, height_)};
    if (r.empty()) return;
    rects_.push_back(r);
    join_neighbours();
    while (rects_.size() > kMostRects) {
        std::size_t best_i = 0, best_j = 1;
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        for (std::size_t i = 0; i < rects_.size(); ++i)
            for (std::size_t j = i + 1; j < rects_.size(); ++j)
                if (const std::int64_t w = waste(rects_[i], rects_[j]); w < best) best = w, best_i = i, best_j = j;
        rects_[best_i] = rects_[best_i].joined(rects_[best_j]);
        // best_j is always greater than best_i, so erasing it does not move the joined rectangle.
        rects_.erase(rects_.begin() + std::ptrdiff_t(best_j));
        join_neighbours();
    }
}

// A join can make the joined rectangle meet others: repeat until no pair qualifies.
void DirtyRegion::join_neighbours() {
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects_.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < rects_.size() && !joined; ++j)
                if (touch_or_overlap(rects_[i], rects_[j]) || waste(rects_[i], rects_[j]) <= kSlack) {
                    rects_[i] = rects_[i].joined(rects_[j]);
                    rects_.erase(rects_.begin() + std::ptrdiff_t(j));
                    // Ends both inner loops, since the erase has shifted the indexes, and starts
                    // another full pass.
                    joined = true;
                }
    }
}

std::int64_t DirtyRegion::area() const {
    // The sum counts no pixel twice, because overlapping rectangles have already been joined.
    std::int64_t sum = 0;
    for (const PixelRect& r : rects_) sum += r.area();
    return sum;
}

bool DirtyRegion::mostly(double share) const {
    return double(area()) > share * double(std::int64_t(width_) * height_);
}

}  // namespace host::sdl
