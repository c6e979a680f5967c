// host/texture.h — pixel buffers the host owns, and sprites cut from them.
//
// A Texture is an RGBA8 pixel buffer (row-major, top row first). A texture whose size is known
// but whose pixels were never decoded (the null backend's pictures) has an empty buffer; it
// reads as transparent. Backends upload it to the
// screen when its version changes; headless, the pixels are all there is. A render texture is
// a texture that a video player draws into. A Sprite is a rectangle of a texture with a pivot.
// Reading pixels and making sprites work the same with any backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/geometry.h"

namespace host {

// A number no other texture of the run has had: a texture made at the address of a freed one
// (or a copy) never passes for it, whatever its size, version and pixels. Copies take a new one.
class TextureIdentity {
public:
    TextureIdentity() : value_(next()) {}
    TextureIdentity(const TextureIdentity&) : value_(next()) {}
    TextureIdentity& operator=(const TextureIdentity&) { return *this; }
    std::uint64_t value() const { return value_; }

private:
    static std::uint64_t next();
    std::uint64_t value_;
};

struct Texture {
    int width = 0;
    int height = 0;
    int depth_bits = 0;  // render textures only
    std::vector<std::uint8_t> rgba;
    // Changes with every change of the pixels, and no two textures ever share one, so a
    // texture and its version name one picture.
    std::uint64_t version = next_version();
    TextureIdentity identity;

    static std::shared_ptr<Texture> make(int width, int height);
    void touch() { version = next_version(); }
    static std::uint64_t next_version();
    bool has_pixels() const { return rgba.size() == static_cast<std::size_t>(width) * height * 4; }
    // Copies a rectangle of source into this texture at (dx, dy), clipped to both.
    void read_pixels(const Texture& source, int sx, int sy, int w, int h, int dx, int dy);
};

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;              // in texture pixels
    Vec2 pivot{0.5f, 0.5f};
    std::string resource_path;  // where it was loaded from; empty for sprites made at run time

    static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> texture);
};

}  // namespace host
