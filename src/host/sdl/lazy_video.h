// host/sdl/lazy_video.h — the video decoder, loaded on the first video.
//
// The FFmpeg decoder lives in its own module, jiedai_video.so, beside the display module (or
// where JIEDAI_VIDEO_MODULE points). LazyVideoDecoder loads it the first time a clip is
// opened and forwards to it from then on, so a window that shows no video never maps FFmpeg.
// A module that does not load writes one log line and every clip then fails to open
// (nullptr), which the video player treats like any clip that does not decode.
#pragma once

#include <memory>
#include <string>

#include "host/backend.h"

namespace host::sdl {

class LazyVideoDecoder : public VideoDecoder {
public:
    std::unique_ptr<VideoStream> open(const std::string& file) override;

private:
    bool tried_ = false;
    std::unique_ptr<VideoDecoder> decoder_;
};


}  // namespace host::sdl
