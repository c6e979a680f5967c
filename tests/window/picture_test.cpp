// Pictures are judged by their header before a byte is decoded: the game's rule, the SDL
// decoder behind it, and what the player and the log are told, naming the file.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "host/checks.h"
#include "host/host.h"
#include "host/ui.h"
#include "host/null_backend.h"
#include "host/picture_limits.h"
#include "host/player_notice.h"
#include "host/registry.h"
#include "host/png_codec.h"
#include "support/game_fixture.h"

namespace {

std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The first bytes of a PNG that declares w × h RGBA pixels (what the rule reads), then filler.
std::string png_header(std::uint32_t w, std::uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5) +
           be32(0) + std::string(64, '\0');
}

// A real picture, made by the library the game decodes with.
std::string real_png(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, 0xff336699);
    std::string bytes(std::size_t(w) * h * 4 + 4096, '\0');
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), int(bytes.size()));
    IMG_SavePNG_RW(surface, out, 0);
    bytes.resize(std::size_t(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    return bytes;
}

TEST(PictureRule, SizesPastTheLimitsAndNonPicturesAreRefusedBeforeDecoding) {
    struct Case {
        const char* what;
        std::string bytes;
        std::uintmax_t file_bytes;
        const char* refusal;  // nullptr: decoded
    };
    const std::vector<Case> cases = {
        {"a card", png_header(512, 512), 70000, nullptr},
        {"a long strip within the budget", png_header(8192, 2048), 70000, nullptr},
        {"60000 on a side", png_header(60000, 60000), 437000, "it is 60000 × 60000 pixels; pictures up to 8192 × 8192 are shown"},
        {"one side too long", png_header(9000, 10), 1000, "it is 9000 × 10 pixels; pictures up to 8192 × 8192 are shown"},
        {"the decode budget", png_header(8192, 8192), 1000, "it is 8192 × 8192 pixels; pictures up to 16 million pixels are shown"},
        {"the largest declarable", png_header(0xffffffffu, 0xffffffffu), 1000, "pictures up to 8192 × 8192 are shown"},
        {"no pixels", png_header(0, 100), 1000, "it declares no pixels (0 × 100)"},
        {"a JPEG", std::string("\xff\xd8\xff\xe0") + std::string(40, 'j'), 1000, "it is not a PNG picture"},
        {"too short", std::string("\x89PNG\r\n\x1a\n", 8), 8, "it is not a PNG picture"},
        {"a huge file", png_header(16, 16), std::uintmax_t(65) << 20, "the file is 65 MB; pictures up to 64 MB are shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto refusal = host::refuse_picture(c.file_bytes, c.bytes);
        if (!c.refusal) {
            EXPECT_FALSE(refusal) << refusal->english;
        } else {
            ASSERT_TRUE(refusal);
            EXPECT_NE(refusal->english.find(c.refusal), std::string::npos) << refusal->english;
            EXPECT_FALSE(refusal->chinese.empty());
        }
    }
}

TEST(PictureRule, ThePngDecoderReadsAPictureAndRefusesWhatIsNot) {
    host::PngDecoder decoder;
    std::string problem;
    const std::string good = real_png(40, 30);
    auto texture = decoder.decode(good, &problem);
    ASSERT_TRUE(texture) << problem;
    EXPECT_EQ(texture->width, 40);
    EXPECT_EQ(texture->height, 30);
    EXPECT_FALSE(decoder.decode(good.substr(0, good.size() / 2), &problem));
    EXPECT_FALSE(problem.empty());
    problem.clear();
    EXPECT_FALSE(decoder.decode(png_header(60000, 60000), &problem)) << "never handed to the library";
    EXPECT_FALSE(problem.empty());
}

// Each kind of PNG the library writes (true colour with and without alpha, a palette) comes out
// as the same RGBA bytes, row by row: the decoder copies true colour straight into the texture.
TEST(PictureRule, ThePngDecoderGivesTheSameRgbaForEveryKindOfPicture) {
    struct Case {
        const char* what;
        Uint32 format;
        std::uint8_t alpha;
    };
    const Case cases[] = {
        {"RGBA", SDL_PIXELFORMAT_RGBA32, 0x80},
        {"RGB", SDL_PIXELFORMAT_RGB24, 0xff},
        {"a palette", SDL_PIXELFORMAT_INDEX8, 0xff},
    };
    host::PngDecoder decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int w = 7, h = 3;  // odd rows: a pitch wider than the row must not leak into it
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, c.format);
        ASSERT_TRUE(surface) << SDL_GetError();
        if (surface->format->palette) {
            const SDL_Color colours[2] = {{0x33, 0x66, 0x99, 0xff}, {0xcc, 0x11, 0x22, 0xff}};
            SDL_SetPaletteColors(surface->format->palette, colours, 0, 2);
        }
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0x33, 0x66, 0x99, c.alpha));
        const SDL_Rect last_row{0, h - 1, w, 1};
        SDL_FillRect(surface, &last_row, SDL_MapRGBA(surface->format, 0xcc, 0x11, 0x22, c.alpha));
        std::string bytes(64 * 1024, '\0');
        SDL_RWops* out = SDL_RWFromMem(bytes.data(), int(bytes.size()));
        ASSERT_EQ(IMG_SavePNG_RW(surface, out, 0), 0) << IMG_GetError();
        bytes.resize(std::size_t(SDL_RWtell(out)));
        SDL_RWclose(out);
        SDL_FreeSurface(surface);

        std::string problem;
        auto texture = decoder.decode(bytes, &problem);
        ASSERT_TRUE(texture) << problem;
        ASSERT_EQ(texture->rgba.size(), std::size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = &texture->rgba[(std::size_t(y) * w + x) * 4];
                const bool last = y == h - 1;
                EXPECT_EQ(p[0], last ? 0xcc : 0x33) << x << "," << y;
                EXPECT_EQ(p[1], last ? 0x11 : 0x66) << x << "," << y;
                EXPECT_EQ(p[2], last ? 0x22 : 0x99) << x << "," << y;
                EXPECT_EQ(p[3], c.alpha) << x << "," << y;
            }
    }
}

