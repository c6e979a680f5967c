// The SDL backend without a display: text layout, the offscreen canvas and its caches, fonts,
// pointer events and the sound device on the dummy driver.
#include <gtest/gtest.h>

#include <optional>

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "host/host.h"
#include "host/sdl/audio_device.h"
#include "host/sdl/font.h"
#include <sys/stat.h>

#include "host/sdl/text_layout.h"
#include "host/sdl/window.h"
#include "host/ui.h"
#include "support/game_fixture.h"
#include "support/xvfb.h"

namespace {

using host::sdl::break_lines;
using Lines = std::vector<std::string>;

// Every character 10 px wide, whatever its script, so widths are easy to read in the cases.
int fake_width(std::string_view s) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each character counts
    // once by its first byte. "借" takes three bytes but adds one to the count, giving 10 px, as
    // "a" does.
    int chars = 0;
    for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
    return chars * 10;
}

// One row of the table below. `what` serves both as the failure message and, through case_name, as
// the test's name, so two rows must not reduce to the same name.
struct LayoutCase {
    const char* what;
    const char* text;
    int width;
    Lines lines;
};

// GoogleTest finds this overload by the argument's type and prints the description in place of the
// struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.what; }

// "a closing mark stays ..." -> "AClosingMarkStays..."
std::string case_name(const ::testing::TestParamInfo<LayoutCase>& info) {
    std::string name;
    bool up = true;
    for (const char* p = info.param.what; *p; ++p) {
        // Test names may hold only letters, digits and underscores, so other characters are
        // dropped and the next letter is raised. The cast matters because isalnum is undefined for
        // negative char values.
        if (!std::isalnum(static_cast<unsigned char>(*p))) {
            up = true;
            continue;
        }
        name += up ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
        up = false;
    }
    return name;
}

class TextLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutTest, BreaksLinesTheWayChineseAndLatinTextBreak) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(break_lines(c.text, c.width, fake_width), c.lines) << c.what;
}

// At 10 px a character, a width of 40 holds 借方貸方, and the comma after it is glued on, making a 50
// px line. At width 20, 借方 takes three of the five marks and the other two start a new line. At
// width 60, 金幣, a space and 120 would fit, but the number moves down whole, and the space at the
// break disappears.
INSTANTIATE_TEST_SUITE_P(Cases, TextLayoutTest, ::testing::Values(
    LayoutCase{"text that fits stays on one line", "借方與貸方", 100, {"借方與貸方"}},
    LayoutCase{"Chinese breaks between any two characters", "會計科目分類練習", 50, {"會計科目分", "類練習"}},
    LayoutCase{"a closing mark stays at the end of the line before", "借方貸方，增加", 40, {"借方貸方，", "增加"}},
    LayoutCase{"an opening mark moves down with its word", "選出「借方」", 30, {"選出", "「借方」"}},
    LayoutCase{"Latin words break only at spaces", "debit and credit", 100, {"debit and", "credit"}},
    LayoutCase{"a word wider than the box breaks between its letters", "bookkeeping", 50, {"bookk", "eepin", "g"}},
    LayoutCase{"numbers stay whole beside Chinese", "金幣 1200 枚", 60, {"金幣", "1200 枚"}},
    LayoutCase{"newlines always break, and an empty line stays", "第一行\n\n第三行", 200, {"第一行", "", "第三行"}},
    LayoutCase{"no width means no wrapping", "很長很長很長的一行字", 0, {"很長很長很長的一行字"}},
    LayoutCase{"at most three closing marks are glued past the edge", "借方。。。。。", 20, {"借方。。。", "。。"}}),
    case_name);

// Layout cost is counted in measured characters, not timed: it must grow with the text, not
// with its square, on a run of closing marks and on one endless formula.
TEST(TextLayoutCost, StaysLinearOnLongRunsOfClosingMarksAndEndlessWords) {
    // Both texts are hard to break: the first is nearly all closing marks, which may not start a
    // line, and the second is one word of 80,003 characters without a space.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {{"closing marks", "標題" + [] { std::string s; for (int i = 0; i < 20000; ++i) s += "。"; return s; }()},
                 {"a formula", "STR" + [] { std::string s; for (int i = 0; i < 20000; ++i) s += "+(1)"; return s; }()}};
    for (const auto& c : cases) {
        long long measured = 0;
        // Stands in for the font's measuring function and adds up the length of each string it is
        // asked about, so measuring a growing line again and again shows in the total.
        auto counting_width = [&](std::string_view s) {
            const int w = fake_width(s);
            measured += w / 10;
            return w;
        };
        const Lines lines = break_lines(c.text, 300, counting_width);
        const long long chars = fake_width(c.text) / 10;
        // For the 20,002 characters of the first text the limit is about two million. Measuring
        // every prefix of the whole text would take about two hundred million.
        EXPECT_LT(measured, 100 * chars) << c.what;
        // The extra 30 px are the three closing marks of 10 px that may hang past the edge.
        for (const auto& line : lines) EXPECT_LE(fake_width(line), 300 + 30) << c.what;
    }
}

