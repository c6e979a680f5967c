/*
 * Puts a video's picture on a UI object and reacts when a video stops. StreamVideo finds its
 * player in created(), sets the player's output once in first_frame(), and then refreshes the
 * picture in every_frame(). Restart and fail1 do not wait for an event: they look at their
 * player's paused state each frame.
 */
#include "flow/video_scenes.h"

#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"

namespace {

constexpr int kMovieSize = 512;
constexpr int kMovieDepthBits = 24;

}  // namespace

void StreamVideo::created() {
    movie = host::Texture::make(kMovieSize, kMovieSize);
    movie->depth_bits = kMovieDepthBits;
    // sibling() throws when the object has no VideoPlayer, which ends this routine and leaves
    // player unset.
    player = host::ComponentRef<host::VideoPlayer>::to(sibling<host::VideoPlayer>());
}

void StreamVideo::first_frame() {
    switch (UI) {
        case UIMode::RawImage:
            rawImage = host::ComponentRef<host::RawImage>::to(sibling<host::RawImage>());
            player->render_mode = host::VideoRenderMode::ApiOnly;
            break;
        case UIMode::Image:
            image = host::ComponentRef<host::Image>::to(sibling<host::Image>());
            player->render_mode = host::VideoRenderMode::RenderTexture;
            player->target_texture = movie;
            break;
        case UIMode::None:
            break;
    }
}

void StreamVideo::every_frame() {
    switch (UI) {
        case UIMode::Image:
            // Without a target there is nothing to read, and the image keeps the sprite it had.
            if (player->target_texture) show_copy();
            break;
        case UIMode::RawImage:
            if (const auto& frame = player->texture()) rawImage->set_texture(frame);
            break;
        case UIMode::None:
            break;
    }
}

// A fresh copy of the whole render texture each frame, so the image never shares pixels that
// the player is about to overwrite.
void StreamVideo::show_copy() {
    const host::Texture& target = *player->target_texture;
    // Sized from the target rather than from kMovieSize, so a target of another size is still
    // copied whole.
    auto copy = host::Texture::make(target.width, target.height);
    copy->read_pixels(target, 0, 0, target.width, target.height, 0, 0);
    image->set_sprite(host::Sprite::whole(std::move(copy)));
}

void Restart::every_frame() {
    // The load is requested again on each frame that still finds the player paused.
    if (PlayingVideo->is_paused()) host::load_scene("S0_Menu222");
}

void fail1::every_frame() {
    if (PlayingVideo->is_paused()) fail->set_active(false);
}

namespace {

const host::Registration<StreamVideo> kStreamVideo("StreamVideo", [](auto& c) { c.field("UI", &StreamVideo::UI); });
const host::Registration<Restart> kRestart("Restart", [](auto& c) { c.field("PlayingVideo", &Restart::PlayingVideo); });
const host::Registration<fail1> kFail1("fail1", [](auto& c) {
    c.field("fail", &fail1::fail).field("PlayingVideo", &fail1::PlayingVideo);
});

}  // namespace
