/*
 * Paints a frame in two passes: a replay into a recorder finds the pixel rectangle of each call,
 * then the calls are replayed into the real canvas, either all of them or only those touching a
 * changed area. The rectangles of the painted frame are kept for comparison with the next one.
 */
#include "host/sdl/frame_painter.h"

namespace host::sdl {

namespace {

// A Canvas that draws nothing and writes down the pixels each call would draw.
class ExtentRecorder : public Canvas {
public:
    ExtentRecorder(SdlCanvas& canvas, std::vector<PixelRect>& out) : canvas_(canvas), out_(out) {}
    void fill(Rect area, Colour, float) override { out_.push_back(canvas_.fill_extent(area)); }
    void texture(const Texture& texture, Rect, Rect area, Colour) override {
        canvas_.texture_shown(texture);
        out_.push_back(canvas_.texture_extent(area));
    }
    void text(const std::string& utf8, Rect box, float size, Colour colour, TextAlign align) override {
        out_.push_back(canvas_.text_extent(utf8, box, size, colour, align));
    }

private:
    SdlCanvas& canvas_;
    std::vector<PixelRect>& out_;
};

}  // namespace

// One rectangle is pushed per canvas call, even an empty one, so that extents_[i] belongs to call
// i of the frame.
void FramePainter::measure(const DrawList& frame) {
    extents_.clear();
    ExtentRecorder recorder(canvas_, extents_);
    frame.replay(recorder);
}

bool FramePainter::find_region(const DrawList& frame, const DrawList& before) {
    region_.reset(canvas_.pixel_width(), canvas_.pixel_height());
    // Without one stored rectangle per call of `before`, its indices could not be used below.
    if (shown_extents_.size() != before.size()) return false;
    frame.changes(before, now_calls_, before_calls_);
    for (std::size_t i : now_calls_) region_.add(extents_[i]);
    // The old places count too, or a moved item would leave its former picture behind.
    for (std::size_t i : before_calls_) region_.add(shown_extents_[i]);
    return !region_.mostly(kMostlyChanged);
}

void FramePainter::paint(const DrawList& frame, const DrawList* before) {
    // Comes before measure(), because it settles the orientation and scale that the extents are
    // computed with.
    const bool kept = canvas_.prepare_frame();
    measure(frame);
    last_partial_ = partial_ && kept && before && find_region(frame, *before);
    if (last_partial_) paint_region(frame);
    else paint_whole(frame);
    std::swap(extents_, shown_extents_);
}

// Empties the region again, since find_region() may have filled it before giving up.
void FramePainter::paint_whole(const DrawList& frame) {
    region_.reset(canvas_.pixel_width(), canvas_.pixel_height());
    canvas_.begin_frame();
    frame.replay(canvas_);
    canvas_.end_frame();
}

void FramePainter::paint_region(const DrawList& frame) {
    canvas_.begin_partial_frame();
    for (const PixelRect& dirty : region_.rects()) {
        // The clip is wider than the dirty rectangle: at scale 1, pixels 100 to 200 become 96 to
        // 204. Calls are tested against it because the whole clip is cleared.
        const PixelRect clip = canvas_.begin_area(dirty);
        for (std::size_t i = 0; i < frame.size(); ++i)
            if (extents_[i].overlaps(clip)) frame.replay(canvas_, i);
        canvas_.end_area();
    }
    canvas_.end_frame(&region_);
}

}  // namespace host::sdl