// A line is found by doubling and halving the run of characters it takes, not by measuring the
// line so far again for every character (a line of 100 characters cost 5,050 measured ones).
TEST(TextLayoutCost, ALineCostsAFewMeasuresOfItsLength) {
    // Both texts have 35 characters, or 350 px. The first fits in 400; the second fills exactly 30
    // characters at width 300 and leaves five for the next line.
    struct Case {
        const char* text;
        int width;
        Lines lines;
    } cases[] = {{"答對 8　答錯 4　時間到 0　正確率 66%　用時 0秒　金幣 +8", 400, {"答對 8　答錯 4　時間到 0　正確率 66%　用時 0秒　金幣 +8"}},
                 {"正確是 負債。銀行借款屬於負債：向銀行借入、一年內到期須還本付息的款項", 300,
                  {"正確是 負債。銀行借款屬於負債：向銀行借入、一年內到期須還本", "付息的款項"}}};
    long long measured = 0;
    auto counting_width = [&](std::string_view s) {
        measured += fake_width(s) / 10;
        return fake_width(s);
    };
    for (const Case& c : cases) EXPECT_EQ(break_lines(c.text, c.width, counting_width), c.lines) << c.text;
    std::string long_text;
    // Forty copies of 35 characters make 1,400, enough for about fourteen lines of 100.
    for (int i = 0; i < 40; ++i) long_text += cases[1].text;
    // Starts again from zero, so the short cases above do not count towards the limit.
    measured = 0;
    const Lines lines = break_lines(long_text, 1000, counting_width);
    // The limit is 15 measured characters for each one in the text, here 21,000. Fourteen lines at
    // 5,050 each would come to about 70,000 and fail.
    EXPECT_LT(measured, 15 * fake_width(long_text) / 10);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(fake_width(line), 1000 + 30);
        joined += line;
    }
    // Equal widths mean equal numbers of characters, so no break has lost or repeated one.
    EXPECT_EQ(fake_width(joined), fake_width(long_text));
}

// ---------------------------------------------------------------------------------------------

struct Pixel {
    // Alpha is left out, since Png turns every picture into plain RGB before it is read.
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

// A saved screenshot read back for its pixels. It owns its surface and frees it at the end; a file
// that did not load leaves the surface null, so ok() has to be checked before the size or a pixel
// is asked for.
class Png {
public:
    explicit Png(const std::string& path) : surface_(IMG_Load(path.c_str())) {
        if (surface_) {
            // The conversion gives three bytes a pixel whatever format the file was loaded in,
            // which at() relies on. The loaded surface is freed once the copy exists.
            SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
            SDL_FreeSurface(surface_);
            surface_ = rgb;
        }
    }
    ~Png() { SDL_FreeSurface(surface_); }
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Pixel at(int x, int y) const {
        // Rows are stepped by pitch, not by width times three, because a surface may pad its rows.
        // The coordinates are not checked and must lie inside the picture.
        const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 3;
        return {p[0], p[1], p[2]};
    }
    // Pixels in the rectangle that differ from the given colour.
    int ink(int x0, int y0, int x1, int y1, Pixel paper) const {
        // The right and bottom edges are left out: 560, 320 to 720, 400 covers 160 by 80 pixels,
        // 12,800 in all.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += !(at(x, y) == paper);
        return n;
    }

private:
    SDL_Surface* surface_;
};

// These must match the canvas and panel colours written in kCard, #F5F1E8 and #1F4E79.
const Pixel kPaper{0xF5, 0xF1, 0xE8};
const Pixel kBlue{0x1F, 0x4E, 0x79};

// A scene with one rounded panel and one label, drawn offscreen.
const char* kCard = R"({"objects": [
  {"name": "Canvas", "position": [640, 360], "size": [1280, 720],
   "components": [{"class": "Image", "colour": "#F5F1E8", "raycast": false}],
   "children": [
    {"name": "Panel", "position": [640, 360], "size": [400, 200],
     "components": [{"class": "Image", "colour": "#1F4E79", "corner_radius": 18}]},
    {"name": "Label", "position": [640, 360], "size": [400, 100],
     "components": [{"class": "TextLabel", "text": "借", "size": 60, "colour": "#FFFFFF"}]}
   ]}
]})";

class OffscreenTest : public test::GameTest {
protected:
    // The default size equals the scene's canvas, so scene coordinates can be used directly as
    // pixel coordinates in the screenshots.
    std::unique_ptr<host::sdl::SdlOffscreen> open(int w = 1280, int h = 720) {
        std::string error;
        auto screen = host::sdl::SdlOffscreen::open({w, h, false, ""}, &error);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. On failure the caller receives null.
        EXPECT_TRUE(screen) << error;
        return screen;
    }
    std::string shot(host::sdl::SdlOffscreen& screen, const char* name) {
        const std::string path = (out_.path() / name).string();
        std::string error;
        EXPECT_TRUE(screen.screenshot(host(), path, &error)) << error;
        return path;
    }
    test::TempDir out_;
};

