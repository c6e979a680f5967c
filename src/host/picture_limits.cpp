/*
 * Judges a picture from its file size and first 24 bytes, before any decoder sees it. png_size()
 * reads the declared size, and refuse_picture() builds on it, testing in a fixed order and
 * returning the first reason that applies, in two languages. The resource check at the end walks a
 * folder and puts each PNG file's header through that same function, so the check and its callers
 * share one rule.
 */
#include "host/picture_limits.h"

#include <filesystem>
#include <fstream>

#include "host/checks.h"

namespace host {

namespace {
// Does no bounds check: the caller must know that at + 4 bytes are there. png_size() settles that
// for offsets 16 and 20 by asking for kHeaderBytes first.
std::uint32_t be32(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

std::string times(std::uint32_t w, std::uint32_t h) { return std::to_string(w) + " × " + std::to_string(h); }
}  // namespace

std::optional<PictureSize> png_size(std::string_view header) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (header.size() < PictureLimits::kHeaderBytes || header.substr(0, 8) != kSignature) return std::nullopt;
    // After the 8-byte signature come the first chunk's 4-byte length and then its type at 12, so
    // width and height follow at 16 and 20.
    if (header.substr(12, 4) != "IHDR") return std::nullopt;
    const std::uint32_t w = be32(header, 16), h = be32(header, 20);
    // The format allows 2^31 - 1 on a side; a picture past our limits is refused before it
    // could overflow an int here.
    if (w > 0x7fffffffu || h > 0x7fffffffu) return PictureSize{-1, -1};
    return PictureSize{int(w), int(h)};
}

std::optional<PictureRefusal> refuse_picture(std::uintmax_t file_bytes, std::string_view header) {
    // Comes first because it needs no header. The shift by 20 turns bytes into whole megabytes for
    // the message.
    if (file_bytes > PictureLimits::kMostFileBytes)
        return PictureRefusal{"the file is " + std::to_string(file_bytes >> 20) + " MB; pictures up to " +
                                  std::to_string(PictureLimits::kMostFileBytes >> 20) + " MB are shown",
                              "檔案太大（" + std::to_string(file_bytes >> 20) + " MB，最多 " +
                                  std::to_string(PictureLimits::kMostFileBytes >> 20) + " MB）"};
    const std::optional<PictureSize> size = png_size(header);
    if (!size) return PictureRefusal{"it is not a PNG picture", "不是 PNG 圖片"};
    // Read again from the raw bytes, since png_size() gives -1 for huge sides and the message
    // should show the declared numbers.
    const std::uint32_t w = be32(header, 16), h = be32(header, 20);
    if (w == 0 || h == 0) return PictureRefusal{"it declares no pixels (" + times(w, h) + ")", "圖片沒有像素"};
    const std::string most = times(PictureLimits::kMostSide, PictureLimits::kMostSide);
    if (w > std::uint32_t(PictureLimits::kMostSide) || h > std::uint32_t(PictureLimits::kMostSide))
        return PictureRefusal{"it is " + times(w, h) + " pixels; pictures up to " + most + " are shown",
                              "圖片太大（" + times(w, h) + " 像素，最多 " + most + "）"};
    // A second limit beside the sides: 8192 × 2048 is exactly 16777216 pixels and passes, while
    // 8192 × 8192 has allowed sides but four times the budget. The product is taken in 64 bits.
    if (std::int64_t(w) * std::int64_t(h) > PictureLimits::kMostPixels)
        return PictureRefusal{"it is " + times(w, h) + " pixels; pictures up to " +
                                  std::to_string(PictureLimits::kMostPixels / 1000000) + " million pixels are shown",
                              "圖片太大（" + times(w, h) + " 像素，最多 " +
                                  std::to_string(PictureLimits::kMostPixels / 10000) + " 萬像素）"};
    return std::nullopt;
}

namespace {
// Every picture file in the resources passes the rule the game applies when it shows it.
void check_pictures(const std::filesystem::path& root, CheckReport& report) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code forms report trouble without throwing; a root that cannot be opened, or a
    // failed step, ends the walk.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".png" || !it->is_regular_file(ec)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string header(PictureLimits::kHeaderBytes, '\0');
        in.read(header.data(), std::streamsize(header.size()));
        // Cut to what was really read, so a file shorter than 24 bytes is refused as no PNG
        // instead of being judged on filler zeros.
        header.resize(std::size_t(in.gcount()));
        if (auto refusal = refuse_picture(it->file_size(ec), header))
            report.problem(it->path().lexically_relative(root).generic_string(), 0,
                           "這張圖不會顯示：" + refusal->chinese);
    }
}
const CheckRegistration kPictures("pictures", check_pictures);
}  // namespace

}  // namespace host
