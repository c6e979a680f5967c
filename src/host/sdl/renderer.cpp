#include "host/sdl/renderer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/png_codec.h"

namespace host::sdl {

namespace {

// Only a regular file is written: a FIFO with no reader, a terminal or /dev/full would block the
// game or swallow the picture. Opened without blocking, checked, and every byte accounted for.
bool write_regular_file(const std::string& path, const std::vector<unsigned char>& bytes, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return *error = "cannot write " + path + ": " + std::strerror(errno), false;
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return *error = "cannot write " + path + ": not a regular file", false;
    }
    bool ok = ::ftruncate(fd, 0) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += std::size_t(n);
    }
    const int saved = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok) *error = "cannot write " + path + ": " + std::strerror(saved ? saved : errno);
    return ok;
}

SDL_FRect frect(float x, float y, float w, float h) { return SDL_FRect{x, y, w, h}; }

void set_draw_colour(SDL_Renderer* r, Colour c) {
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
}

void tint(SDL_Texture* t, Colour c) {
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
}

// A white disc of radius R pixels on a 2R x 2R texture, its edge covered by 4 x 4 samples a pixel.
std::vector<std::uint32_t> disc_pixels(int radius) {
    const int side = 2 * radius;
    std::vector<std::uint32_t> pixels(std::size_t(side) * side);
    const float r2 = float(radius) * radius;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float dx = x + (sx + 0.5f) / 4 - radius, dy = y + (sy + 0.5f) / 4 - radius;
                    inside += dx * dx + dy * dy <= r2;
                }
            const std::uint32_t alpha = std::uint32_t(inside * 255 / 16);
            pixels[std::size_t(y) * side + x] = (alpha << 24) | 0xFFFFFFu;
        }
    return pixels;
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, CjkFont& font)
    : renderer_(renderer), text_(renderer, font), textures_(renderer) {
    SDL_RenderSetLogicalSize(renderer_, int(kCanvasWidth), int(kCanvasHeight));
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlCanvas::~SdlCanvas() {
    for (auto& [radius, texture] : corners_) SDL_DestroyTexture(texture);
    release_target();
}

// An upright window keeps nothing of the turned frames (some 24 MB at 1920 x 1080).
void SdlCanvas::release_target() {
    if (turned_target_) SDL_DestroyTexture(turned_target_);
    if (turned_view_) SDL_DestroyTexture(turned_view_);
    turned_target_ = turned_view_ = nullptr;
    target_width_ = target_height_ = 0;
    std::vector<std::uint32_t>().swap(turned_pixels_);
}

float SdlCanvas::scale() const {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    return sx > 0 ? sx : 1;
}

ScreenLayout SdlCanvas::layout() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return ScreenLayout::fit(w, h, turn_portrait_);
}

Vec2 SdlCanvas::window_to_canvas(float x, float y) const {
    if (!turned_) return {x, y};
    return layout().to_canvas(x, y);
}

// SDL keeps a touch within the canvas it maps to; the turned canvas keeps it the same way.
Vec2 SdlCanvas::touch_to_canvas(float nx, float ny) const {
    if (!turned_) return {nx * kCanvasWidth, ny * kCanvasHeight};
    const ScreenLayout l = layout();
    const Vec2 at = l.to_canvas(nx * l.window_width, ny * l.window_height);
    return {std::clamp(at.x, 0.0f, kCanvasWidth), std::clamp(at.y, 0.0f, kCanvasHeight)};
}

bool SdlCanvas::make_target(int width, int height) {
    if (turned_target_ && target_width_ == width && target_height_ == height) return true;
    release_target();
    target_width_ = width, target_height_ = height;
    if (!SDL_RenderTargetSupported(renderer_)) return !(turn_refused_ = true);
    // Opaque pixels without alpha: every pixel of the frame is covered, and the copies into
    // the window need no blending.
    turned_target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (software_ && turned_target_)
        turned_view_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, height, width);
    for (SDL_Texture* t : {turned_target_, turned_view_})
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    if (software_ && !turned_view_) {
        if (turned_target_) SDL_DestroyTexture(turned_target_);
        turned_target_ = nullptr;
    }
    // Refused once, the canvas stays upright for the rest of the run rather than ask every frame.
    turn_refused_ = turned_target_ == nullptr;
    return !turn_refused_;
}

