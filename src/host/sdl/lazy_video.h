// host/sdl/lazy_video.h — the video decoder, loaded on the first video.
//
// The FFmpeg decoder lives in its own module, jiedai_video.so, beside the display module (or
// where JIEDAI_VIDEO_MODULE points). LazyVideoDecoder loads it the first time a clip is
// opened and forwards to it from then on, so a window that shows no video never maps FFmpeg.
// A module that does not load writes one log line and every clip then fails to open
// (nullptr), which the video player treats like any clip that does not decode.
//
// prepare(file) does the slow part ahead on a thread of its own: loading the module (some
// 30 ms and 18 MB the first time) and opening the clip. open() of
// that file waits for the thread if it is still at work and takes the stream it opened; the
// thread touches nothing of the game and writes no log (a failure is met again, and logged,
// by open() itself). One preparation at a time; another file prepared replaces the stream.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "host/backend.h"

namespace host::sdl {

class LazyVideoDecoder : public VideoDecoder {
public:
    LazyVideoDecoder() = default;
    ~LazyVideoDecoder() override;
    LazyVideoDecoder(const LazyVideoDecoder&) = delete;
    LazyVideoDecoder& operator=(const LazyVideoDecoder&) = delete;

    std::unique_ptr<VideoStream> open(const std::string& file) override;
    void prepare(const std::string& file) override;

private:
    // Joins the preparing thread and takes over what it made.
    void finish_preparing();

    bool tried_ = false;
    std::unique_ptr<VideoDecoder> decoder_;
    std::thread preparing_;
    // Written by the preparing thread only, read after it is joined.
    std::unique_ptr<VideoDecoder> prepared_decoder_;
    std::unique_ptr<VideoStream> prepared_stream_;
    std::string prepared_file_;
};

}  // namespace host::sdl