TEST_F(OffscreenTest, AScreenshotThatCannotBeWrittenWholeIsRefusedAndNeverBlocks) {
    write_scene("Card", kCard);
    load("Card");
    auto screen = open();
    const std::string fifo = (out_.path() / "pipe.png").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Three ways to fail: /dev/full opens but refuses the data, a pipe without a reader would hold
    // up a plain open for writing, and the last path lies in a directory that does not exist.
    for (const std::string& path : {std::string("/dev/full"), fifo, (out_.path() / "no/such/dir.png").string()}) {
        std::string error;
        EXPECT_FALSE(screen->screenshot(host(), path, &error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

TEST_F(OffscreenTest, ARoundedPanelKeepsItsCornersClearAndFillsItsMiddle) {
    write_scene("Card", kCard);
    load("Card");
    auto screen = open();
    Png png(shot(*screen, "card.png"));
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 1280);
    // The panel spans 440 to 840 by 260 to 460 with a radius of 18, so the top left arc is centred
    // on (458, 278). Pixel (441, 261) lies about 23 from that centre, outside the arc, while x 459
    // and y 280 are just past where the straight edges begin.
    EXPECT_EQ(png.at(441, 261), kPaper) << "the corner is cut round";
    EXPECT_EQ(png.at(459, 261), kBlue) << "the top edge is straight past the corner";
    EXPECT_EQ(png.at(441, 280), kBlue) << "the left edge is straight below the corner";
    EXPECT_EQ(png.at(438, 360), kPaper);
    // Row 459 is the panel's last and row 460 the first below it, so an error of one pixel either
    // way fails here.
    EXPECT_EQ(png.at(460, 459), kBlue) << "no gap between the bottom band and the corners";
    EXPECT_EQ(png.at(460, 460), kPaper);
}

TEST_F(OffscreenTest, AFrameIsDrawnAndShownOnlyWhenItsPictureChanges) {
    write_scene("Card", kCard);
    load("Card");
    auto screen = open();
    // Applies a change, runs one frame, presents it and returns the running total of pictures
    // shown. An unchanged total means that the present was skipped.
    auto shown_after = [&](auto change) {
        change();
        frames(1);
        screen->present(host());
        return screen->frames_shown();
    };
    EXPECT_EQ(shown_after([] {}), 1u);
    EXPECT_EQ(shown_after([] {}), 1u) << "the same picture again";
    auto& label = component<host::TextLabel>("Canvas/Label");
    EXPECT_EQ(shown_after([&] { label.text = "貸"; }), 2u) << "a text changed";
    EXPECT_EQ(shown_after([&] { object("Canvas/Label").set_position({700, 360, 0}); }), 3u) << "something moved";
    EXPECT_EQ(shown_after([&] { screen->redraw_next(); }), 4u) << "the window was uncovered";
    // A screenshot draws the frame as it is now, shown or not.
    Png before(shot(*screen, "before.png"));
    // No frame is run or presented between this change and the second screenshot, so a difference
    // can come only from the screenshot drawing the label as it stands.
    label.text = "借";
    Png after(shot(*screen, "after.png"));
    int differing = 0;
    for (int y = 320; y < 400; ++y)
        for (int x = 560; x < 840; ++x) differing += !(before.at(x, y) == after.at(x, y));
    EXPECT_GT(differing, 200);
    // The label's change has so far appeared only in a screenshot, so the first present after it
    // still counts as a new picture.
    EXPECT_EQ(shown_after([] {}), 5u);
    // A picture that changes in place (a video frame) is a new picture.
    auto& image = component<host::Image>("Canvas/Panel");
    auto texture = host::Texture::make(4, 4);
    image.set_sprite(host::Sprite::whole(texture));
    EXPECT_EQ(shown_after([] {}), 6u);
    // The sprite and the texture object stay the same; only touch() marks the pixels as new. The
    // call after it changes nothing and must leave the total at seven.
    EXPECT_EQ(shown_after([&] { texture->touch(); }), 7u);
    EXPECT_EQ(shown_after([] {}), 7u);
}

// A picture's channels reach the screen in their order, drawn at its own size (uploaded whole)
// and at another (a scaled copy), whichever way the renderer takes the converted pixels.
TEST_F(OffscreenTest, APictureKeepsItsColoursAtItsOwnSizeAndScaled) {
    write_scene("Card", kCard);
    load("Card");
    auto screen = open();
    const Pixel quarters[4] = {{0xC0, 0x39, 0x2B}, {0x27, 0xAE, 0x60}, {0x1F, 0x4E, 0x79}, {0xF1, 0xC4, 0x0F}};
    // A side of 400 gives a 400 x 200 picture, exactly the panel's size; a side of 2 gives 2 x 2
    // pixels stretched over the same panel.
    for (const int side : {400, 2}) {
        const int w = side, h = side == 2 ? 2 : 200;
        auto texture = host::Texture::make(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The index counts quarters row by row: left or right adds 0 or 1, top or bottom
                // adds 0 or 2. In the 400 x 200 picture, (300, 50) gives 0 * 2 + 1, the top right
                // colour.
                const Pixel& c = quarters[(y >= h / 2) * 2 + (x >= w / 2)];
                std::uint8_t* p = &texture->rgba[(std::size_t(y) * w + x) * 4];
                p[0] = std::uint8_t(c.r), p[1] = std::uint8_t(c.g), p[2] = std::uint8_t(c.b), p[3] = 255;
            }
        texture->touch();
        component<host::Image>("Canvas/Panel").set_sprite(host::Sprite::whole(texture));
        // The card's panel is blue; white replaces it so that the tint does not alter the colours
        // under test.
        component<host::Image>("Canvas/Panel").colour = {255, 255, 255, 255};
        component<host::TextLabel>("Canvas/Label").text.clear();
        Png png(shot(*screen, "quarters.png"));
        ASSERT_TRUE(png.ok());
        // The panel spans 440..840 by 260..460.
        EXPECT_EQ(png.at(480, 290), quarters[0]) << side;
        // The samples keep near the panel's corners. Stretched from 2 x 2, the pixel centres fall
        // at x 540 and 740 and y 310 and 410; a smoothing scaler blends between those, and the
        // samples lie outside them.
        EXPECT_EQ(png.at(800, 290), quarters[1]) << side;
        EXPECT_EQ(png.at(480, 430), quarters[2]) << side;
        EXPECT_EQ(png.at(800, 430), quarters[3]) << side;
    }
}

TEST_F(OffscreenTest, TwoChineseCharactersDrawAsTwoDifferentGlyphsNotAsBoxes) {
    write_scene("Card", kCard);
    load("Card");
    auto screen = open();
    Png first(shot(*screen, "a.png"));
    component<host::TextLabel>("Canvas/Label").text = "貸";
    Png second(shot(*screen, "b.png"));
    // Everything that is not panel blue counts, the softened edges of the strokes included, so
    // this measures how much of the area each glyph touches.
    const int ink_a = first.ink(560, 320, 720, 400, kBlue), ink_b = second.ink(560, 320, 720, 400, kBlue);
    EXPECT_GT(ink_a, 300);
    EXPECT_GT(ink_b, 300);
    // Ink alone proves little, since a font without these characters would draw the same box for
    // both. Comparing the two pictures pixel by pixel rules that out.
    int differing = 0;
    for (int y = 320; y < 400; ++y)
        for (int x = 560; x < 720; ++x) differing += !(first.at(x, y) == second.at(x, y));
    EXPECT_GT(differing, 200) << "both glyphs look the same: the font lacks them";
}

TEST_F(OffscreenTest, TextIsRenderedOnceAndAgainOnlyWhenItsTextSizeOrColourChanges) {
    auto screen = open();
    host::sdl::SdlCanvas& canvas = screen->canvas();
    const host::Rect box{0, 0, 400, 80};
    const host::Colour blue{0x1F, 0x4E, 0x79, 255};
    canvas.text("答對", box, 32, blue, host::TextAlign::Centre);
    canvas.text("答對", box, 32, blue, host::TextAlign::Left);  // alignment is only placement
    canvas.text("答對", box, 32, host::Colour{0x1F, 0x4E, 0x79, 128}, host::TextAlign::Centre);  // nor alpha
    // Three draws share one rendering, so neither the alignment nor the alpha may be part of what
    // the cache looks up.
    EXPECT_EQ(canvas.text_cache().renders(), 1u);
    canvas.text("答錯", box, 32, blue, host::TextAlign::Centre);
    canvas.text("答對", box, 36, blue, host::TextAlign::Centre);
    canvas.text("答對", box, 32, host::Colour{0xC0, 0x39, 0x2B, 255}, host::TextAlign::Centre);
    // The three calls above change one thing each, the text, the size and then the colour, so each
    // adds one rendering to the first.
    EXPECT_EQ(canvas.text_cache().renders(), 4u);
}

// The labels of a scene to come are rendered when it is prepared and wait for it, however long
// the play before it takes, so its first frame renders nothing.
TEST_F(OffscreenTest, APreparedLabelWaitsForItsSceneAndIsNotRenderedAgain) {
    auto screen = open();
    host::sdl::SdlCanvas& canvas = screen->canvas();
    canvas.prepare_text("遊戲結束", {0, 0, 900, 100}, 64, {0xC0, 0x39, 0x2B, 255});
    EXPECT_EQ(canvas.text_cache().renders(), 1u);
    // Ten times the span after which an ordinary label is dropped; without its special standing
    // the prepared one would be gone.
    for (std::uint64_t i = 0; i < 10 * host::sdl::TextCache::kUnusedFrames; ++i) canvas.end_frame();
    // The box has moved but keeps its 900 x 100 size, so its position may not decide whether the
    // rendering is found.
    canvas.text("遊戲結束", {190, 70, 900, 100}, 64, {0xC0, 0x39, 0x2B, 255}, host::TextAlign::Centre);
    EXPECT_EQ(canvas.text_cache().renders(), 1u);
    EXPECT_EQ(canvas.text_cache().entries(), 1u);
    // Counting from zero up to the limit plus one makes kUnusedFrames + 2 frames, enough to be
    // past the limit whichever way its edge is counted.
    for (std::uint64_t i = 0; i <= host::sdl::TextCache::kUnusedFrames + 1; ++i) canvas.end_frame();
    EXPECT_EQ(canvas.text_cache().entries(), 0u) << "once shown, it goes as any other";
}

TEST_F(OffscreenTest, RenderedTextNotDrawnForAWhileIsDropped) {
    auto screen = open();
    host::sdl::SdlCanvas& canvas = screen->canvas();
    // Drawn once and never again, while "2" is drawn on every frame of the loop. The single entry
    // left at the end is therefore "2".
    canvas.text("1", {0, 0, 100, 50}, 32, {}, host::TextAlign::Centre);
    for (std::uint64_t i = 0; i <= host::sdl::TextCache::kUnusedFrames + 1; ++i) {
        canvas.text("2", {0, 0, 100, 50}, 32, {}, host::TextAlign::Centre);
        canvas.end_frame();
    }
    EXPECT_EQ(canvas.text_cache().entries(), 1u);
}

// A new explanation every frame or two (answers given quickly) would otherwise keep a hundred
// and twenty frames' worth of long sentences; a prepared label still waits for its scene.
TEST_F(OffscreenTest, LabelsNoLongerDrawnStayWithinTheSpareBytesAndAPreparedOneStillWaits) {
    auto screen = open();
    host::sdl::SdlCanvas& canvas = screen->canvas();
    const host::Rect wide{0, 0, 1200, 400};
    canvas.prepare_text("遊戲結束", {0, 0, 900, 100}, 64, {0xC0, 0x39, 0x2B, 255});
    // The number in each sentence makes it a new text, so sixty renderings pass through the cache
    // while the short label stays in use throughout.
    for (int n = 0; n < 60; ++n) {
        canvas.text("答對了", {0, 500, 300, 60}, 32, {}, host::TextAlign::Centre);  // on every frame
        canvas.text("第 " + std::to_string(n) + " 題：現金增加記在借方，應收帳款減少記在貸方，兩邊金額相等。", wide,
                    40, {}, host::TextAlign::Left);
        canvas.end_frame();
    }
    const std::uint64_t renders = canvas.text_cache().renders();
    // Makes sure the sentences really were rendered one by one; otherwise the size checks below
    // would pass without testing anything.
    ASSERT_GT(renders, 40u);
    // An average over all entries, short labels included. Three of them are allowed on top of the
    // spare bytes, because labels still in use or waiting are kept as well.
    const std::size_t sentence_bytes = canvas.text_cache().bytes() / canvas.text_cache().entries();
    EXPECT_LE(canvas.text_cache().bytes(), host::sdl::TextCache::kSpareBytes + 3 * sentence_bytes);
    EXPECT_LT(canvas.text_cache().entries(), 20u) << "not sixty sentences of " << sentence_bytes << " bytes";
    canvas.text("答對了", {0, 500, 300, 60}, 32, {}, host::TextAlign::Centre);
    canvas.text("遊戲結束", {190, 70, 900, 100}, 64, {0xC0, 0x39, 0x2B, 255}, host::TextAlign::Centre);
    EXPECT_EQ(canvas.text_cache().renders(), renders) << "the label of every frame and the prepared one are kept";
}

TEST_F(OffscreenTest, ATextureIsUploadedAgainOnlyWhenItsPixelsChange) {
    auto screen = open();
    host::sdl::SdlCanvas& canvas = screen->canvas();
    auto t = host::Texture::make(4, 4);
    const host::Rect all{0, 0, 4, 4}, area{10, 10, 40, 40};
    canvas.texture(*t, all, area, {});
    canvas.texture(*t, all, area, {0x80, 0x80, 0x80, 0xFF});  // a tint is no new upload
    EXPECT_EQ(canvas.texture_cache().uploads(), 1u);
    t->rgba[0] = 255;
    t->touch();
    canvas.texture(*t, all, area, {});
    EXPECT_EQ(canvas.texture_cache().uploads(), 2u);
    // touch() is left out here, so the version stays as it was and the cache has to notice the new
    // pixels in some other way.
    t->rgba.assign(t->rgba.size(), 200);  // changed without a new version (a fresh buffer)
    canvas.texture(*t, all, area, {});
    EXPECT_EQ(canvas.texture_cache().uploads(), 3u);
}

TEST_F(OffscreenTest, ANewTextureAtAFreedOnesAddressIsUploadedEvenWhenItsBufferAndSampleMatch) {
    auto screen = open();
    host::sdl::SdlCanvas& canvas = screen->canvas();
    const host::Rect all{0, 0, 16, 16}, area{10, 10, 40, 40};
    // An optional builds its value in its own storage, so the second texture is certain to have
    // the first one's address.
    std::optional<host::Texture> slot;
    slot.emplace();
    slot->width = slot->height = 16;
    slot->rgba.assign(16 * 16 * 4, 255);
    slot->touch();
    canvas.texture(*slot, all, area, {});
    // The next picture lives at the same address, in the same buffer, made the same way, and
    // differs only in a pixel the cache's sample skips.
    std::vector<std::uint8_t> buffer = std::move(slot->rgba);
    slot.reset();
    // Byte 4 is the red of the second pixel, the only difference between the two pictures.
    buffer[4] = 0;
    slot.emplace();
    slot->width = slot->height = 16;
    // Moving the vector back hands over the same memory, so the data pointer matches too. Both
    // textures get one touch(), so a version counted separately for each texture would also be
    // equal, and a cache that trusted any of these would show the old picture.
    slot->rgba = std::move(buffer);
    slot->touch();
    canvas.texture(*slot, all, area, {});
    EXPECT_EQ(canvas.texture_cache().uploads(), 2u);
}

TEST_F(OffscreenTest, APictureDrawnAtAnotherSizeIsScaledOnceAndNotAgainEachFrame) {
    auto screen = open();
    host::sdl::SdlCanvas& canvas = screen->canvas();
    auto t = host::Texture::make(100, 100);
    for (int frame = 0; frame < 3; ++frame) {
        canvas.texture(*t, {0, 0, 100, 100}, {10, 10, 40, 40}, {});
        canvas.end_frame();
    }
    // The three frames draw 100 x 100 pixels into the same 40 x 40 area, so one upload has to
    // serve them all.
    EXPECT_EQ(canvas.texture_cache().uploads(), 1u);
    // Nineteen different widths within one frame, as when a picture grows on screen; each needs
    // its own scaled copy if none is dropped.
    for (int size = 41; size < 60; ++size) canvas.texture(*t, {0, 0, 100, 100}, {10, 10, float(size), 40}, {});
    EXPECT_LE(canvas.texture_cache().scaled_copies(), host::sdl::TextureCache::kScaledCopies)
        << "a growing picture keeps a few copies, not one per size";
}

TEST_F(OffscreenTest, PicturesShownOneAfterAnotherStayWithinTheUploadBudget) {
    auto screen = open();
    host::sdl::SdlCanvas& canvas = screen->canvas();
    std::vector<std::shared_ptr<host::Texture>> cards;  // all alive: only the cache may let go
    for (int n = 0; n < 60; ++n) {
        cards.push_back(host::Texture::make(420, 560));
        canvas.texture(*cards.back(), {0, 0, 420, 560}, {0, 0, 420, 560}, {});
        canvas.end_frame();
    }
    const std::size_t card_bytes = 420 * 560 * 4;
    // A card takes 940,800 bytes, so keeping all sixty would need about 56 MB. Two cards are
    // allowed beyond the budget for those still in use.
    EXPECT_LE(canvas.texture_cache().entries() * card_bytes, host::sdl::TextureCache::kSpareBytes + 2 * card_bytes);
}

TEST_F(OffscreenTest, AnUprightWindowLetterboxesTheCanvasIntoItsMiddle) {
    write_scene("Card", kCard);
    load("Card");
    auto screen = open(720, 1280);
    Png png(shot(*screen, "tall.png"));
    ASSERT_TRUE(png.ok());
    ASSERT_EQ(png.height(), 1280);
    const Pixel bars{host::sdl::kLetterbox.r, host::sdl::kLetterbox.g, host::sdl::kLetterbox.b};
    // The canvas shrinks by 720 / 1280 to 405 rows and sits from about 437 to 842, so rows 100 and
    // 1200 are both in the bars.
    EXPECT_EQ(png.at(360, 100), bars);
    EXPECT_EQ(png.at(360, 1200), bars);
    EXPECT_EQ(png.at(20, 460), kPaper) << "the canvas is 720 x 405 from y 437";
    // The panel covers about 248 to 472 across, so x 270 is inside it but well clear of the
    // label's glyph at 360.
    EXPECT_EQ(png.at(270, 640), kBlue) << "the panel is at the canvas centre";
}

// The rows of the panel that hold the label's white ink: the text's drawn height.
int ink_rows(const Png& png, int x0, int y0, int x1, int y1) {
    int rows = 0;
    for (int y = y0; y < y1; ++y) {
        bool ink = false;
        // Only pure white counts, so the softened edges are ignored, and the scan of a row ends at
        // its first white pixel.
        for (int x = x0; x < x1 && !ink; ++x) ink = png.at(x, y) == Pixel{255, 255, 255};
        rows += ink;
    }
    return rows;
}

TEST_F(OffscreenTest, ATurnedCanvasIsDrawnAlongATallScreenAndItsScreenshotIsTheRightWayUp) {
    write_scene("Card", kCard);
    load("Card");
    auto flat = open();
    Png landscape(shot(*flat, "flat.png"));
    // The turned canvas is 1920 x 1080 on this screen, 1.5 times the flat one, so every length in
    // the flat picture can be compared after multiplying by 1.5.
    auto screen = open(1080, 1920);
    screen->canvas().set_turn_portrait(true);
    Png turned(shot(*screen, "turned.png"));
    ASSERT_TRUE(turned.ok());
    EXPECT_TRUE(screen->canvas().turned());
    ASSERT_EQ(turned.width(), 1920);
    ASSERT_EQ(turned.height(), 1080);
    // The panel's half height of 100 becomes 150, putting its top edge at 540 - 150 = 390. Row 400
    // is just inside and row 380 just outside.
    EXPECT_EQ(turned.at(960, 540 - 140), kBlue) << "the panel at the middle, 1.5 times as large";
    EXPECT_EQ(turned.at(960, 540 - 160), kPaper);
    // The two areas are the same panel at both scales: 440 to 840 by 260 to 460, and each number
    // of the second is that panel's edge around (960, 540).
    const int flat_rows = ink_rows(landscape, 440, 260, 840, 460);
    const int turned_rows = ink_rows(turned, 660, 390, 1260, 690);
    EXPECT_GT(flat_rows, 30);
    // The three rows of slack allow for rounding in the glyph's outline; text left at its flat
    // size would miss by far more, since it has over 30 rows.
    EXPECT_NEAR(turned_rows, flat_rows * 1.5, 3) << "the text is drawn at 1.5 times its size";
    // 不旋轉: the same tall screen letterboxes the canvas upright again.
    screen->canvas().set_turn_portrait(false);
    // Upright, the scale is 1080 / 1280, so the canvas is about 607 rows high from row 656. The
    // panel then begins near row 876, which puts row 900 on it and above the label.
    Png upright(shot(*screen, "upright.png"));
    EXPECT_FALSE(screen->canvas().turned());
    ASSERT_EQ(upright.height(), 1920);
    const Pixel bars{host::sdl::kLetterbox.r, host::sdl::kLetterbox.g, host::sdl::kLetterbox.b};
    EXPECT_EQ(upright.at(540, 200), bars);
    EXPECT_EQ(upright.at(540, 900), kBlue) << "the panel, above its label";
}

TEST(FontTest, AFontFileWithoutChineseOrNoFileIsRefusedWithAMessageSayingWhatToInstall) {
    test::TempDir dir;
    const std::string not_a_font = (dir.path() / "notes.ttf").string();
    std::ofstream(not_a_font) << "not a font";
    for (const std::string& path : {not_a_font, (dir.path() / "missing.ttf").string()}) {
        try {
            host::sdl::find_cjk_face(path);
            // Reached only when no exception came; it records the failure and lets the loop go on
            // to the other path.
            ADD_FAILURE() << path << " was accepted";
        } catch (const host::sdl::FontError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    try {
        host::sdl::find_cjk_face(not_a_font);
    } catch (const host::sdl::FontError& e) {
        // The message must also name the package to install, not just the file that was refused.
        EXPECT_NE(std::string(e.what()).find("fonts-noto-cjk"), std::string::npos) << e.what();
    }
}

TEST(FontTest, FontconfigFindsTheTraditionalChineseFace) {
    // An empty path leaves the choice to the system's fonts. The Noto CJK fonts come as one family
    // per region, so the name is checked down to its TC ending.
    const host::sdl::FontFace face = host::sdl::find_cjk_face("");
    EXPECT_EQ(face.family, "Noto Sans CJK TC") << face.file << " face " << face.index;
}

// ---------------------------------------------------------------------------------------------

const char* kBoard = R"({"objects": [
  {"name": "Left", "position": [300, 300], "size": [200, 100],
   "components": [{"class": "Image"}, {"class": "DropCell"}]},
  {"name": "Home", "position": [640, 300], "size": [200, 100],
   "components": [{"class": "Image"}, {"class": "DropCell"}],
   "children": [{"name": "Cash", "position": [640, 300], "size": [160, 60],
                 "components": [{"class": "Image"}, {"class": "DragItem"}]}]}
]})";

class PointerInputTest : public test::GameTest {
protected:
    // Each test starts with Cash on Home, so Left as its parent proves that a drag was carried
    // through.
    PointerInputTest() {
        write_scene("Board", kBoard);
        load("Board");
    }
    // Builds the event the way SDL would deliver it. Fingers are given as fractions of the window,
    // so 640, 300 becomes 0.5 and about 0.417, while the mouse is given in whole pixels.
    void send(Uint32 type, float x, float y, SDL_FingerID finger = 1) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_FINGERDOWN || type == SDL_FINGERMOTION || type == SDL_FINGERUP) {
            e.tfinger.fingerId = finger;
            e.tfinger.x = x / 1280.0f;
            e.tfinger.y = y / 720.0f;
        } else if (type == SDL_MOUSEMOTION) {
            e.motion.which = mouse_;
            e.motion.x = int(x), e.motion.y = int(y);
        } else {
            e.button.which = mouse_;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(x), e.button.y = int(y);
        }
        // Events that are to be ignored, such as those of a second finger, must be reported as
        // handled too, since they are sent through here as well.
        EXPECT_TRUE(input_.handle(e, host()));
    }
    std::string parent() { return host().find_by_name("Cash")->parent()->name(); }
    host::sdl::PointerInput input_;
    Uint32 mouse_ = 0;
};

