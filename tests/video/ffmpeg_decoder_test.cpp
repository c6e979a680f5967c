/*
 * Opens the game's real clips with the FFmpeg decoder and checks their size, length and decoded
 * pixels. The decoder's open gives a stream, or nothing for a file it refuses, and the stream's
 * frame_at writes a picture into a texture and tells whether it is a new one. A stream remembers
 * the last frame it gave, so the order of the frame_at calls inside a test matters. Pictures are
 * judged by the page colour at one point or by the share of blue in a box, since lossy video never
 * gives exact colours. The last test makes its own clips with the ffmpeg program.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/null_backend.h"
#include "host/sdl/video_ffmpeg.h"
#include "support/game_fixture.h"

namespace {

std::string video(const std::string& name) { return (test::real_resources() / "video" / name).string(); }

// Binary mode keeps the bytes as they are. mp4_duration takes the contents of a clip, not its
// path. A file that cannot be opened gives an empty string.
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Share of the pixels in a box that are the game's deep blue (the title and card texts).
double blue_share(const host::Texture& t, int x0, int y0, int x1, int y1) {
    // The box leaves out x1 and y1 and must not be empty, because the count is divided by its area
    // at the end.
    int blue = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Four bytes a pixel, row after row with no padding. The cast comes first so that the
            // whole index is worked out as size_t.
            const std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4];
            // Each channel may be up to 23 steps off, which absorbs the colour shifts of video
            // compression and blended glyph edges.
            if (std::abs(p[0] - 0x1F) < 24 && std::abs(p[1] - 0x4E) < 24 && std::abs(p[2] - 0x79) < 24) ++blue;
        }
    return static_cast<double>(blue) / ((x1 - x0) * (y1 - y0));
}

// The colours may be 4 steps off, but alpha must be exactly 255.
void expect_page_colour(const host::Texture& t, int x, int y) {
    const std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4];
    EXPECT_NEAR(p[0], 0xF5, 4);
    EXPECT_NEAR(p[1], 0xF1, 4);
    EXPECT_NEAR(p[2], 0xE8, 4);
    EXPECT_EQ(p[3], 255);
}

class FfmpegDecoder : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for every test, so no decoder is shared between tests.
    std::unique_ptr<host::VideoDecoder> decoder = host::sdl::make_ffmpeg_video_decoder();
};

TEST_F(FfmpegDecoder, opens_the_opening_clip_with_its_size_and_the_same_duration_the_null_backend_reads) {
    auto stream = decoder->open(video("opening.mp4"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->width(), 1280);
    EXPECT_EQ(stream->height(), 720);
    EXPECT_NEAR(stream->duration(), 6.0, 0.05);
    // The null backend's reading is held to a tighter limit than the round 6.0, so headless runs
    // and real playback agree on when a clip ends.
    EXPECT_NEAR(stream->duration(), host::mp4_duration(file_bytes(video("opening.mp4"))), 0.02);

    auto gameover = decoder->open(video("gameover.mp4"));
    ASSERT_TRUE(gameover);
    EXPECT_EQ(gameover->width(), 512);
    EXPECT_EQ(gameover->height(), 512);
    EXPECT_NEAR(gameover->duration(), host::mp4_duration(file_bytes(video("gameover.mp4"))), 0.02);
}

TEST_F(FfmpegDecoder, gives_each_frame_once_in_rgba_at_the_clip_size) {
    auto stream = decoder->open(video("opening.mp4"));
    host::Texture out;
    ASSERT_TRUE(stream->frame_at(0.0, out));
    ASSERT_EQ(out.width, 1280);
    ASSERT_EQ(out.height, 720);
    ASSERT_EQ(out.rgba.size(), 1280u * 720u * 4u);
    // This point lies above the title's box, which starts at y 130, so it shows the plain page.
    expect_page_colour(out, 640, 40);
    EXPECT_LT(blue_share(out, 340, 130, 940, 250), 0.01) << "the title has not come in yet";
    EXPECT_FALSE(stream->frame_at(0.0, out)) << "no new frame since the last call";
    // At 30 fps the second frame starts at 1/30 s, which is 2/60. A call at 1/60 still falls
    // within the first frame.
    EXPECT_FALSE(stream->frame_at(1.0 / 60, out)) << "a 30 fps clip has no new frame half a frame on";
    EXPECT_TRUE(stream->frame_at(2.0 / 60, out));
}

TEST_F(FfmpegDecoder, jumps_ahead_goes_back_to_the_start_and_holds_the_last_frame_at_the_end) {
    auto stream = decoder->open(video("opening.mp4"));
    host::Texture out;
    ASSERT_TRUE(stream->frame_at(5.9, out));
    EXPECT_GT(blue_share(out, 340, 130, 940, 250), 0.15) << "the title is on show";
    EXPECT_GT(blue_share(out, 68, 420, 1212, 500), 0.03) << "so are the five category cards";

    ASSERT_TRUE(stream->frame_at(0.0, out)) << "time going back starts the clip over";
    EXPECT_LT(blue_share(out, 340, 130, 940, 250), 0.01);

    // A time far past the 6 second clip gives its last frame. That is new after the frame at 0.0,
    // so the call answers true once, and the next one answers false.
    ASSERT_TRUE(stream->frame_at(100.0, out));
    EXPECT_GT(blue_share(out, 340, 130, 940, 250), 0.15);
    EXPECT_FALSE(stream->frame_at(101.0, out)) << "after the last frame nothing new comes";
}

TEST_F(FfmpegDecoder, scales_into_a_render_texture_of_its_own_size) {
    auto stream = decoder->open(video("opening.mp4"));
    // A texture that already has a size keeps it, whereas the empty ones above took the clip's.
    // The title box shrinks with the picture: x 340 to 940 times 512/1280 is 136 to 376, and y 130
    // to 250 times 512/720 is about 92 to 178.
    auto target = host::Texture::make(512, 512);
    ASSERT_TRUE(stream->frame_at(5.9, *target));
    EXPECT_EQ(target->width, 512);
    EXPECT_EQ(target->height, 512);
    EXPECT_EQ(target->rgba.size(), 512u * 512u * 4u);
    // The title band of the 720-high picture lands 512/720 as high.
    EXPECT_GT(blue_share(*target, 136, 92, 376, 178), 0.15);
}

TEST_F(FfmpegDecoder, refuses_what_is_not_a_video_file_without_throwing) {
    // Covers no file, sound without pictures, plain text, a network address and an FFmpeg protocol
    // prefix. The last one names a good clip, so it must be refused for its prefix and not for its
    // contents.
    for (const std::string& file : {video("missing.mp4"), (test::real_resources() / "audio/bgm.ogg").string(),
                                    (test::real_resources() / "ExcelData/CharacterCC.csv").string(),
                                    std::string("http://127.0.0.1:9/opening.mp4"), std::string("concat:") + video("opening.mp4")}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(decoder->open(file));
    }
}

}  // namespace

namespace {

TEST_F(FfmpegDecoder, refuses_a_clip_far_larger_than_the_canvas_needs) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg program to make the clip";
    test::TempDir dir;
    // Makes a one-frame clip of the given size and returns its path. The single quotes keep a path
    // with spaces together in the shell.
    const auto make = [&](const char* size) {
        const std::string file = (dir.path() / (std::string(size) + ".mp4")).string();
        const std::string command = std::string("ffmpeg -loglevel error -y -f lavfi -i color=c=black:s=") + size +
                                    ":d=0.1 -frames:v 1 -c:v mpeg4 '" + file + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return file;
    };
    // Each clip is too large in one direction only, so width and height are limited separately.
    // 4000 x 16 has far fewer pixels than 1280 x 720, and a limit on area alone would let it
    // through.
    EXPECT_FALSE(decoder->open(make("4000x16")));
    EXPECT_FALSE(decoder->open(make("16x2000")));
    // Made by the same command, so the two refusals above come from the size and not from the
    // codec.
    EXPECT_TRUE(decoder->open(make("1280x720")));
}

}  // namespace