void SdlCanvas::choose_orientation() {
    const ScreenLayout l = layout();
    const bool turn = l.turned && !turn_refused_ && make_target(l.canvas_width, l.canvas_height) &&
                      SDL_SetRenderTarget(renderer_, turned_target_) == 0;
    if (turn) {
        SDL_RenderSetLogicalSize(renderer_, int(kCanvasWidth), int(kCanvasHeight));
    } else if (turned_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetLogicalSize(renderer_, int(kCanvasWidth), int(kCanvasHeight));
        release_target();
    }
    turned_ = turn;
}

// The software renderer turns a picture through a general rotation, some 16 ms a frame at
// 1920 x 1080; a quarter turn is a plain transposition, done here in tiles that stay in cache.
// `part` is a rectangle of the target; it lands in the view turned with it.
void SdlCanvas::turn_into_view(PixelRect part) {
    const int w = part.x1 - part.x0, h = part.y1 - part.y0;
    if (w <= 0 || h <= 0) return;
    turned_pixels_.resize(std::size_t(w) * h);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);  // the whole target, not the canvas's viewport in it
    const SDL_Rect from_rect{part.x0, part.y0, w, h};
    if (SDL_RenderReadPixels(renderer_, &from_rect, SDL_PIXELFORMAT_RGB888, turned_pixels_.data(), w * 4) != 0) return;
    const SDL_Rect view_rect{target_height_ - part.y1, part.x0, h, w};
    void* view = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(turned_view_, &view_rect, &view, &pitch) != 0) return;
    // Clockwise: the picture's row y becomes the view's column h - 1 - y.
    const std::uint32_t* from = turned_pixels_.data();
    auto* out = static_cast<std::uint8_t*>(view);
    constexpr int kTile = 32;
    for (int y0 = 0; y0 < h; y0 += kTile) {
        const int y1 = std::min(y0 + kTile, h);
        for (int x0 = 0; x0 < w; x0 += kTile) {
            const int x1 = std::min(x0 + kTile, w);
            for (int x = x0; x < x1; ++x) {
                std::uint32_t* to = reinterpret_cast<std::uint32_t*>(out + std::size_t(x) * pitch) + (h - 1);
                const std::uint32_t* column = from + x;
                for (int y = y0; y < y1; ++y) to[-y] = column[std::size_t(y) * w];
            }
        }
    }
    SDL_UnlockTexture(turned_view_);
}

// A rectangle of the canvas as it lies in the turned target: the canvas may sit a pixel or so
// off the target's corner, so the rectangle grows by a little (within the target).
PixelRect SdlCanvas::target_rect(PixelRect c) const {
    const int ox = (target_width_ - pixel_width()) / 2, oy = (target_height_ - pixel_height()) / 2;
    constexpr int kMargin = 2;
    return {std::max(0, c.x0 + ox - kMargin), std::max(0, c.y0 + oy - kMargin),
            std::min(target_width_, c.x1 + ox + kMargin), std::min(target_height_, c.y1 + oy + kMargin)};
}

void SdlCanvas::show_turned(const DirtyRegion* region) {
    // The rectangles in the target's pixels, found while the canvas's scale is set on it.
    std::vector<PixelRect>& parts = turned_parts_;
    parts.clear();
    if (region)
        for (const PixelRect& r : region->rects()) parts.push_back(target_rect(r));
    else
        parts.push_back({0, 0, target_width_, target_height_});
    if (turned_view_)
        for (const PixelRect& part : parts) turn_into_view(part);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Bars only where the turned canvas leaves some, and only when the window is drawn whole.
    if (!region && (target_height_ < w || target_width_ < h)) {
        set_draw_colour(renderer_, kLetterbox);
        SDL_RenderClear(renderer_);
    }
    if (turned_view_) {
        const int left = (w - target_height_) / 2, top = (h - target_width_) / 2;
        for (const PixelRect& t : parts) {
            const SDL_Rect view{target_height_ - t.y1, t.x0, t.y1 - t.y0, t.x1 - t.x0};
            const SDL_Rect at{left + view.x, top + view.y, view.w, view.h};
            SDL_RenderCopy(renderer_, turned_view_, &view, &at);
        }
        return;
    }
    // Turned about its middle, the unturned rectangle centred on the window's middle lies
    // across the window.
    const SDL_FRect at = frect((w - target_width_) / 2.0f, (h - target_height_) / 2.0f, float(target_width_),
                               float(target_height_));
    SDL_RenderCopyExF(renderer_, turned_target_, nullptr, &at, 90.0, nullptr, SDL_FLIP_NONE);
}

