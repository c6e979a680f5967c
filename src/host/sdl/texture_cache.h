// host/sdl/texture_cache.h — host textures uploaded to the renderer.
//
// The host owns every picture as an RGBA buffer (host/texture.h); the renderer needs its own
// copy. get() uploads a texture the first time it is drawn and again only when its version
// changes (a video frame, a render texture). Entries are found by the texture's address and
// checked against its identity, size, buffer and a sample of its pixels, so a new texture that
// happens to reuse a freed one's address is uploaded afresh, never shown as the old picture. A
// texture not in the picture for kUnusedFrames frames gives its upload back at end_frame(). What
// the frame just ended shows always stays (drawn, or left on screen by a partial frame: shown());
// beyond it, at most kSpareBytes of uploads and scaled copies stay, the least recently shown
// going first, so the budget is what the scene on screen needs and a little more.
//
// get_scaled() gives the texture already scaled to the pixel size it is drawn at. The
// software renderer scales and blends a picture per pixel on every frame, which costs more
// than the rest of a frame together; a copy scaled once (bilinear) is blended 1:1 instead.
// Scaled copies are kept like uploads and made again when the texture changes.
//
// In SDL's software renderer a texture is a surface in memory that SDL_LockTexture hands out
// as it is, so the converted pixels are written straight into it; other renderers keep a
// locked texture's pixels in a buffer of their own for its whole life, so there the pixels are
// converted into scratch rows, given back once a frame has used them.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "host/texture.h"

namespace host::sdl {

class TextureCache {
public:
    static constexpr std::uint64_t kUnusedFrames = 120;
    static constexpr std::size_t kScaledCopies = 4;  // per texture, at most
    static constexpr std::size_t kSpareBytes = 2u << 20;

    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // nullptr for an empty texture or when the renderer refuses it.
    SDL_Texture* get(const Texture& texture);
    // The source rectangle of the texture scaled to w x h pixels; nullptr as for get().
    SDL_Texture* get_scaled(const Texture& texture, const SDL_Rect& source, int w, int h);
    // The texture is in the frame's picture though not drawn again (outside a partial frame's
    // rectangles): its upload counts as used.
    void shown(const Texture& texture);
    void end_frame();

    std::size_t entries() const { return entries_.size(); }
    std::uint64_t uploads() const { return uploads_; }
    std::size_t scaled_copies() const {
        std::size_t n = 0;
        for (const auto& [texture, entry] : entries_) n += entry.scaled.size();
        return n;
    }

private:
    using ScaleKey = std::array<int, 6>;  // source x, y, w, h; target w, h
    struct Entry {
        SDL_Texture* sdl = nullptr;  // the texture as it is; made only when drawn unscaled
        bool sdl_current = false;    // false: sdl holds older pixels of the same size
        std::map<ScaleKey, SDL_Texture*> scaled;
        int width = 0, height = 0;
        std::uint64_t version = 0;
        std::uint64_t identity = 0;
        const std::uint8_t* pixels = nullptr;
        std::uint64_t fingerprint = 0;
        std::uint64_t last_used = 0;
    };

    static std::uint64_t fingerprint(const Texture& texture);
    static void release(Entry& entry);
    static std::size_t bytes_of(const Entry& entry);
    // The entry of a drawable texture, emptied when the texture changed since; nullptr when
    // the texture has no pixels.
    Entry* current(const Texture& texture);
    bool upload(const Texture& texture, Entry& entry);
    SDL_Texture* scale(const Texture& texture, const SDL_Rect& source, int w, int h);
    SDL_Texture* create(int w, int h);
    // Converts RGBA32 rows into the whole of an ARGB8888 texture made by create().
    bool fill(SDL_Texture* target, int w, int h, const void* rgba, int pitch);

    SDL_Renderer* renderer_;
    bool in_memory_;  // the software renderer: a locked texture is the texture's own pixels
    std::unordered_map<const Texture*, Entry> entries_;
    std::vector<std::uint8_t> scratch_;
    std::uint64_t frame_ = 0;
    std::uint64_t uploads_ = 0;
};

}  // namespace host::sdl
