// host/video.h — the video player component.
//
// A VideoPlayer plays its clip (resource path under video/, ".mp4"), decoded by the backend's
// VideoDecoder, following unscaled time. In RenderTexture mode it draws each new frame into
// target_texture; in ApiOnly mode it draws into no target of its own and only offers its
// current frame as texture(). A clip that ends (and does not loop) stops in the paused state,
// its last frame on show, and gives back its stream (the decoder, its threads and buffers;
// play() opens the clip again); pause() pauses it too and keeps the stream. Headless, the null backend decodes nothing but keeps the clip's
// duration, so the clip still ends on time.
#pragma once

#include <memory>
#include <string>

#include "host/backend.h"
#include "host/component.h"
#include "host/texture.h"

namespace host {

enum class VideoRenderMode { RenderTexture = 0, ApiOnly = 1 };

class VideoPlayer : public Component {
public:
    std::string clip;
    bool loop = false;
    bool play_on_start = true;
    VideoRenderMode render_mode = VideoRenderMode::ApiOnly;
    std::shared_ptr<Texture> target_texture;

    void created() override;
    void every_frame() override;

    void play();
    void pause() { paused_ = true; }
    bool is_paused() const { return paused_; }
    double time() const { return time_; }
    double duration() const;
    // The frame now on show (ApiOnly mode), or nullptr before the first frame.
    const std::shared_ptr<Texture>& texture() const { return frame_; }

private:
    void show_frame();

    std::unique_ptr<VideoStream> stream_;
    double ended_duration_ = 0;  // the duration of a clip that ended and gave its stream back
    std::shared_ptr<Texture> frame_;
    std::shared_ptr<Texture> staging_;
    double time_ = 0;
    bool paused_ = true;
};

}  // namespace host
