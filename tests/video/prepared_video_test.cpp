// A clip prepared ahead opens at once and plays as one opened on the spot; the health meter
// prepares the game-over clip from the first miss of a stage, and with it the screen's labels, a
// few a frame, the misses' lines included; a clip that has ended gives its stream back.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "flow/health.h"
#include "host/host.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/null_backend.h"
#include "host/sdl/lazy_video.h"
#include "host/sdl/video_ffmpeg.h"
#include "host/texture.h"
#include "host/video.h"
#include "quiz/classification_quiz.h"
#include "support/game_fixture.h"

namespace {

std::string video(const std::string& name) { return (test::real_resources() / "video" / name).string(); }

class LazyVideo : public ::testing::Test {
protected:
    void SetUp() override {
        const auto module = std::filesystem::path(JIEDAI_BINARY).parent_path() / "jiedai_video.so";
        setenv("JIEDAI_VIDEO_MODULE", module.c_str(), 1);
    }
    void TearDown() override { unsetenv("JIEDAI_VIDEO_MODULE"); }
};

// The frames a stream shows over its first second, as their first pixels.
std::vector<std::uint32_t> first_second(host::VideoStream& stream) {
    std::vector<std::uint32_t> seen;
    host::Texture out;
    for (int i = 0; i < 60; ++i)
        if (stream.frame_at(i / 60.0, out) && !out.rgba.empty())
            seen.push_back(out.rgba[0] | out.rgba[out.rgba.size() / 2] << 8 | std::uint32_t(out.rgba.back()) << 16);
    return seen;
}

TEST_F(LazyVideo, APreparedClipOpensAsTheSameStreamAndAnotherFileIsOpenedOnTheSpot) {
    host::sdl::LazyVideoDecoder lazy;
    lazy.prepare(video("gameover.mp4"));
    auto prepared = lazy.open(video("gameover.mp4"));
    ASSERT_TRUE(prepared);
    auto plain = host::sdl::make_ffmpeg_video_decoder()->open(video("gameover.mp4"));
    ASSERT_TRUE(plain);
    EXPECT_DOUBLE_EQ(prepared->duration(), plain->duration());
    const auto frames = first_second(*prepared);
    EXPECT_GT(frames.size(), 10u);
    EXPECT_EQ(frames, first_second(*plain)) << "the prepared stream starts at its first frame";
    // Taken once: the next open of the file opens it afresh.
    EXPECT_TRUE(lazy.open(video("gameover.mp4")));
    lazy.prepare(video("no-such-clip.mp4"));
    EXPECT_FALSE(lazy.open(video("no-such-clip.mp4")));
}

TEST_F(LazyVideo, APreparationLeftUnusedEndsWithTheDecoder) {
    host::sdl::LazyVideoDecoder lazy;
    lazy.prepare(video("gameover.mp4"));
}

// Counts what the host asks the decoder to prepare, and the streams open.
class PreparingDecoder : public host::NullVideoDecoder {
public:
    void prepare(const std::string& file) override { prepared.push_back(file); }
    std::unique_ptr<host::VideoStream> open(const std::string& file) override {
        auto stream = host::NullVideoDecoder::open(file);
        return stream ? std::make_unique<Counted>(std::move(stream), open_streams) : nullptr;
    }
    std::vector<std::string> prepared;
    int open_streams = 0;

private:
    class Counted : public host::VideoStream {
    public:
        Counted(std::unique_ptr<host::VideoStream> inner, int& count) : inner_(std::move(inner)), count_(count) { ++count_; }
        ~Counted() override { --count_; }
        int width() const override { return inner_->width(); }
        int height() const override { return inner_->height(); }
        double duration() const override { return inner_->duration(); }
        bool frame_at(double t, host::Texture& out) override { return inner_->frame_at(t, out); }

    private:
        std::unique_ptr<host::VideoStream> inner_;
        int& count_;
    };
};

// Writes down the labels the host hands on ahead of a scene.
class RecordingTexts : public host::TextPreparer {
public:
    void prepare_text(const std::string& utf8, host::Rect box, float size, host::Colour colour) override {
        labels.push_back({utf8, box.w, size, colour.to_string()});
    }
    struct Label {
        std::string text;
        float width, size;
        std::string colour;
        bool operator==(const Label&) const = default;
    };
    std::vector<Label> labels;
};

struct NullHost {
    NullHost() {
        app::Options options;
        options.resources = test::real_resources();
        options.data_dir = data.path();
        options.seed = 1;
        options.control = true;
        options.headless = true;  // a script plays each stage as it opens
        host = app::make_host(options, host::Backend{&images, &audio, &decoder, &texts});
    }
    ~NullHost() {
        host.reset();
        host::Registry::instance().reset_statics();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            const std::size_t before = texts.labels.size();
            host->frame(host::Host::kHeadlessStep);
            most_labels_a_frame = std::max(most_labels_a_frame, texts.labels.size() - before);
        }
    }
    void click(const std::string& path) {
        const host::Vec3 at = host->find(path).position();
        host->pointer_now(host::Host::PointerPhase::Down, at.x, at.y);
        host->pointer_now(host::Host::PointerPhase::Up, at.x, at.y);
    }
    std::size_t most_labels_a_frame = 0;
    test::TempDir data;
    host::NullImageDecoder images;
    host::NullAudioDevice audio;
    PreparingDecoder decoder;
    RecordingTexts texts;
    std::unique_ptr<host::Host> host;
};