// A host over the SDL decoder: a picture too large and one that does not decode are each told
// once, by name, in the log and on screen; the scene goes on without them.
TEST(PictureRule, TheGameNamesThePictureItWillNotShowOnce) {
    test::TempDir data;
    test::ResourceOverlay resources(test::real_resources());
    resources.write("ui/huge.png", png_header(60000, 60000));
    const std::string good = real_png(40, 30);
    resources.write("ui/cut.png", good.substr(0, good.size() / 2));
    resources.write("scenes/Pictures.json", R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Huge", "components": [{"class": "Image", "sprite_path": "ui/huge"}]},
        {"name": "Cut", "components": [{"class": "Image", "sprite_path": "ui/cut"}]},
        {"name": "Again", "components": [{"class": "Image", "sprite_path": "ui/huge"}]}]}]})");
    host::PngDecoder images;
    host::NullBackend null;
    host::HostConfig config;
    config.resources_root = resources.root();
    config.data_dir = data.path();
    {
        host::Host host(config, host::Backend{&images, &null.audio, &null.video});
        ASSERT_TRUE(host.load_now("Pictures"));
        ASSERT_TRUE(host.load_now("Pictures"));
        std::vector<std::string> lines;
        for (const auto& f : host.log().failures()) lines.push_back(f.what);
        ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
        EXPECT_NE(lines[0].find("ui/huge.png is not shown: it is 60000 × 60000 pixels"), std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find("ui/cut.png is not shown: it does not decode"), std::string::npos) << lines[1];
        const auto& posted = host.notices().posted();
        ASSERT_EQ(posted.size(), 2u);
        EXPECT_EQ(posted[0], "圖片 ui/huge.png 無法顯示：圖片太大（60000 × 60000 像素，最多 8192 × 8192）");
        EXPECT_EQ(posted[1], "圖片 ui/cut.png 無法顯示：檔案損壞，無法解碼");
        EXPECT_EQ(host.find("Canvas/Huge").component<host::Image>().sprite(), nullptr);
    }
    host::Registry::instance().reset_statics();
}

