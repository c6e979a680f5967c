// The PNG decoder: every kind of PNG comes out as 8-bit RGBA of the header's size, and a file
// that is cut short or damaged is refused with a reason instead of crashing the game.
#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <csetjmp>
#include <functional>
#include <string>
#include <vector>

#include "host/png_codec.h"

namespace {

using Rgba = std::array<int, 4>;

// Ties how a PNG is written to what it must decode to: write_png takes the samples and the chunk
// settings, expect_pixels takes the expected colours. The members with defaults belong to the
// optional chunks, so a plain kind leaves them out.
struct Kind {
    const char* what;
    int colour_type;
    int depth;
    bool interlaced;
    // The samples of pixel (x, y) as the file stores them (palette: the index).
    std::function<std::vector<int>(int, int)> samples;
    Rgba (*expected)(int, int);
    std::vector<png_color> palette = {};
    std::vector<png_byte> palette_alpha = {};
    // Holds sample values at the file's own depth, and is written only when has_transparent is
    // set.
    png_color_16 transparent = {};
    bool has_transparent = false;
};

constexpr int kWidth = 9, kHeight = 7;  // odd sizes: every pass of an interlaced file is partial

// Each formula must stay within 0..255 over the whole picture, because pack_row narrows it to a
// byte while the expected colour keeps the full int. The largest red is 8 * 25 + 10 = 210 and the
// largest grey 160 + 54 = 214; a picture eleven pixels wide would already need a red of 260.
int red(int x) { return x * 25 + 10; }
int green(int y) { return y * 30 + 5; }
int blue(int x, int y) { return (x * y * 7) % 256; }
int grey(int x, int y) { return x * 20 + y * 9; }

// Four entries, to match the (x + y) % 4 index of the palette kind.
const std::array<png_color, 4> kPalette = {{{0x33, 0x66, 0x99}, {0xcc, 0x11, 0x22}, {0, 0, 0}, {0xff, 0xff, 0xff}}};
const std::array<png_byte, 4> kPaletteAlpha = {0xff, 0x80, 0x00, 0x40};

// Packs one row of samples at the file's depth, most significant bits first.
std::vector<png_byte> pack_row(const Kind& k, int y) {
    std::vector<png_byte> row;
    int bits = 0, pending = 0;
    for (int x = 0; x < kWidth; ++x)
        for (int s : k.samples(x, y)) {
            // PNG stores 16-bit samples with the high byte first.
            if (k.depth == 16) {
                row.push_back(png_byte(s >> 8));
                row.push_back(png_byte(s));
            } else if (k.depth == 8) {
                row.push_back(png_byte(s));
            } else {
                // Samples shallower than a byte collect here until eight bits are full; the
                // equality test below works because depths 1, 2 and 4 divide eight. At 2 bits, row
                // 1 starts 1, 2, 3, 0, which packs to binary 01101100, or 0x6c.
                pending = (pending << k.depth) | s;
                bits += k.depth;
                if (bits == 8) {
                    row.push_back(png_byte(pending));
                    bits = pending = 0;
                }
            }
        }
    // Every PNG row starts on a byte boundary, so leftover bits move to the top of a last byte.
    // Nine 2-bit samples make 18 bits: two full bytes, then a final sample of 1 becomes 0x40.
    if (bits) row.push_back(png_byte(pending << (8 - bits)));
    return row;
}

// libpng hands over the file piece by piece; the io pointer is the string write_png registered.
void append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

// A PNG of the kind, written by libpng itself.
std::string write_png(const Kind& k) {
    // The rows own the bytes that the pointers refer to, so they must live until png_write_image
    // is done. All the containers are built before setjmp, so a longjmp skips no destructor.
    std::vector<std::vector<png_byte>> rows;
    for (int y = 0; y < kHeight; ++y) rows.push_back(pack_row(k, y));
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng's default one jumps back here. The empty result is how
    // the tests learn that writing failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append, nullptr);
    png_set_IHDR(png, info, kWidth, kHeight, k.depth, k.colour_type,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and transparency must be set before png_write_info, which writes those chunks
    // ahead of the image data.
    if (!k.palette.empty()) png_set_PLTE(png, info, k.palette.data(), int(k.palette.size()));
    if (!k.palette_alpha.empty())
        png_set_tRNS(png, info, k.palette_alpha.data(), int(k.palette_alpha.size()), nullptr);
    if (k.has_transparent) png_set_tRNS(png, info, nullptr, 0, &k.transparent);
    png_write_info(png, info);
    // Takes whole rows even for an interlaced file: libpng picks out the pixels of each pass
    // itself.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<Kind> kinds() {
    // The order counts: the lines after the table fill entries 5 and 6 by index, and the damage
    // test takes entry 4. The 2-bit kind expects its samples times 85, so that 3 becomes 255.
    std::vector<Kind> k = {
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false, [](int x, int y) { return std::vector<int>{grey(x, y)}; },
         [](int x, int y) { return Rgba{grey(x, y), grey(x, y), grey(x, y), 255}; }},
        {"grey at 2 bits", PNG_COLOR_TYPE_GRAY, 2, false, [](int x, int y) { return std::vector<int>{(x + y) % 4}; },
         [](int x, int y) { return Rgba{(x + y) % 4 * 85, (x + y) % 4 * 85, (x + y) % 4 * 85, 255}; }},
        {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false,
         [](int x, int y) { return std::vector<int>{grey(x, y), 255 - x * 28}; },
         [](int x, int y) { return Rgba{grey(x, y), grey(x, y), grey(x, y), 255 - x * 28}; }},
        {"RGBA at 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, false,
         [](int x, int y) {
             // The low bytes are noise that must be dropped, not rounded: blue 0 is stored as
             // 0x00fe and must come out as 0, where rounding to the nearest would give 1.
             return std::vector<int>{red(x) << 8 | 0x7f, green(y) << 8 | 0x01, blue(x, y) << 8 | 0xfe, (200 - y) << 8};
         },
         [](int x, int y) { return Rgba{red(x), green(y), blue(x, y), 200 - y}; }},
        {"interlaced RGB", PNG_COLOR_TYPE_RGB, 8, true,
         [](int x, int y) { return std::vector<int>{red(x), green(y), blue(x, y)}; },
         [](int x, int y) { return Rgba{red(x), green(y), blue(x, y), 255}; }},
        {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false,
         [](int x, int y) { return std::vector<int>{red(x), green(y), blue(x, y)}; },
         [](int x, int y) { return Rgba{red(x), green(y), blue(x, y), x == 0 && y == 0 ? 0 : 255}; }},
        {"interlaced palette with alpha", PNG_COLOR_TYPE_PALETTE, 8, true,
         [](int x, int y) { return std::vector<int>{(x + y) % 4}; },
         [](int x, int y) {
             const png_color c = kPalette[std::size_t((x + y) % 4)];
             return Rgba{c.red, c.green, c.blue, kPaletteAlpha[std::size_t((x + y) % 4)]};
         }},
    };
    // The transparent colour is that of pixel (0, 0), which is 10, 5, 0. Red differs in every
    // column and green in every row, so no other pixel may lose its alpha.
    k[5].has_transparent = true;
    k[5].transparent.red = png_uint_16(red(0));
    k[5].transparent.green = png_uint_16(green(0));
    k[5].transparent.blue = png_uint_16(blue(0, 0));
    k[6].palette.assign(kPalette.begin(), kPalette.end());
    k[6].palette_alpha.assign(kPaletteAlpha.begin(), kPaletteAlpha.end());
    return k;
}

void expect_pixels(const host::Texture& t, Rgba (*expected)(int, int)) {
    // A failed ASSERT leaves only this function, yet it keeps the loop below from indexing a
    // buffer of the wrong size.
    ASSERT_EQ(t.width, kWidth);
    ASSERT_EQ(t.height, kHeight);
    ASSERT_TRUE(t.has_pixels());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Rows follow each other without padding, four bytes a pixel: pixel (2, 1) starts at
            // (9 + 2) * 4 = 44.
            const std::uint8_t* p = &t.rgba[(std::size_t(y) * kWidth + x) * 4];
            EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), expected(x, y)) << "at " << x << "," << y;
        }
}

