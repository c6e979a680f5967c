// host/sdl/dirty_region.h — the part of a frame that must be drawn again.
//
// Rectangles in pixels of the canvas as it lies in its target (the canvas's top-left corner is
// 0, 0), half-open: x0 <= x < x1. A region gathers the old and new places of what changed in a
// frame, kept within the canvas, as a few rectangles: one that overlaps or touches another, or
// whose joining wastes little, is joined with it, and past kMostRects the pair that wastes the
// least is joined. A region covering most of the canvas is better drawn whole (mostly()).
#pragma once

#include <cstdint>
#include <vector>

namespace host::sdl {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    std::int64_t area() const { return empty() ? 0 : std::int64_t(x1 - x0) * (y1 - y0); }
    bool overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelRect joined(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

class DirtyRegion {
public:
    static constexpr std::size_t kMostRects = 6;

    // Starts an empty region over a canvas of width x height pixels.
    void reset(int width, int height);
    void add(PixelRect rect);
    const std::vector<PixelRect>& rects() const { return rects_; }
    bool empty() const { return rects_.empty(); }
    std::int64_t area() const;
    // True when the region covers more than `share` of the canvas.
    bool mostly(double share) const;

private:
    void join_neighbours();
    int width_ = 0, height_ = 0;
    std::vector<PixelRect> rects_;
};

}  // namespace host::sdl
