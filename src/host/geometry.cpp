/*
 * Reads and writes colours as hex text and scales their brightness.
 */
#include "host/geometry.h"

#include <algorithm>
#include <cstdio>

namespace host {

bool Colour::parse(const std::string& text, Colour* out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts at 255, so the six-digit form is opaque.
    unsigned value[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        unsigned byte = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return false;
            // The first digit is the high one: "1F" gives 1 * 16 + 15 = 31.
            byte = byte * 16 + d;
        }
        value[i] = byte;
    }
    *out = Colour{static_cast<std::uint8_t>(value[0]), static_cast<std::uint8_t>(value[1]),
                  static_cast<std::uint8_t>(value[2]), static_cast<std::uint8_t>(value[3])};
    return true;
}

std::string Colour::to_string() const {
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", r, g, b, a);
    return buffer;
}

Colour Colour::scaled(float factor) const {
    auto s = [factor](std::uint8_t c) {
        // Clamped before the cast, because converting an out-of-range float to an 8-bit integer is
        // undefined; fractions are cut, so 255 * 0.5 gives 127.
        return static_cast<std::uint8_t>(std::clamp(c * factor, 0.0f, 255.0f));
    };
    return {s(r), s(g), s(b), a};
}

}  // namespace host
