/*
 * Checks how a playing clip reaches the screen and how scenes react once it stops. The first
 * fixture writes a one-object scene into a resource overlay, has FFmpeg decode real frames, and
 * compares the player's texture with what the picture components hold. The second runs on the null
 * backend, so its tests look at clip timing, active flags and scene names instead of pixels. In
 * both, a test loads a scene, advances it by frames or seconds, and only then reads the state
 * those frames produced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/video_scenes.h"
#include "host/host.h"
#include "host/null_backend.h"
#include "host/registry.h"
#include "host/sdl/video_ffmpeg.h"
#include "host/ui.h"
#include "host/video.h"
#include "support/game_fixture.h"

namespace {

// A headless run that really decodes its videos: the null backend for pictures and sound, the
// game's FFmpeg decoder for video, over the real resources.
class DecodedVideo : public ::testing::Test {
protected:
    DecodedVideo() {
        // The registry is one instance for the whole process, so statics left by an earlier test
        // are cleared before this host is built.
        host::Registry::instance().reset_statics();
        host::HostConfig config;
        config.resources_root = resources_.root();
        config.data_dir = data_.path();
        config.seed = 1;
        host_ = std::make_unique<host::Host>(config, host::Backend{&null_.images, &null_.audio, ffmpeg_.get()});
    }
    ~DecodedVideo() override {
        // The host is destroyed by hand because the statics must be reset after its objects are
        // gone, and members would otherwise outlive this body.
        host_.reset();
        host::Registry::instance().reset_statics();
    }

    // One object with a player of `clip`, a StreamVideo in `mode` and both picture components.
    void load_player(const std::string& clip, int mode, int render_mode = 1, bool play = true) {
        resources_.write("scenes/Player.json", R"({"objects": [{"name": "Screen", "position": [640, 360],
            "size": [512, 512], "components": [
            {"class": "Image", "colour": "#FFFFFF"}, {"class": "RawImage", "colour": "#FFFFFF"},
            {"class": "VideoPlayer", "clip": ")" + clip + R"(", "render_mode": )" +
                                                   std::to_string(render_mode) + R"(, "play_on_start": )" +
                                                   (play ? "true" : "false") + R"(},
            {"class": "StreamVideo", "UI": )" + std::to_string(mode) + "}]}]}");
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(host_->load_now("Player"));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host_->frame(host::Host::kHeadlessStep);
    }
    template <class T>
    T& on_screen() {
        return host_->find("Screen").component<T>();
    }

    test::TempDir data_;
    test::ResourceOverlay resources_{test::real_resources()};
    host::NullBackend null_;
    std::unique_ptr<host::VideoDecoder> ffmpeg_ = host::sdl::make_ffmpeg_video_decoder();
    // Declared last, so it is destroyed before the decoder and null devices it was given as bare
    // pointers.
    std::unique_ptr<host::Host> host_;
};

TEST_F(DecodedVideo, raw_image_mode_shows_the_players_own_frame_without_a_copy) {
    load_player("video/opening", 2, 0);
    frames(1);
    auto& player = on_screen<host::VideoPlayer>();
    // The clip was loaded with render_mode 0, which stays RenderTexture when StreamVideo has mode
    // 0, so the change comes from mode 2.
    EXPECT_EQ(player.render_mode, host::VideoRenderMode::ApiOnly) << "set on the first frame";
    frames(1);
    const auto& shown = on_screen<host::RawImage>().texture();
    ASSERT_TRUE(shown);
    // Both are pointers: equality means one shared texture, not two with the same pixels.
    EXPECT_EQ(shown, player.texture());
    EXPECT_EQ(shown->width, 1280);
    EXPECT_EQ(shown->height, 720);
    // The number is copied out because the texture is updated in place; reading it later would
    // give the new version.
    const std::uint64_t version = shown->version;
    frames(10);
    EXPECT_EQ(on_screen<host::RawImage>().texture(), player.texture());
    EXPECT_GT(on_screen<host::RawImage>().texture()->version, version) << "the picture follows the video";
    EXPECT_FALSE(on_screen<host::Image>().sprite()) << "raw-image mode leaves the image alone";
}

TEST_F(DecodedVideo, raw_image_mode_keeps_the_old_texture_until_the_first_frame_comes) {
    // The player does not start by itself, so the five frames below pass without a picture to
    // show.
    load_player("video/opening", 2, 1, false);
    auto before = host::Texture::make(4, 4);
    on_screen<host::RawImage>().set_texture(before);
    frames(5);
    EXPECT_EQ(on_screen<host::RawImage>().texture(), before);
    on_screen<host::VideoPlayer>().play();
    frames(1);
    EXPECT_NE(on_screen<host::RawImage>().texture(), before);
}

TEST_F(DecodedVideo, image_mode_shows_a_fresh_512_square_copy_every_frame_and_lets_the_old_one_go) {
    load_player("video/gameover", 1);
    frames(2);
    auto& player = on_screen<host::VideoPlayer>();
    EXPECT_EQ(player.render_mode, host::VideoRenderMode::RenderTexture);
    ASSERT_TRUE(player.target_texture);
    EXPECT_EQ(player.target_texture->width, 512);
    EXPECT_EQ(player.target_texture->depth_bits, 24);

    // Only weak pointers are kept, so the test itself does not hold the old sprite or its texture
    // alive.
    std::weak_ptr<host::Sprite> first = on_screen<host::Image>().sprite();
    std::weak_ptr<host::Texture> first_texture = first.lock()->texture;
    {
        // This strong pointer ends with the block; left alive over the next frame, it would make
        // the expiry checks fail.
        auto sprite = first.lock();
        EXPECT_NE(sprite->texture, player.target_texture) << "a copy, not the render texture itself";
        EXPECT_EQ(sprite->texture->rgba, player.target_texture->rgba);
        EXPECT_EQ(sprite->rect.w, 512);
        EXPECT_FLOAT_EQ(sprite->pivot.x, 0.5f);
        EXPECT_FLOAT_EQ(sprite->pivot.y, 0.5f);
    }
    frames(1);
    // The old sprite is gone by now, so lock() gives null and this line asks that the image holds
    // some sprite.
    EXPECT_NE(on_screen<host::Image>().sprite(), first.lock());
    EXPECT_TRUE(first.expired()) << "the previous sprite is released";
    EXPECT_TRUE(first_texture.expired()) << "and so is its texture";
}

TEST_F(DecodedVideo, with_no_mode_only_the_render_texture_is_made_and_the_player_keeps_its_mode) {
    load_player("video/opening", 0, 0);
    frames(5);
    auto& player = on_screen<host::VideoPlayer>();
    EXPECT_EQ(player.render_mode, host::VideoRenderMode::RenderTexture);
    // With mode 0 nothing is handed on: after five frames the target, the sprite and the raw
    // texture are all still empty.
    EXPECT_FALSE(player.target_texture);
    EXPECT_FALSE(on_screen<host::Image>().sprite());
    EXPECT_FALSE(on_screen<host::RawImage>().texture());
}

// The flow of the video scenes, headless: the null backend keeps each clip's duration.
class VideoFlow : public test::GameTest {
protected:
    // A panel over a clip that fail1 hides once the clip is paused.
    void load_fail_scene(bool loop) {
        // Two fail1 components watch one video. Panel hides itself, while Hider hides Other, so
        // repeated hiding can be tested on an object that does not carry the component.
        write_scene("Clip", std::string(R"({"objects": [
            {"name": "Video", "components": [{"class": "VideoPlayer", "clip": "video/gameover", "loop": )") +
                                (loop ? "true" : "false") + R"(}]},
            {"name": "Panel", "components": [{"class": "fail1", "fail": "Panel", "PlayingVideo": "Video"}]},
            {"name": "Hider", "components": [{"class": "fail1", "fail": "Other", "PlayingVideo": "Video"}]},
            {"name": "Other"}]})");
        load("Clip");
    }
};

TEST_F(VideoFlow, the_opening_video_goes_on_to_the_menu_page_when_it_ends) {
    load("S0_Openvideo");
    // The change of scene must fall between 5.9 and 6.1 seconds.
    wait_seconds(5.9);
    EXPECT_EQ(host().scene_name(), "S0_Openvideo");
    wait_seconds(0.2);
    EXPECT_EQ(host().scene_name(), "S0_Menu222");
}

TEST_F(VideoFlow, a_video_paused_by_any_means_counts_as_finished) {
    load("S0_Openvideo");
    wait_seconds(1);
    // One second in, the clip is far from its end, so only the paused state can cause the change
    // of scene.
    component<host::VideoPlayer>("Canvas/Video").pause();
    frames(1);
    EXPECT_EQ(host().scene_name(), "S0_Menu222");
}

TEST_F(VideoFlow, fail1_hides_its_object_once_the_clip_is_over_and_never_shows_it_again) {
    load_fail_scene(false);
    wait_seconds(3.0);
    EXPECT_TRUE(object("Other").active_self());
    wait_seconds(0.3);
    EXPECT_FALSE(object("Other").active_self());
    // Shown again by hand while the clip is still paused, to tell hiding on every frame from
    // hiding once.
    object("Other").set_active(true);
    frames(1);
    EXPECT_FALSE(object("Other").active_self()) << "hidden on every frame while paused";
    EXPECT_FALSE(object("Panel").active_self()) << "a fail1 may hide its own object";
}

TEST_F(VideoFlow, the_game_over_clip_covers_the_result_card_until_it_ends_or_is_tapped) {
    load("S3_GameOver");
    wait_seconds(3.0);
    EXPECT_TRUE(object("Canvas/Intro").active_self());
    wait_seconds(0.4);
    EXPECT_FALSE(object("Canvas/Intro").active_self());

    // Loaded afresh, so the clip covers the card again and the tap at half a second comes well
    // before its end.
    load("S3_GameOver");
    wait_seconds(0.5);
    click("Canvas/Intro");
    frames(1);
    EXPECT_FALSE(object("Canvas/Intro").active_self());
    EXPECT_TRUE(failures().empty()) << failure_text();
}

TEST_F(VideoFlow, a_looping_clip_never_triggers_fail1) {
    load_fail_scene(true);
    // The clip lasts little more than three seconds, so eight cover at least two passes through
    // its end.
    wait_seconds(8);
    EXPECT_TRUE(object("Other").active_self());
}

}  // namespace