bool SdlCanvas::prepare_frame() {
    // Between frames the renderer draws into the window (or the offscreen surface) itself.
    Drawn now;
    SDL_GetRendererOutputSize(renderer_, &now.width, &now.height);
    if (turn_portrait_ || turned_) choose_orientation();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    letterboxed_ = w != int(kCanvasWidth * scale() + 0.5f) || h != int(kCanvasHeight * scale() + 0.5f);
    now.valid = true;
    now.scale = scale();
    now.turned = turned_;
    now.target = turned_target_;
    prepared_ = true;
    const bool kept = software_ && drawn_ == now;
    drawn_ = now;
    drawn_.valid = false;  // until end_frame()
    return kept;
}

void SdlCanvas::begin_frame() {
    if (!prepared_) prepare_frame();
    prepared_ = false;
    partial_ = false;
    if (letterboxed_) {
        set_draw_colour(renderer_, kLetterbox);
        SDL_RenderClear(renderer_);
    }
    background_pending_ = true;
}

void SdlCanvas::begin_partial_frame() {
    if (!prepared_) prepare_frame();
    prepared_ = false;
    partial_ = true;
}

// The clip is given in canvas units, and SDL rounds its corner and size to pixels as it sees
// fit: it grows by two pixels' worth of canvas units on each side, so that it covers the dirty
// pixels however it is rounded. The pixels returned cover the clip however it is rounded, with
// a pixel to spare, so that every call that may touch a clipped pixel is drawn.
PixelRect SdlCanvas::begin_area(PixelRect d) {
    const double s = scale();
    const int pad = int(std::ceil(2 / s)) + 1;
    const int x0 = std::max(0, int(std::floor(d.x0 / s)) - pad), y0 = std::max(0, int(std::floor(d.y0 / s)) - pad);
    const int x1 = std::min(int(kCanvasWidth), int(std::ceil(d.x1 / s)) + pad);
    const int y1 = std::min(int(kCanvasHeight), int(std::ceil(d.y1 / s)) + pad);
    const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &clip);
    background_pending_ = true;
    return {int(std::floor(x0 * s)) - 1, int(std::floor(y0 * s)) - 1, int(std::ceil(x1 * s)) + 1,
            int(std::ceil(y1 * s)) + 1};
}

void SdlCanvas::end_area() {
    settle_background(false, kBackground);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

int SdlCanvas::pixel_width() const { return int(std::lround(kCanvasWidth * scale())); }
int SdlCanvas::pixel_height() const { return int(std::lround(kCanvasHeight * scale())); }

namespace {
PixelRect pixel_box(Rect a, float s) {
    return {int(std::lround(a.x * s)), int(std::lround(a.y * s)), int(std::lround((a.x + a.w) * s)),
            int(std::lround((a.y + a.h) * s))};
}
}  // namespace

PixelRect SdlCanvas::fill_extent(Rect area) const { return pixel_box(area, scale()); }
PixelRect SdlCanvas::texture_extent(Rect area) const { return pixel_box(area, scale()); }

// Lines are centred together on the box's middle, each placed on whole pixels.
template <class At>
void SdlCanvas::place_lines(const TextCache::Block& block, Rect box, TextAlign align, At at) const {
    const float s = scale();
    const float first_middle = (box.y + box.h / 2) * s - float(block.line_step) * (block.lines.size() - 1) / 2;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const TextCache::Line& line = block.lines[i];
        if (!line.texture) continue;
        float x = box.x * s;
        if (align == TextAlign::Centre) x = (box.x + box.w / 2) * s - line.width / 2.0f;
        if (align == TextAlign::Right) x = (box.x + box.w) * s - line.width;
        const float y = first_middle + float(block.line_step) * i - block.middle;
        at(line, int(std::lround(x)), int(std::lround(y)));
    }
}

PixelRect SdlCanvas::text_extent(const std::string& utf8, Rect box, float size, Colour colour, TextAlign align) {
    const float s = scale();
    const int pixel_size = int(std::lround(size * s));
    if (utf8.empty() || colour.a == 0 || pixel_size < 1) return {};
    const int wrap = box.w > 0 ? int(box.w * s) : 0;
    const TextCache::Block& block = text_.get(utf8, pixel_size, SDL_Color{colour.r, colour.g, colour.b, 255}, wrap);
    PixelRect extent;
    place_lines(block, box, align, [&](const TextCache::Line& line, int x, int y) {
        extent = extent.joined({x, y, x + line.width, y + line.height});
    });
    return extent;
}

