// host/sdl/video_ffmpeg.h — the video decoder of the SDL backend, over FFmpeg.
//
// Can: open any file FFmpeg's libavformat reads (the game ships H.264 in MP4), decode its best
// video stream with libavcodec (a few threads) and convert each frame with libswscale into a
// host texture as RGBA, honouring the clip's colour matrix and range, at the clip's own size or
// scaled to the size of the texture given (a render texture). Frames are decoded in order as
// time moves on; when time jumps ahead, the frames in between are decoded but only the newest
// is converted; when time goes back (a looping player starting over) the stream seeks to its
// start. Cannot: play sound tracks (ignored), hardware decoding.
//
// Failure behaviour: a file that does not open or has no decodable video stream gives nullptr
// from open(); a packet the decoder refuses is skipped (the next key frame recovers the
// picture), and a decoder that fails for good ends the clip early (the last frame stays).
// FFmpeg's own messages are limited to errors. Nothing throws into the game.
// open() decodes the first frame already, so that a clip opened ahead shows it at once.
#pragma once

#include <memory>

#include "host/backend.h"

namespace host::sdl {

std::unique_ptr<host::VideoDecoder> make_ffmpeg_video_decoder();

}  // namespace host::sdl