// Press, move and release all arrive before a single frame runs, so none of them may be lost or
// merged away.
TEST_F(PointerInputTest, AMouseDragMovesTheItemOnTheNextFrame) {
    send(SDL_MOUSEBUTTONDOWN, 640, 300);
    send(SDL_MOUSEMOTION, 400, 300);
    send(SDL_MOUSEBUTTONUP, 300, 300);
    frames(1);
    EXPECT_EQ(parent(), "Left");
}

TEST_F(PointerInputTest, AFingerIsThePointerAndTheMouseEventsMadeUpFromItAreIgnored) {
    send(SDL_FINGERDOWN, 640, 300);
    // SDL marks mouse events it makes up from a touch with this id; the presses sent from here on
    // carry it.
    mouse_ = SDL_TOUCH_MOUSEID;
    send(SDL_MOUSEBUTTONDOWN, 640, 300);
    send(SDL_MOUSEBUTTONUP, 640, 300);  // had it counted, the drop would be back on Home
    send(SDL_FINGERDOWN, 900, 600, 2);  // a second finger is ignored
    send(SDL_FINGERUP, 900, 600, 2);
    // The first finger's drag must still be running after the ignored events, or this move and the
    // release over Left would have nothing to drop.
    send(SDL_FINGERMOTION, 350, 300);
    send(SDL_FINGERUP, 300, 300);
    frames(1);
    EXPECT_EQ(parent(), "Left");
}

