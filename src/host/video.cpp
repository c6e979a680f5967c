/*
 * Plays a clip by advancing its own time each frame and asking an open stream for the picture at
 * that time. play() opens a stream if none is held and lifts the pause; every_frame() then moves
 * the time, wraps or stops it at the end, and shows the picture. At a final stop the duration is
 * saved before the stream goes, so the next play() finds the time at the end and rewinds.
 */
#include "host/video.h"

#include "host/assets.h"
#include "host/clock.h"
#include "host/registry.h"
#include "host/resources.h"

namespace host {

void VideoPlayer::created() {
    if (play_on_start) play();
}

void VideoPlayer::play() {
    if (!stream_) {
        const std::string file = resources().locate(clip, ".mp4").string();
        if (backend().video) stream_ = backend().video->open(file);
        if (!stream_) throw Failure(FailureKind::MissingResource, clip + ".mp4 (cannot be decoded)");
        frame_.reset();
    }
    if (time_ >= duration()) time_ = 0;
    paused_ = false;
}

double VideoPlayer::duration() const { return stream_ ? stream_->duration() : ended_duration_; }

void VideoPlayer::every_frame() {
    if (paused_ || !stream_) return;
    time_ += frame_dt();
    bool ended = false;
    if (time_ >= stream_->duration()) {
        if (loop) {
            time_ = 0;
        } else {
            time_ = stream_->duration();
            paused_ = ended = true;
        }
    }
    show_frame();
    // The last frame stays on show; the decoder, its threads and buffers go until a replay.
    if (ended) {
        ended_duration_ = stream_->duration();
        stream_.reset();
        // frame_ still shares this texture, so the last picture outlives the reset.
        staging_.reset();
    }
}

void VideoPlayer::show_frame() {
    if (render_mode == VideoRenderMode::RenderTexture) {
        if (target_texture && stream_->frame_at(time_, *target_texture)) target_texture->touch();
        return;
    }
    if (!staging_) staging_ = std::make_shared<Texture>();
    // Without a picture from frame_at, frame_ keeps what it had.
    if (stream_->frame_at(time_, *staging_)) {
        staging_->touch();
        frame_ = staging_;
    }
}

namespace {
const Registration<VideoPlayer> kVideoPlayer("VideoPlayer", [](auto& c) {
    c.field("clip", &VideoPlayer::clip).field("loop", &VideoPlayer::loop);
    c.field("play_on_start", &VideoPlayer::play_on_start).field("render_mode", &VideoPlayer::render_mode);
    c.routine("play", &VideoPlayer::play).routine("pause", &VideoPlayer::pause);
});
}  // namespace

}  // namespace host
