#include "host/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/picture_limits.h"

namespace host {

namespace {

// What libpng's callbacks share: the bytes still to read, and the reason of a failure. Plain
// data only, since a failure leaves the callbacks by longjmp.
struct Reading {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    char reason[160] = {};
};

void read_from_memory(png_structp png, png_bytep out, png_size_t wanted) {
    auto* r = static_cast<Reading*>(png_get_io_ptr(png));
    if (wanted > r->size - r->at) png_error(png, "the file ends inside the picture");
    std::memcpy(out, r->bytes + r->at, wanted);
    r->at += wanted;
}

[[noreturn]] void fail(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reading*>(png_get_error_ptr(png));
    std::snprintf(r->reason, sizeof r->reason, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are about chunks the picture can do without (a bad text chunk's checksum).
void ignore_warning(png_structp, png_const_charp) {}

// Decodes into rgba (width × height × 4 bytes, allocated by the caller) through rows. Only this
// frame calls setjmp, and it holds nothing that a longjmp back to it would have to destroy.
bool decode_into(Reading& reading, int width, int height, png_bytep* rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, fail, ignore_warning);
    if (!png) {
        std::snprintf(reading.reason, sizeof reading.reason, "libpng cannot start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (!reading.reason[0]) std::snprintf(reading.reason, sizeof reading.reason, "libpng cannot start");
        return false;
    }
    png_set_read_fn(png, &reading, read_from_memory);
    png_set_user_limits(png, PictureLimits::kMostSide, PictureLimits::kMostSide);
    png_read_info(png, info);
    if (int(png_get_image_width(png, info)) != width || int(png_get_image_height(png, info)) != height)
        png_error(png, "the decoded size differs from the header's");
    const int colour = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    const bool marked_transparent = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (marked_transparent) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !marked_transparent) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4) png_error(png, "the picture does not come out as RGBA");
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::shared_ptr<Texture> PngDecoder::decode(const std::string& bytes, std::string* problem) {
    // Only a PNG within the limits is handed to the library: the buffer is sized from the header.
    const std::optional<PictureSize> size = png_size(bytes);
    if (!size || refuse_picture(bytes.size(), bytes)) {
        *problem = "not a PNG picture within the limits";
        return nullptr;
    }
    // The rows go straight into the texture: no decoded copy in between (a card is some 1 MB).
    auto texture = Texture::make(size->width, size->height);
    std::vector<png_bytep> rows(std::size_t(size->height));
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = texture->rgba.data() + y * std::size_t(size->width) * 4;
    Reading reading;
    reading.bytes = reinterpret_cast<const unsigned char*>(bytes.data());
    reading.size = bytes.size();
    if (!decode_into(reading, size->width, size->height, rows.data())) {
        *problem = reading.reason;
        return nullptr;
    }
    texture->touch();
    return texture;
}

std::vector<std::uint8_t> encode_rgb_png(int width, int height, const std::uint8_t* pixels, int pitch, std::string* problem) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    // The first call measures, the second writes.
    png_alloc_size_t bytes = 0;
    std::vector<std::uint8_t> png;
    if (png_image_write_to_memory(&image, nullptr, &bytes, 0, pixels, pitch, nullptr)) {
        png.resize(bytes);
        if (!png_image_write_to_memory(&image, png.data(), &bytes, 0, pixels, pitch, nullptr)) png.clear();
        else png.resize(bytes);
    }
    if (png.empty()) *problem = image.message[0] ? image.message : "libpng cannot write the picture";
    png_image_free(&image);
    return png;
}

}  // namespace host