// Every scene starts with an opaque fill over the whole canvas; painting the background under
// it as well would cost a whole screen of pixels per frame. Where the canvas is the whole
// target, the first whole-canvas colour is a clear, which every renderer does far faster
// than a rectangle (on emulated OpenGL most of all).
// A partial frame paints the same under its rectangle: the bars' colour, then the canvas's.
bool SdlCanvas::settle_background(bool covered, Colour cover) {
    if (!background_pending_) return false;
    background_pending_ = false;
    if (!covered) cover = kBackground;
    if (partial_) {
        // The whole canvas and more, clipped to the rectangle being drawn.
        const SDL_Rect under{-8, -8, int(kCanvasWidth) + 16, int(kCanvasHeight) + 16};
        set_draw_colour(renderer_, letterboxed_ ? kLetterbox : cover);
        SDL_RenderFillRect(renderer_, &under);
        if (!letterboxed_) return covered;
        if (!covered) fill({0, 0, kCanvasWidth, kCanvasHeight}, kBackground, 0);
        return false;
    }
    if (letterboxed_) {
        if (!covered) fill({0, 0, kCanvasWidth, kCanvasHeight}, kBackground, 0);
        return false;
    }
    set_draw_colour(renderer_, cover);
    SDL_RenderClear(renderer_);
    return covered;
}

void SdlCanvas::end_frame(const DirtyRegion* region) {
    if (!partial_) settle_background(false, kBackground);
    if (turned_) show_turned(partial_ ? region : nullptr);
    partial_ = false;
    text_.end_frame();
    textures_.end_frame();
    drawn_.valid = true;
}