TEST(EndedClip, GivesItsStreamBackKeepsItsDurationAndPlaysAgainOnAsk) {
    NullHost game;
    ASSERT_TRUE(game.host->load_now("S3_GameOver"));
    game.frames(1);
    ASSERT_EQ(game.decoder.open_streams, 1);
    auto& clip = game.host->find("Canvas/Intro/Clip").component<host::VideoPlayer>();
    const double duration = clip.duration();
    ASSERT_GT(duration, 1.0);
    game.frames(int(duration * 60) + 2);
    EXPECT_TRUE(clip.is_paused());
    EXPECT_EQ(game.decoder.open_streams, 0) << "the ended clip holds no decoder";
    EXPECT_DOUBLE_EQ(clip.duration(), duration);
    EXPECT_DOUBLE_EQ(clip.time(), duration);
    clip.play();
    EXPECT_EQ(game.decoder.open_streams, 1);
    EXPECT_FALSE(clip.is_paused());
    EXPECT_DOUBLE_EQ(clip.time(), 0);
}

TEST(GameOverClip, IsPreparedOnceFromTheFirstMissOfAStage) {
    NullHost game;
    ASSERT_TRUE(game.host->load_now("S2_Stage1_1"));
    game.frames(3);
    EXPECT_TRUE(game.decoder.prepared.empty()) << "no miss yet";
    auto& meter = game.host->find("Canvas/HP").component<HPPoint>();
    meter.Bad();
    game.frames(2);
    meter.Bad();
    game.frames(30);
    ASSERT_EQ(game.decoder.prepared.size(), 1u);
    EXPECT_EQ(std::filesystem::path(game.decoder.prepared[0]).filename(), "gameover.mp4");
    // Its fixed labels go to the display with the clip, at their size, colour and box width,
    // spread over the frames that follow.
    EXPECT_EQ(game.most_labels_a_frame, std::size_t(host::Host::kLabelsAheadPerFrame));
    const std::vector<RecordingTexts::Label>& labels = game.texts.labels;
    EXPECT_NE(std::find(labels.begin(), labels.end(), RecordingTexts::Label{"遊戲結束：本關成績", 1100, 44, "#1F4E79FF"}),
              labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), RecordingTexts::Label{"遊戲結束", 900, 64, "#C0392BFF"}), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), RecordingTexts::Label{"主選單", 340, 36, "#1F4E79FF"}), labels.end());
}

// The lines of the misses before the last are handed ahead in the style of the list's slots,
// and the screen then shows exactly those: the same text, size, colour and box width.
TEST(GameOverLabels, TheMissesLinesGoAheadAsTheScreenShowsThem) {
    NullHost game;
    ASSERT_TRUE(game.host->load_now("S2_Stage1_1"));
    game.frames(1);
    const auto miss = [&game] {
        const std::string right = QuestionDataControllerS1L1_01::AssetAccounts;
        game.click(std::string("Canvas/Question/AnswerBar/AnswerButton/") + (right == "資產" ? "Liability" : "Asset"));
    };
    for (int n = 0; n < 3; ++n) {
        miss();
        game.frames(20);
    }
    const std::vector<RecordingTexts::Label> ahead = game.texts.labels;
    miss();
    game.frames(1);
    ASSERT_EQ(game.host->scene_name(), "S3_GameOver");
    EXPECT_LE(game.most_labels_a_frame, std::size_t(host::Host::kLabelsAheadPerFrame));
    // The newest miss leads the list: slots 2 to 4 hold the three handed ahead.
    for (int slot = 2; slot <= 4; ++slot) {
        const host::Object& text = game.host->find("Canvas/Results/Panel/Miss" + std::to_string(slot) + "/Text");
        ASSERT_TRUE(text.active_in_hierarchy()) << slot;
        const auto& label = text.component<host::TextLabel>();
        const RecordingTexts::Label shown{label.text, text.rect().w, label.size, label.colour.to_string()};
        EXPECT_NE(std::find(ahead.begin(), ahead.end(), shown), ahead.end()) << label.text;
    }
}

}  // namespace
