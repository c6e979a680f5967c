// host/png_codec.h — PNG files to host textures and screen pictures to PNG files, with libpng.
//
// Reads a PNG from bytes in memory and returns an RGBA texture of the size its header declares:
// a palette, a grey picture, 16-bit channels and a transparent colour (tRNS) all come out as
// 8-bit RGBA, interlaced or not. Bytes that are not a PNG within picture_limits.h, or that do
// not decode whole (a truncated or corrupt file), give nullptr and libpng's reason; nothing
// throws. It needs no screen and keeps no state, so pictures can be decoded before a window
// opens and on any thread. The host names the file when it tells of a refusal.
//
// encode_rgb_png() makes the PNG of a screenshot in memory, so that writing the file is one step
// whose every failure the caller sees.
#pragma once

#include <cstdint>
#include <vector>

#include "host/backend.h"

namespace host {

class PngDecoder : public ImageDecoder {
public:
    std::shared_ptr<Texture> decode(const std::string& bytes, std::string* problem) override;
};

// The PNG of width × height RGB pixels, rows `pitch` bytes apart; empty, with the reason in
// *problem, when libpng cannot make it.
std::vector<std::uint8_t> encode_rgb_png(int width, int height, const std::uint8_t* pixels, int pitch, std::string* problem);

}  // namespace host