TEST_F(PointerInputTest, LosingFocusMidDragReleasesThePointerWhereItLastWas) {
    send(SDL_MOUSEBUTTONDOWN, 640, 300);
    // x 310 is within Left, which spans 200 to 400, so a release at the last known position drops
    // the item there.
    send(SDL_MOUSEMOTION, 310, 300);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Passed on directly, since no particular answer is asked for on a window event.
    input_.handle(lost, host());
    frames(1);
    EXPECT_EQ(parent(), "Left");
    EXPECT_EQ(host().dragging(), nullptr);
}

TEST_F(PointerInputTest, OnATurnedCanvasTheMouseAndAFingerAreMappedThroughTheTurn) {
    std::string error;
    auto screen = host::sdl::SdlOffscreen::open({1080, 1920, false, ""}, &error);
    ASSERT_TRUE(screen) << error;
    screen->canvas().set_turn_portrait(true);
    // The canvas is presented once with the turn set before turned() is asked and any event is
    // mapped.
    screen->present(host());
    ASSERT_TRUE(screen->canvas().turned());
    input_.map_through(&screen->canvas());
    // Canvas (640, 300), Home, is window (630, 960); canvas (300, 300), Left, is window (630, 450).
    send(SDL_MOUSEBUTTONDOWN, 630, 960);
    send(SDL_MOUSEMOTION, 630, 700);
    send(SDL_MOUSEBUTTONUP, 630, 450);
    frames(1);
    EXPECT_EQ(parent(), "Left");
    // A finger, normalised over the window, from Left back home.
    auto finger = [&](Uint32 type, float x, float y) {
        // send() divides by the size of a flat 1280 x 720 window, so this tall one needs fractions
        // of its own.
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 1;
        e.tfinger.x = x / 1080, e.tfinger.y = y / 1920;
        EXPECT_TRUE(input_.handle(e, host()));
    };
    finger(SDL_FINGERDOWN, 630, 450);
    finger(SDL_FINGERMOTION, 630, 700);
    finger(SDL_FINGERUP, 630, 960);
    frames(1);
    EXPECT_EQ(parent(), "Home");
    // The input belongs to the fixture and outlives the local screen, so the pointer to its canvas
    // is taken away before the screen is destroyed.
    input_.map_through(nullptr);
}

