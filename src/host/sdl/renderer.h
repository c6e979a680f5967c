// host/sdl/renderer.h — the host's Canvas drawn with an SDL renderer.
//
// SdlCanvas draws in logical canvas coordinates (1280 x 720); the renderer's logical size does
// the letterboxing, and text is rendered at the real pixel scale so it stays sharp. Call order
// per frame: begin_frame(), the host's draw(*this), end_frame(), then present (or read the
// pixels for a screenshot before presenting). A rounded fill is three rectangles and four
// quarters of a small anti-aliased disc texture (made once per corner size in pixels), all on
// the renderer's fast rectangle and copy paths.
// Where the window is taller than wide and the player lets it turn (set_turn_portrait), the
// canvas is drawn into a target texture instead and copied into the window a quarter turn
// clockwise (screen_layout.h); between frames the window's renderer then has no logical size,
// so its pointer events come in window pixels, which window_to_canvas() maps through the turn.
// An upright window never touches the target: its frames are drawn exactly as before.
// A frame may also be drawn only inside a few rectangles (begin_area(), frame_painter.h) when
// the target still holds the frame before: only the software renderer keeps a target's pixels
// from one present to the next, so only there does keeps_last_frame() say so. Turned, only the
// same rectangles are transposed into the window.
// Nothing here throws: a texture the renderer refuses is simply not drawn (a target it refuses
// leaves the canvas upright).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/canvas.h"
#include "host/sdl/dirty_region.h"
#include "host/sdl/font.h"
#include "host/sdl/screen_layout.h"
#include "host/sdl/text_cache.h"
#include "host/sdl/texture_cache.h"

namespace host::sdl {

constexpr Colour kBackground{0xF5, 0xF1, 0xE8, 0xFF};   // the canvas under every scene
constexpr Colour kLetterbox{0x26, 0x2B, 0x33, 0xFF};    // the bars around it

class SdlCanvas : public Canvas {
public:
    // The renderer must outlive the canvas; its logical size is set here.
    SdlCanvas(SDL_Renderer* renderer, CjkFont& font);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Turns the canvas or not for the frame about to be drawn (begin_frame() does it when this
    // was not called); true when the target still holds the last frame as it was drawn: same
    // size, scale and turn, on a renderer that keeps its pixels, so that drawing where the
    // frame changed is enough.
    bool prepare_frame();
    // Starts a frame drawn whole, bars included.
    void begin_frame();
    // Starts a frame drawn only inside the region's rectangles; the rest of the target stays.
    // Each rectangle is drawn between begin_area() and end_area(), every call of the frame that
    // touches the pixels begin_area() returns (a little larger than asked) drawn in order.
    void begin_partial_frame();
    PixelRect begin_area(PixelRect dirty);
    void end_area();
    // region: the rectangles drawn, for a partial frame.
    void end_frame(const DirtyRegion* region = nullptr);

    // The pixels a call would draw, in the canvas's pixels (dirty_region.h), at the scale of
    // the frame prepared.
    PixelRect fill_extent(Rect area) const;
    PixelRect texture_extent(Rect area) const;
    // A label of a scene to come, rendered now and kept for it (TextCache::prepare).
    void prepare_text(const std::string& utf8, Rect box, float size, Colour colour);
    // A picture of the frame, drawn or left in place: its upload is still needed.
    void texture_shown(const Texture& texture) { textures_.shown(texture); }
    PixelRect text_extent(const std::string& utf8, Rect box, float size, Colour colour, TextAlign align);
    // The canvas's size in pixels at that scale.
    int pixel_width() const;
    int pixel_height() const;

    void fill(Rect area, Colour colour, float corner_radius) override;
    void texture(const Texture& texture, Rect source, Rect area, Colour tint) override;
    void text(const std::string& utf8, Rect box, float size, Colour colour, TextAlign align) override;

    // Writes what the renderer's target holds now as PNG: the whole window, bars included, or
    // the canvas the right way up when it is turned.
    bool write_png(const std::string& path, std::string* error) const;

    // Whether a window taller than wide turns the canvas; counts from the next begin_frame().
    void set_turn_portrait(bool on) { turn_portrait_ = on; }
    bool turn_portrait() const { return turn_portrait_; }
    // True while the frames are drawn turned (from begin_frame() to the next one).
    bool turned() const { return turned_; }
    // True once the renderer refused the target a turned canvas needs: it stays upright.
    bool turn_refused() const { return turn_refused_; }
    // The layout the window has now (its size may have changed since the last frame).
    ScreenLayout layout() const;
    // A pointer position as the window's events give it, and a touch normalised as they give
    // it, in canvas coordinates: the renderer has mapped them already unless the canvas is turned.
    Vec2 window_to_canvas(float x, float y) const;
    Vec2 touch_to_canvas(float nx, float ny) const;

    const TextCache& text_cache() const { return text_; }
    const TextureCache& texture_cache() const { return textures_; }

private:
    float scale() const;
    SDL_Texture* corner(int pixel_radius);
    SDL_FRect pixels_to_canvas(int x0, int y0, int x1, int y1) const;
    // Paints the canvas background unless the frame's first drawing covers it anyway; true
    // when that drawing, an opaque fill of the whole canvas in `cover`, is done with it.
    bool settle_background(bool covered, Colour cover);
    // Turns the frame about to be drawn or not, and points the renderer at the target for it.
    void choose_orientation();
    bool make_target(int width, int height);
    void release_target();
    // Copies the turned frame into the window: all of it, or the region's rectangles.
    void show_turned(const DirtyRegion* region);
    void turn_into_view(PixelRect part);
    PixelRect target_rect(PixelRect canvas_part) const;
    // Where each line of a text block goes, in pixels: calls at(line, x, y).
    template <class At>
    void place_lines(const TextCache::Block& block, Rect box, TextAlign align, At at) const;

    SDL_Renderer* renderer_;
    TextCache text_;
    TextureCache textures_;
    std::map<int, SDL_Texture*> corners_;  // by radius in pixels
    bool software_ = false;                // scaled pictures are drawn from scaled copies
    bool background_pending_ = false;
    bool letterboxed_ = false;  // the target is larger than the scaled canvas: bars around it
    bool turn_portrait_ = false;
    bool turned_ = false;
    bool turn_refused_ = false;
    SDL_Texture* turned_target_ = nullptr;  // the canvas drawn unturned, made at its pixel size
    SDL_Texture* turned_view_ = nullptr;    // in software: the frame turned by hand, as the window shows it
    std::vector<std::uint32_t> turned_pixels_;
    std::vector<PixelRect> turned_parts_;  // of the target, copied into the window this frame
    int target_width_ = 0, target_height_ = 0;

    // What the target held after the last end_frame(), to tell whether it still does.
    struct Drawn {
        bool valid = false;
        int width = 0, height = 0;
        float scale = 0;
        bool turned = false;
        SDL_Texture* target = nullptr;
        bool operator==(const Drawn&) const = default;
    };
    Drawn drawn_;
    bool prepared_ = false;
    bool partial_ = false;
};

}  // namespace host::sdl
