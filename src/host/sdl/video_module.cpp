// The entry point of the video module (jiedai_video.so): FFmpeg and the ninety-odd libraries
// it brings load only when the game opens its first video, not with the window.
#include "host/sdl/video_ffmpeg.h"

extern "C" host::VideoDecoder* jiedai_make_video_decoder() {
    return host::sdl::make_ffmpeg_video_decoder().release();
}