// Runs with the named environment variables unset, putting them back afterwards.
template <class F>
void without_env(std::initializer_list<const char*> names, F f) {
    // The values are copied before anything is unset, because the pointers from getenv need not
    // stay valid afterwards. A name that had no value is not saved.
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* n : names)
        if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
    for (const char* n : names) unsetenv(n);
    // A failed ASSERT inside f returns from f alone, so the variables are still put back.
    f();
    for (const auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
}

TEST(WindowOpenTest, WithNoDisplayTheWindowRefusesToOpenRatherThanRunUnseen) {
    // The first two variables lead to a display server, and the third could name a driver that
    // needs none; all three have to go for the refusal to be tested.
    without_env({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, [] {
        std::string error;
        auto window = host::sdl::SdlWindow::open({}, &error);
        EXPECT_EQ(window, nullptr);
        EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    });
}

bool gpu_render_node() {
    std::error_code ec;
    // With an error code a missing /dev/dri gives an empty loop instead of an exception, and so
    // the answer false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

TEST(WindowOpenTest, WithNoGpuTheWindowTakesTheSoftwareRendererWithoutLoadingOpenGLAndAnEmptyDriverForcesNothing) {
    if (!test::installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    // With a render node present the window may rightly choose an accelerated renderer, so the
    // test would say nothing about the fallback.
    if (gpu_render_node()) GTEST_SKIP() << "this machine has a GPU render node";
    test::Xvfb x("1280x720x24");
    ASSERT_TRUE(x.started());
    without_env({"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_FRAMEBUFFER_ACCELERATION"}, [&] {
        setenv("DISPLAY", x.display().c_str(), 1);
        // Set but empty, which is not the same as unset: the name must be taken as no choice at
        // all, not as a driver called "".
        setenv("SDL_RENDER_DRIVER", "", 1);
        std::string error;
        auto window = host::sdl::SdlWindow::open({}, &error);
        ASSERT_TRUE(window) << error;
        EXPECT_EQ(window->renderer_name(), "software");
        // Lists the files mapped into this process, so a library that was loaded shows up here
        // even if the renderer finally chosen does not use it.
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line))
            for (const char* gl : {"libGL", "libEGL", "libgallium", "_dri.so", "libLLVM"})
                EXPECT_EQ(line.find(gl), std::string::npos) << "OpenGL was loaded: " << line;
        // The window is closed while the X server is still running, and the driver variable is
        // removed by hand because it is not among the names put back.
        window.reset();
        unsetenv("SDL_RENDER_DRIVER");
    });
}

// ---------------------------------------------------------------------------------------------

class AudioTest : public test::GameTest {};

TEST_F(AudioTest, OnTheDummyDriverVoicesPlayAndEndAndOneLineSaysTheGameIsSilent) {
    // On a real sound device the game would not be silent, and the log line counted below would
    // not be expected.
    ASSERT_STREQ(SDL_getenv("SDL_AUDIODRIVER"), "dummy") << "the test runner sets the dummy driver";
    host::sdl::SdlAudioDevice audio;
    const std::string clip = (test::real_resources() / "audio/right.wav").string();
    const int voice = audio.play(clip, 0.5f, false);
    ASSERT_GT(voice, 0);
    EXPECT_TRUE(audio.playing(voice));
    const int second = audio.play(clip, 1.0f, false);
    // The same clip plays twice at once; stopping the first voice must leave the second alone, so
    // voices are told apart by number and not by file.
    audio.stop(voice);
    EXPECT_FALSE(audio.playing(voice));
    EXPECT_TRUE(audio.playing(second));
    int silent_lines = 0;
    for (const auto& line : log_lines()) silent_lines += line.find("runs silent") != std::string::npos;
    // Two sounds were started, yet the notice appears once, so it is not repeated for each play.
    EXPECT_EQ(silent_lines, 1);
}

TEST_F(AudioTest, ALoopingClipStreamsAsMusicAndAnUnreadableFileIsLoggedOnceAndPlaysNothing) {
    host::sdl::SdlAudioDevice audio;
    const int music = audio.play((test::real_resources() / "audio/bgm.ogg").string(), 0.4f, true);
    ASSERT_GT(music, 0);
    EXPECT_TRUE(audio.playing(music));
    test::TempDir dir;
    const std::string broken = (dir.path() / "broken.wav").string();
    // Begins like a WAV file but has no valid contents, so opening it works and reading it as
    // sound fails.
    std::ofstream(broken) << "RIFF nonsense";
    EXPECT_EQ(audio.play(broken, 1, false), 0);
    EXPECT_EQ(audio.play(broken, 1, false), 0);
    int lines = 0;
    for (const auto& line : log_lines()) lines += line.find(broken) != std::string::npos;
    // Both attempts return 0, but only the first may write to the log.
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(audio.playing(music));
}

// Watches what SDL and its libraries allocate, passing every call on to the allocator in use.
class LargestSdlAllocation {
public:
    LargestSdlAllocation() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        // The static outlives each watcher, so it is cleared for every new one.
        largest_ = 0;
        // The lambdas capture nothing, which lets them turn into function pointers; the comma
        // notes the size and then makes the real call. Since the memory still comes from the
        // original allocator, blocks made before, during or after the watch can be freed on either
        // side of it.
        SDL_SetMemoryFunctions(
            [](std::size_t n) { return note(n), malloc_(n); },
            [](std::size_t count, std::size_t n) { return note(count * n), calloc_(count, n); },
            [](void* p, std::size_t n) { return note(n), realloc_(p, n); }, free_);
    }
    ~LargestSdlAllocation() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    std::size_t bytes() const { return largest_; }

private:
    // Keeps the largest single request, not the sum, and notes it before the call, so a request
    // that then fails counts too.
    static void note(std::size_t n) { largest_ = std::max(largest_, n); }
    static inline SDL_malloc_func malloc_ = nullptr;
    static inline SDL_calloc_func calloc_ = nullptr;
    static inline SDL_realloc_func realloc_ = nullptr;
    static inline SDL_free_func free_ = nullptr;
    static inline std::size_t largest_ = 0;
};

