/*
 * Hands out run-wide version and identity numbers from two separate atomic counters, allocates
 * cleared pixel buffers and copies clipped rectangles between them.
 */
#include "host/texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace host {

std::uint64_t Texture::next_version() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

std::uint64_t TextureIdentity::next() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

std::shared_ptr<Texture> Texture::make(int width, int height) {
    auto t = std::make_shared<Texture>();
    t->width = std::max(0, width);
    t->height = std::max(0, height);
    t->rgba.assign(static_cast<std::size_t>(t->width) * t->height * 4, 0);
    return t;
}

void Texture::read_pixels(const Texture& source, int sx, int sy, int w, int h, int dx, int dy) {
    // A texture with only a size gets its buffer here, since the row copies below write straight
    // into it.
    if (!has_pixels()) rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (!source.has_pixels()) {
        touch();
        return;
    }
    for (int row = 0; row < h; ++row) {
        const int from_y = sy + row, to_y = dy + row;
        if (from_y < 0 || from_y >= source.height || to_y < 0 || to_y >= height) continue;
        // The clip is worked out in source columns. With sx 10, w 5 and dx -2, x0 is 12 and x1 at
        // most 15, so three pixels land at column 0.
        const int x0 = std::max({0, sx, sx + (0 - dx)});
        const int x1 = std::min({source.width, sx + w, sx + (width - dx)});
        if (x1 <= x0) continue;
        std::memcpy(&rgba[(static_cast<std::size_t>(to_y) * width + (dx + x0 - sx)) * 4],
                    &source.rgba[(static_cast<std::size_t>(from_y) * source.width + x0) * 4],
                    static_cast<std::size_t>(x1 - x0) * 4);
    }
    touch();
}

std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    // The size is read before the pointer is moved away on the next line.
    s->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    s->texture = std::move(texture);
    return s;
}

}  // namespace host
