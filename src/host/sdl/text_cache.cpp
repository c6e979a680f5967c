/*
 * Turns strings into per-line textures and keeps them in a map between frames. Both get() and
 * prepare() go through entry(), which renders on a miss; they differ only in how they mark the
 * entry's age. Those marks are measured against a frame counter that end_frame() advances before
 * it evicts, so it must run once per frame, after the drawing. The textures belong to the cache,
 * so the renderer must still exist when it is destroyed.
 */
#include "host/sdl/text_cache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "host/sdl/text_layout.h"

namespace host::sdl {

namespace {
// Noto Sans CJK's own line gap is loose for a game screen; 1.4 em reads well in both scripts.
constexpr double kLineStep = 1.4;
}  // namespace

std::size_t TextCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    for (std::uint64_t part : {std::uint64_t(k.size), std::uint64_t(k.rgb), std::uint64_t(k.wrap)})
        h ^= std::hash<std::uint64_t>()(part) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

TextCache::~TextCache() {
    for (auto& [key, entry] : blocks_) release(entry.block);
}

TextCache::Entry& TextCache::entry(const std::string& text, int pixel_size, SDL_Color colour, int wrap_width) {
    // Colour is packed as 0xRRGGBB: 0x26, 0x2B, 0x33 gives 0x262B33.
    Key key{text, pixel_size, (std::uint32_t(colour.r) << 16) | (std::uint32_t(colour.g) << 8) | colour.b, wrap_width};
    auto it = blocks_.find(key);
    if (it == blocks_.end()) {
        // Rendered opaque, since blocks that differ only in alpha share this entry.
        colour.a = 255;
        Block block = render(text, pixel_size, colour, wrap_width);
        const std::size_t bytes = bytes_of(block);
        it = blocks_.emplace(std::move(key), Entry{std::move(block), bytes, 0, 0}).first;
    }
    return it->second;
}

// The reference stays good while other blocks are added, as the map never moves its elements, but
// end_frame() may erase the block.
const TextCache::Block& TextCache::get(const std::string& text, int pixel_size, SDL_Color colour, int wrap_width) {
    Entry& e = entry(text, pixel_size, colour, wrap_width);
    e.last_used = frame_;
    // Once asked for, a prepared block ages like the others.
    e.kept_until = 0;
    return e.block;
}

void TextCache::prepare(const std::string& text, int pixel_size, SDL_Color colour, int wrap_width) {
    Entry& e = entry(text, pixel_size, colour, wrap_width);
    e.last_used = frame_;
    e.kept_until = frame_ + kPreparedFrames;
}

void TextCache::end_frame() {
    ++frame_;
    using Kept = std::unordered_map<Key, Entry, KeyHash>::iterator;
    std::vector<Kept> spare;
    std::size_t spare_bytes = 0;
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        const bool waiting = frame_ <= it->second.kept_until;  // prepared, not yet asked for
        // A block last used in frame 10 survives until the counter reaches 131, where the
        // difference is 121.
        if (frame_ - it->second.last_used > kUnusedFrames && !waiting) {
            release(it->second.block);
            it = blocks_.erase(it);
            continue;
        }
        // The counter has already advanced, so a block used in the frame just ended has last_used
        // + 1 == frame_ and is not spare.
        if (it->second.last_used + 1 < frame_ && !waiting) {
            spare.push_back(it);
            spare_bytes += it->second.bytes;
        }
        ++it;
    }
    if (spare_bytes <= kSpareBytes) return;
    std::sort(spare.begin(), spare.end(), [](Kept a, Kept b) { return a->second.last_used < b->second.last_used; });
    for (Kept it : spare) {
        if (spare_bytes <= kSpareBytes) break;
        spare_bytes -= it->second.bytes;
        release(it->second.block);
        // Erasing from an unordered_map invalidates only the erased iterator, so the rest of the
        // list stays usable.
        blocks_.erase(it);
    }
}

std::size_t TextCache::bytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, entry] : blocks_) bytes += entry.bytes;
    return bytes;
}

std::size_t TextCache::bytes_of(const Block& block) {
    std::size_t bytes = 0;
    // Four bytes per pixel: a 300 x 40 line counts as 48,000.
    for (const Line& line : block.lines) bytes += std::size_t(line.width) * std::size_t(line.height) * 4;
    return bytes;
}

TextCache::Block TextCache::render(const std::string& text, int pixel_size, SDL_Color colour, int wrap_width) {
    ++renders_;
    TTF_Font* font = font_.at(pixel_size);
    Block block;
    block.size = pixel_size;
    block.line_step = static_cast<int>(std::lround(pixel_size * kLineStep));
    block.middle = font_.ideographic_middle();
    // Takes ownership of the surface and frees it; a null one gives an empty line that still holds
    // its place in the block.
    const auto line_of = [this](SDL_Surface* surface) {
        Line out;
        if (!surface) return out;
        out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        out.width = surface->w;
        out.height = surface->h;
        SDL_FreeSurface(surface);
        if (out.texture) {
            SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeNearest);  // drawn 1:1 in pixels
        }
        return out;
    };
    // Most labels are one line that fits: rendered whole, the surface's width is the text's
    // measured width, so a fitting one needs no measuring at all, and a wider one leaves its
    // glyphs in the font's cache for the measuring and the lines that follow.
    if (wrap_width > 0 && !text.empty() && text.find_first_of("\r\n") == std::string::npos && text.back() != ' ') {
        SDL_Surface* whole = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
        if (whole && whole->w <= wrap_width) {
            block.lines.push_back(line_of(whole));
            return block;
        }
        // Reached with a surface too wide or with null, which SDL_FreeSurface ignores.
        SDL_FreeSurface(whole);
    }
    const MeasureText width_of = [font](std::string_view s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, std::string(s).c_str(), &w, &h);
        return w;
    };
    for (const std::string& line : break_lines(text, wrap_width, width_of))
        block.lines.push_back(line_of(line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), colour)));
    return block;
}

void TextCache::release(Block& block) {
    for (Line& line : block.lines)
        if (line.texture) SDL_DestroyTexture(line.texture);
    block.lines.clear();
}

}  // namespace host::sdl