// A WAV file may claim far more samples than it holds (the fuzzer's 645-byte file claims 3 GB,
// which the mixer's own reader tried to allocate): it plays what it holds, and a sound that
// really is too long once converted is refused with its name.
TEST_F(AudioTest, AWaveIsReadForTheSamplesItHoldsAndOneTooLongIsRefusedByName) {
    host::sdl::SdlAudioDevice audio;
    test::TempDir dir;
    // Builds a mono 16-bit WAV whose header claims `declared` bytes of sound while only `held`
    // bytes follow.
    auto wave = [](std::uint32_t declared, std::uint32_t held, std::uint32_t rate) {
        auto le = [](std::string& s, std::uint32_t v, int bytes) {
            // Writes the lowest byte first, as WAV requires: 44100 is 0xAC44, so four bytes come
            // out as 44 AC 00 00.
            for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xff);
        };
        std::string w = "RIFF";
        // The RIFF size leaves out its own first 8 bytes, so it is the other 36 bytes of the
        // header plus the sound, and it repeats the false claim when there is one.
        le(w, 36 + declared, 4);
        w += "WAVEfmt ";
        le(w, 16, 4), le(w, 1, 2), le(w, 1, 2), le(w, rate, 4), le(w, rate * 2, 4), le(w, 2, 2), le(w, 16, 2);
        w += "data";
        le(w, declared, 4);
        w += std::string(held, '\x10');
        return w;
    };
    const std::string claims = (dir.path() / "claims.wav").string();
    // The header claims about 3.1 billion bytes, but only 600 follow, which is 300 samples.
    std::ofstream(claims, std::ios::binary) << wave(0xbbbfd59c, 600, 44100);
    {
        // Watches this one play only; the block ends before the long sound, whose large buffers
        // would break the limit of 1 MB.
        const LargestSdlAllocation largest;
        EXPECT_GT(audio.play(claims, 1, false), 0);
        EXPECT_LT(largest.bytes(), std::size_t{1} << 20);
    }
    const std::string endless = (dir.path() / "endless.wav").string();
    // Here the claim is true, so the refusal comes from the length alone: 40 MB times 5.5 is about
    // 220 MB once converted.
    std::ofstream(endless, std::ios::binary) << wave(40u << 20, 40u << 20, 8000);  // 40 MB at 8 kHz: 5.5 times as much at the device's rate
    EXPECT_EQ(audio.play(endless, 1, false), 0);
    int lines = 0;
    for (const auto& line : log_lines()) lines += line.find("endless.wav") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