SDL_Texture* SdlCanvas::corner(int radius) {
    if (auto it = corners_.find(radius); it != corners_.end()) return it->second;
    const int side = 2 * radius;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
    if (t) {
        SDL_UpdateTexture(t, nullptr, disc_pixels(radius).data(), side * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return corners_[radius] = t;
}

// Fills are laid out in whole pixels of the target, so that the bands and corners of a rounded
// rectangle meet exactly: none overlaps another (a translucent colour is blended once) and no
// rounding leaves a gap. The small nudge keeps the renderer's own truncation on the same pixel.
SDL_FRect SdlCanvas::pixels_to_canvas(int x0, int y0, int x1, int y1) const {
    const float s = scale(), nudge = 0.01f;
    return frect((x0 + nudge) / s, (y0 + nudge) / s, (x1 - x0 + nudge) / s, (y1 - y0 + nudge) / s);
}

void SdlCanvas::fill(Rect a, Colour c, float radius) {
    if (settle_background(c.a == 255 && radius <= 0 && a.x <= 0 && a.y <= 0 && a.x + a.w >= kCanvasWidth &&
                              a.y + a.h >= kCanvasHeight,
                          c))
        return;
    if (c.a == 0 || a.w <= 0 || a.h <= 0) return;
    const float s = scale();
    const int x0 = int(std::lround(a.x * s)), y0 = int(std::lround(a.y * s));
    const int x1 = int(std::lround((a.x + a.w) * s)), y1 = int(std::lround((a.y + a.h) * s));
    if (x1 <= x0 || y1 <= y0) return;
    const int r = std::min({int(std::lround(std::max(radius, 0.0f) * s)), (x1 - x0) / 2, (y1 - y0) / 2});
    SDL_Texture* disc = r >= 1 ? corner(r) : nullptr;
    set_draw_colour(renderer_, c);
    if (!disc) {
        const SDL_FRect whole = pixels_to_canvas(x0, y0, x1, y1);
        SDL_RenderFillRectF(renderer_, &whole);
        return;
    }
    SDL_FRect bands[3];
    int n = 0;
    if (x1 - x0 > 2 * r) {
        bands[n++] = pixels_to_canvas(x0 + r, y0, x1 - r, y0 + r);
        bands[n++] = pixels_to_canvas(x0 + r, y1 - r, x1 - r, y1);
    }
    if (y1 - y0 > 2 * r) bands[n++] = pixels_to_canvas(x0, y0 + r, x1, y1 - r);
    SDL_RenderFillRectsF(renderer_, bands, n);
    tint(disc, c);
    const SDL_Rect quarter[4] = {{0, 0, r, r}, {r, 0, r, r}, {0, r, r, r}, {r, r, r, r}};
    const SDL_FRect at[4] = {pixels_to_canvas(x0, y0, x0 + r, y0 + r), pixels_to_canvas(x1 - r, y0, x1, y0 + r),
                             pixels_to_canvas(x0, y1 - r, x0 + r, y1), pixels_to_canvas(x1 - r, y1 - r, x1, y1)};
    for (int i = 0; i < 4; ++i) SDL_RenderCopyF(renderer_, disc, &quarter[i], &at[i]);
}

void SdlCanvas::texture(const Texture& texture, Rect source, Rect area, Colour colour) {
    settle_background(false, kBackground);
    if (colour.a == 0 || area.w <= 0 || area.h <= 0) return;
    const SDL_Rect src{int(std::lround(source.x)), int(std::lround(source.y)), int(std::lround(source.w)),
                       int(std::lround(source.h))};
    const float s = scale();
    const int x0 = int(std::lround(area.x * s)), y0 = int(std::lround(area.y * s));
    const int x1 = int(std::lround((area.x + area.w) * s)), y1 = int(std::lround((area.y + area.h) * s));
    const bool one_to_one = x1 - x0 == src.w && y1 - y0 == src.h;
    SDL_Texture* t = software_ && !one_to_one ? textures_.get_scaled(texture, src, x1 - x0, y1 - y0)
                                              : textures_.get(texture);
    if (!t) return;
    tint(t, colour);
    const bool whole = src.x == 0 && src.y == 0 && src.w == texture.width && src.h == texture.height;
    if (software_) {
        const SDL_FRect dst = pixels_to_canvas(x0, y0, x1, y1);
        SDL_RenderCopyF(renderer_, t, one_to_one && !whole ? &src : nullptr, &dst);
        return;
    }
    const SDL_FRect dst = frect(area.x, area.y, area.w, area.h);
    SDL_RenderCopyF(renderer_, t, whole ? nullptr : &src, &dst);
}

void SdlCanvas::prepare_text(const std::string& utf8, Rect box, float size, Colour colour) {
    const float s = scale();
    const int pixel_size = int(std::lround(size * s));
    if (utf8.empty() || colour.a == 0 || pixel_size < 1) return;
    const int wrap = box.w > 0 ? int(box.w * s) : 0;
    text_.prepare(utf8, pixel_size, SDL_Color{colour.r, colour.g, colour.b, 255}, wrap);
}

void SdlCanvas::text(const std::string& utf8, Rect box, float size, Colour colour, TextAlign align) {
    settle_background(false, kBackground);
    const float s = scale();
    const int pixel_size = int(std::lround(size * s));
    if (utf8.empty() || colour.a == 0 || pixel_size < 1) return;
    const int wrap = box.w > 0 ? int(box.w * s) : 0;
    const TextCache::Block& block = text_.get(utf8, pixel_size, SDL_Color{colour.r, colour.g, colour.b, 255}, wrap);
    place_lines(block, box, align, [&](const TextCache::Line& line, int px, int py) {
        SDL_SetTextureAlphaMod(line.texture, colour.a);
        const SDL_FRect dst = pixels_to_canvas(px, py, px + line.width, py + line.height);
        SDL_RenderCopyF(renderer_, line.texture, nullptr, &dst);
    });
}

bool SdlCanvas::write_png(const std::string& path, std::string* error) const {
    // Turned, the canvas the right way up is the target it was drawn into.
    if (turned_) SDL_SetRenderTarget(renderer_, turned_target_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    // The whole target, bars included: the logical size limits reads to the canvas otherwise.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetViewport(renderer_, nullptr);
    const SDL_Rect all{0, 0, w, h};
    std::vector<std::uint8_t> png;
    std::string problem;
    if (!shot || SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) != 0)
        problem = SDL_GetError();
    else
        png = encode_rgb_png(w, h, static_cast<const std::uint8_t*>(shot->pixels), shot->pitch, &problem);
    const bool encoded = !png.empty();
    if (!encoded) *error = std::string("cannot make the picture for ") + path + ": " + problem;
    if (turned_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
    } else {
        SDL_RenderSetLogicalSize(renderer_, int(kCanvasWidth), int(kCanvasHeight));
    }
    if (shot) SDL_FreeSurface(shot);
    return encoded && write_regular_file(path, png, error);
}

}  // namespace host::sdl
