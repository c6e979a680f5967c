#include "host/utf8.h"

namespace host {

std::size_t utf8_sequence_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) return 1;
    const std::size_t left = text.size() - at;
    const auto tail = [&](std::size_t i) { return i < left && (byte(i) & 0xC0) == 0x80; };
    if (b0 >= 0xC2 && b0 <= 0xDF) return tail(1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (!tail(1) || !tail(2)) return 0;
        if ((b0 == 0xE0 && byte(1) < 0xA0) || (b0 == 0xED && byte(1) > 0x9F)) return 0;  // overlong, surrogate
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (!tail(1) || !tail(2) || !tail(3)) return 0;
        if ((b0 == 0xF0 && byte(1) < 0x90) || (b0 == 0xF4 && byte(1) > 0x8F)) return 0;  // overlong, > U+10FFFF
        return 4;
    }
    return 0;
}

std::size_t first_invalid_utf8(std::string_view text) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const auto tail = [&](std::size_t at) { return (byte(at) & 0xC0) == 0x80; };
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char lead = byte(at);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // Most characters of a Chinese table are three bytes whose lead byte sets no further
        // limit on the next (all but E0 and ED): checked here, without the general step.
        if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && at + 2 < text.size() && tail(at + 1) && tail(at + 2)) {
            at += 3;
            continue;
        }
        const std::size_t n = utf8_sequence_length(text, at);
        if (n == 0) return at;
        at += n;
    }
    return std::string_view::npos;
}

}  // namespace host
