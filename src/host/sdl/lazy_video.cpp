/*
 * Loads the video module when a clip is first opened and passes each request to its decoder.
 * tried_ limits this to one attempt, after which a missing decoder means nullptr for every clip.
 */
#include "host/sdl/lazy_video.h"

#include "host/sdl/sibling_module.h"

namespace host::sdl {

std::unique_ptr<VideoStream> LazyVideoDecoder::open(const std::string& file) {
    if (!tried_) {
        tried_ = true;
        decoder_.reset(make_from_sibling_module<VideoDecoder>(
            {"JIEDAI_VIDEO_MODULE", "jiedai_video.so", "jiedai_make_video_decoder", "video", "videos are not shown"}));
    }
    return decoder_ ? decoder_->open(file) : nullptr;
}

}  // namespace host::sdl
