// host/sdl/text_cache.h — rendered text, kept until it changes.
//
// A label's text is broken into lines (text_layout.h) and each line rendered once into a
// texture of the renderer. The block is found again by its text, pixel size, colour and wrap
// width; any change of those renders a new block. A block not asked for during
// kUnusedFrames frames is dropped at end_frame(), so a changing score does not pile up old
// numbers; and of the blocks the frame just ended did not ask for, at most kSpareBytes stay,
// the least recently asked for going first: frames are painted only when the picture changes,
// so a hundred and twenty of them can span a stage's worth of explanations, each some hundred
// kilobytes of pixels. Alpha is not part of the key: it is applied when the block is drawn. A
// block prepared for a scene to come is kept until it is first asked for, or for
// kPreparedFrames, and does not count against the spare bytes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/sdl/font.h"

namespace host::sdl {

class TextCache {
public:
    static constexpr std::uint64_t kUnusedFrames = 120;
    static constexpr std::uint64_t kPreparedFrames = 3600;  // a minute of play
    static constexpr std::size_t kSpareBytes = 2u << 20;

    struct Line {
        SDL_Texture* texture = nullptr;  // nullptr for an empty line
        int width = 0;
        int height = 0;
    };
    struct Block {
        std::vector<Line> lines;
        int size = 0;         // em size in pixels
        int line_step = 0;    // pixels from one line's top to the next
        int middle = 0;       // pixels from a line's top to the middle of its ideographs
    };

    TextCache(SDL_Renderer* renderer, CjkFont& font) : renderer_(renderer), font_(font) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // wrap_width <= 0: no wrapping.
    const Block& get(const std::string& text, int pixel_size, SDL_Color colour, int wrap_width);
    // Renders the block now, if it is not kept already, and keeps it for the frame that asks.
    void prepare(const std::string& text, int pixel_size, SDL_Color colour, int wrap_width);
    void end_frame();

    std::size_t entries() const { return blocks_.size(); }
    std::size_t bytes() const;  // the pixels of every kept block
    std::uint64_t renders() const { return renders_; }  // blocks rendered since start

private:
    struct Key {
        std::string text;
        int size;
        std::uint32_t rgb;
        int wrap;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Block block;
        std::size_t bytes = 0;
        std::uint64_t last_used = 0;
        std::uint64_t kept_until = 0;  // prepared and not yet asked for: kept to this frame
    };

    Entry& entry(const std::string& text, int pixel_size, SDL_Color colour, int wrap_width);

    Block render(const std::string& text, int pixel_size, SDL_Color colour, int wrap_width);
    static void release(Block& block);
    static std::size_t bytes_of(const Block& block);

    SDL_Renderer* renderer_;
    CjkFont& font_;
    std::unordered_map<Key, Entry, KeyHash> blocks_;
    std::uint64_t frame_ = 0;
    std::uint64_t renders_ = 0;
};

}  // namespace host::sdl
