// host/geometry.h — positions, sizes, rectangles and colours of the logical canvas.
//
// The logical canvas is 1280 x 720, x to the right and y downwards, (0, 0) at the top left.
// An object's position is the centre of the object in canvas coordinates; its size is used for
// hit tests and drawing. Colours are 8-bit RGBA.
#pragma once

#include <cstdint>
#include <string>

namespace host {

constexpr float kCanvasWidth = 1280.0f;
constexpr float kCanvasHeight = 720.0f;

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    bool operator==(const Vec3&) const = default;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
    static Rect centred(Vec3 centre, Vec2 size) {
        return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    }
    bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

struct Colour {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Colour&) const = default;
    // "#RRGGBB" or "#RRGGBBAA"; returns false and leaves *out unchanged on bad text.
    static bool parse(const std::string& text, Colour* out);
    std::string to_string() const;  // "#RRGGBBAA"
    Colour scaled(float factor) const;  // RGB times factor, alpha kept
};

}  // namespace host