// A decoder that counts what it is given, for telling which pictures a load decoded itself.
class CountingDecoder : public host::ImageDecoder {
public:
    std::shared_ptr<host::Texture> decode(const std::string& bytes, std::string* problem) override {
        ++decoded;
        return png.decode(bytes, problem);
    }
    int decoded = 0;
    host::PngDecoder png;
};

// The start-up reads the first scene and decodes its pictures while the screen opens: the load
// takes those instead of decoding them, only the pictures the load itself would decode are
// decoded (none of an inactive object), a picture or a scene that would not read is left to the
// load to tell of, and pictures forgotten (the screen did not open) are never shown by the
// backend that replaces it.
TEST(PictureRule, PicturesPreparedBeforeTheScreenAreTheLoadsAndOnlyTheLoadTellsOfABadOne) {
    test::TempDir data;
    test::ResourceOverlay resources(test::real_resources());
    const std::string good = real_png(40, 30);
    resources.write("ui/good.png", good);
    resources.write("ui/cut.png", good.substr(0, good.size() / 2));
    resources.write("ui/later.png", real_png(8, 8));
    resources.write("scenes/Pictures.json", R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Good", "components": [{"class": "Image", "sprite_path": "ui/good"}]},
        {"name": "Cut", "components": [{"class": "Image", "sprite_path": "ui/cut"}]},
        {"name": "Again", "components": [{"class": "Image", "sprite_path": "ui/good"}]},
        {"name": "Hidden", "active": false, "children": [
            {"name": "Later", "components": [{"class": "Image", "sprite_path": "ui/later"}]}]}]}]})");
    resources.write("scenes/Broken.json", R"({"objects": [)");
    host::HostConfig config;
    config.resources_root = resources.root();
    config.data_dir = data.path();
    host::NullBackend null;
    {
        host::Host host(config, host::Backend{});
        CountingDecoder early;
        host.prepare_pictures("Pictures", early);
        EXPECT_EQ(early.decoded, 2);
        EXPECT_TRUE(host.log().failures().empty()) << "preparing tells nothing";
        CountingDecoder screen;
        host.use_backend(host::Backend{&screen, &null.audio, &null.video});
        ASSERT_TRUE(host.load_now("Pictures"));
        EXPECT_EQ(screen.decoded, 1) << "only the picture that did not decode is tried again";
        const auto sprite = host.find("Canvas/Good").component<host::Image>().sprite();
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(sprite->texture->has_pixels());
        EXPECT_EQ(sprite->texture->width, 40);
        ASSERT_EQ(host.log().failures().size(), 1u);
        EXPECT_NE(host.log().failures()[0].what.find("ui/cut.png is not shown: it does not decode"), std::string::npos);
        EXPECT_EQ(host.notices().posted().size(), 1u);

        host.prepare_pictures("Broken", early);
        EXPECT_EQ(host.log().failures().size(), 1u);
        EXPECT_FALSE(host.load_now("Broken"));
        ASSERT_EQ(host.log().failures().size(), 2u);
        EXPECT_EQ(host.log().failures()[1].routine, "load_scene");
        EXPECT_EQ(host.scene_name(), "Pictures") << "the scene on screen goes on";
    }
    host::Registry::instance().reset_statics();
    {
        host::Host host(config, host::Backend{});
        host::PngDecoder early;
        host.prepare_pictures("Pictures", early);
        host.forget_prepared_pictures();
        host.use_backend(null.backend());
        ASSERT_TRUE(host.load_now("Pictures"));
        const auto sprite = host.find("Canvas/Good").component<host::Image>().sprite();
        ASSERT_TRUE(sprite);
        EXPECT_FALSE(sprite->texture->has_pixels()) << "the null backend's picture, as a start without a screen had";
    }
    host::Registry::instance().reset_statics();
}

// `jiedai check` applies the same rule to every picture file.
TEST(PictureRule, TheCheckNamesAPictureTooLarge) {
    test::ResourceOverlay resources(test::real_resources());
    resources.write("Lumeria/Level 1/3.png", png_header(20000, 20000));
    std::ostringstream out;
    host::run_checks(resources.root(), out);
    EXPECT_NE(out.str().find("Lumeria/Level 1/3.png：這張圖不會顯示：圖片太大（20000 × 20000 像素"),
              std::string::npos) << out.str();
}

}  // namespace
