// host/draw_list.h — a frame's drawing, written down so that it can be compared and replayed.
//
// A DrawList is a Canvas that keeps every call instead of drawing it. A screen records each
// frame into one, compares it with the list of the picture it shows now, and draws and
// presents only when they differ: a quiz screen whose countdown ticks once a second is drawn
// once a second, while a dragged item, a moving coin or a video still changes every frame.
//
//   host::DrawList now;
//   now.record(host);                 // host.draw(now)
//   if (now != shown) { now.replay(canvas); present(); std::swap(now, shown); }
//
// A texture call is the same when it names the same texture in the same version with the same
// pixel buffer (versions are unique across textures, host/texture.h), so a changed or a new
// picture always counts as a change. Recording reuses the list's storage, so an unchanging
// screen allocates nothing.
//
// changes() says which calls make two frames differ, so that a screen that still holds the
// last picture can repaint only where those calls draw (host/sdl/frame_painter.h): a pixel no
// changed call touches is drawn by the same calls in the same order in both frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/canvas.h"

namespace host {

class Host;

class DrawList : public Canvas {
public:
    // Clears the list and records the host's whole frame into it.
    void record(const Host& host);
    void clear() { size_ = 0; }
    // Draws every recorded call into the canvas, in order; or only call `index`.
    void replay(Canvas& canvas) const;
    void replay(Canvas& canvas, std::size_t index) const;
    std::size_t size() const { return size_; }

    // The calls of this frame and of `before` that no equal call at the same place in the other
    // matches, as indexes into each. The two frames share their first and last calls as far as
    // they agree; in between, frames of the same length are compared call by call, and of
    // different lengths every call in between counts.
    void changes(const DrawList& before, std::vector<std::size_t>& now_calls,
                 std::vector<std::size_t>& before_calls) const;

    bool operator==(const DrawList& other) const;

    void fill(Rect area, Colour colour, float corner_radius) override;
    void texture(const Texture& texture, Rect source, Rect area, Colour tint) override;
    void text(const std::string& utf8, Rect box, float size, Colour colour, TextAlign align) override;

private:
    enum class Kind : std::uint8_t { Fill, Texture, Text };
    struct Call {
        Kind kind = Kind::Fill;
        TextAlign align = TextAlign::Left;
        Colour colour;
        Rect area;
        Rect source;
        float number = 0;  // corner radius or text size
        const Texture* texture = nullptr;
        std::uint64_t version = 0;
        const std::uint8_t* pixels = nullptr;
        std::string text;
        bool operator==(const Call& other) const;
    };
    Call& next();

    std::vector<Call> calls_;  // the first size_ are this frame's; the rest is kept storage
    std::size_t size_ = 0;
};

}  // namespace host
