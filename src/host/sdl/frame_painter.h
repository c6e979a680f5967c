// host/sdl/frame_painter.h — draws a frame whole, or only where it differs from the one shown.
//
// The software renderer keeps the target's pixels from one frame to the next, so a frame that
// differs from the last in a few calls (a dragged item, a flying coin, a video, a ticking
// countdown) is drawn only inside the old and new places of those calls (DrawList::changes()),
// each rectangle cleared and drawn again by every call that touches it, in order: the same
// pixels as drawing the whole frame. Where the changed part covers more than kMostlyChanged of
// the canvas, where the target no longer holds the last frame (a first frame, a new size, the
// canvas turning) and on any other renderer, the frame is drawn whole.
//
//   painter.paint(frame, &shown);   // or nullptr: the target holds nothing to keep
#pragma once

#include <cstddef>
#include <vector>

#include "host/draw_list.h"
#include "host/sdl/dirty_region.h"
#include "host/sdl/renderer.h"

namespace host::sdl {

class FramePainter {
public:
    static constexpr double kMostlyChanged = 0.5;

    explicit FramePainter(SdlCanvas& canvas) : canvas_(canvas) {}

    // Draws `frame` into the canvas's target; `before` is the frame painted last, or nullptr.
    void paint(const DrawList& frame, const DrawList* before);
    // Off: every frame is drawn whole (the comparison the partial frames are tested against).
    void set_partial(bool on) { partial_ = on; }
    // The rectangles the last paint() drew; empty when it drew the whole frame.
    const DirtyRegion& last_region() const { return region_; }
    bool last_was_partial() const { return last_partial_; }

private:
    void measure(const DrawList& frame);
    bool find_region(const DrawList& frame, const DrawList& before);
    void paint_whole(const DrawList& frame);
    void paint_region(const DrawList& frame);

    SdlCanvas& canvas_;
    std::vector<PixelRect> extents_;         // of the frame being painted, call by call
    std::vector<PixelRect> shown_extents_;   // of the frame painted last
    std::vector<std::size_t> now_calls_, before_calls_;
    DirtyRegion region_;
    bool partial_ = true;
    bool last_partial_ = false;
};

}  // namespace host::sdl