TEST(PngDecoder, EveryKindOfPngComesOutAsEightBitRgba) {
    // One decoder serves all the kinds, so settings left over from one picture would spoil the
    // next.
    host::PngDecoder decoder;
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.what);
        const std::string bytes = write_png(k);
        ASSERT_FALSE(bytes.empty());
        std::string problem;
        const auto texture = decoder.decode(bytes, &problem);
        ASSERT_TRUE(texture) << problem;
        expect_pixels(*texture, k.expected);
    }
}

// libpng leaves a failure by longjmp: each of these must come back as a refusal with its reason,
// and the decoder must go on decoding good pictures after them.
TEST(PngDecoder, ATruncatedOrDamagedFileIsRefusedWithItsReason) {
    // Must outlive the reference taken into it below.
    const std::vector<Kind> all = kinds();
    const Kind& interlaced = all[4];
    const std::string good = write_png(interlaced);
    // Finds the chunk's type field. Four length bytes stand before it and the data starts four
    // bytes after it, so data - 4 is where the chunk begins and data + 12 keeps eight bytes of its
    // data.
    const std::size_t data = good.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good;
    // XOR with a non-zero value is sure to change the byte, whatever libpng wrote there.
    flipped[data + 10] = char(flipped[data + 10] ^ 0x5a);
    std::string wrong_size = good;
    wrong_size[19] = char(kHeight + 1);  // the header no longer matches its own checksum
    const std::vector<Damage> damages = {
        {"cut after the header", good.substr(0, data - 4)},
        {"cut inside the image data", good.substr(0, data + 12)},
        {"cut a byte short of its image data", good.substr(0, good.find("IEND") - 8)},
        {"a byte of the image data changed", flipped},
        {"a header that fails its checksum", wrong_size},
    };
    host::PngDecoder decoder;
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::string problem;
        EXPECT_FALSE(decoder.decode(d.bytes, &problem));
        EXPECT_FALSE(problem.empty());
    }
    std::string problem;
    const auto texture = decoder.decode(good, &problem);
    ASSERT_TRUE(texture) << problem;
    expect_pixels(*texture, interlaced.expected);
}

TEST(PngDecoder, AScreenshotEncodedAsPngDecodesToItsPixels) {
    std::vector<std::uint8_t> rgb;
    // Each row takes 28 bytes, 27 of them pixels. An encoder that ignored the pitch would read the
    // 0xee filler as the first red of row 1, 238 instead of 10.
    const int pitch = kWidth * 3 + 1;  // a surface's rows may be padded
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            for (int c : {red(x), green(y), blue(x, y)}) rgb.push_back(std::uint8_t(c));
        rgb.push_back(0xee);
    }
    std::string problem;
    const std::vector<std::uint8_t> png = host::encode_rgb_png(kWidth, kHeight, rgb.data(), pitch, &problem);
    ASSERT_FALSE(png.empty()) << problem;
    const auto texture = host::PngDecoder().decode(std::string(png.begin(), png.end()), &problem);
    ASSERT_TRUE(texture) << problem;
    expect_pixels(*texture, [](int x, int y) { return Rgba{red(x), green(y), blue(x, y), 255}; });
}

}  // namespace
