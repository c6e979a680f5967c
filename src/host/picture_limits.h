// host/picture_limits.h — how large a picture the game decodes, judged before it is decoded.
//
// A picture comes from the resources or a teacher's content folder, so its bytes are hostile
// until checked. Its header is read first: the game's pictures are PNG files, and a PNG says its
// width and height in its first chunk. A file that is not a PNG, or declares more than
// kMostSide pixels on a side or more than kMostPixels in all (the decode budget: the pixels as
// RGBA, kept twice while they are converted), or is larger than kMostFileBytes, is refused with
// its reason and never reaches a decoder. Host::load_sprite applies the rule to every picture;
// `jiedai check` applies it to every picture file in the resources.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

struct PictureLimits {
    static constexpr int kMostSide = 8192;
    static constexpr std::int64_t kMostPixels = std::int64_t(4096) * 4096;
    static constexpr std::uintmax_t kMostFileBytes = std::uintmax_t(64) << 20;
    static constexpr std::size_t kHeaderBytes = 24;  // the PNG signature and its IHDR up to the height
};

struct PictureSize {
    int width = 0;
    int height = 0;
};

// Why a picture is not decoded. English for the log; `chinese` is what the player is shown.
struct PictureRefusal {
    std::string english;
    std::string chinese;
};

// The size a PNG header declares; nullopt when the bytes do not start as a PNG.
std::optional<PictureSize> png_size(std::string_view header);

// Judges a picture file by its size in bytes and its first bytes (at least kHeaderBytes, more
// are fine): nullopt when it may be decoded.
std::optional<PictureRefusal> refuse_picture(std::uintmax_t file_bytes, std::string_view header);

}  // namespace host
