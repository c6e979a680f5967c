#include "host/sdl/lazy_video.h"

#include <system_error>

#include "host/sdl/sibling_module.h"

namespace host::sdl {

namespace {
const SiblingModule kVideoModule{"JIEDAI_VIDEO_MODULE", "jiedai_video.so", "jiedai_make_video_decoder", "video",
                                 "videos are not shown"};

// The module's decoder made without a word to the log (the preparing thread's way).
VideoDecoder* make_quietly() {
    auto make = reinterpret_cast<VideoDecoder* (*)()>(sibling_maker_quietly(kVideoModule));
    return make ? make() : nullptr;
}
}  // namespace

LazyVideoDecoder::~LazyVideoDecoder() {
    if (preparing_.joinable()) preparing_.join();
}

void LazyVideoDecoder::prepare(const std::string& file) {
    finish_preparing();
    if (tried_ && !decoder_) return;  // the module did not load: nothing to get ready
    if (prepared_stream_ && prepared_file_ == file) return;
    prepared_stream_.reset();
    prepared_file_ = file;
    VideoDecoder* decoder = decoder_.get();
    try {
        preparing_ = std::thread([this, decoder, file]() mutable {
            if (!decoder) {
                prepared_decoder_.reset(make_quietly());
                decoder = prepared_decoder_.get();
            }
            if (!decoder) return;
            prepared_stream_ = decoder->open(file);
        });
    } catch (const std::system_error&) {
        // No threads here (a browser build without them): the clip opens when it is played.
    }
}

void LazyVideoDecoder::finish_preparing() {
    if (!preparing_.joinable()) return;
    preparing_.join();
    if (prepared_decoder_ && !decoder_) {
        decoder_ = std::move(prepared_decoder_);
        tried_ = true;
    }
    prepared_decoder_.reset();
}

std::unique_ptr<VideoStream> LazyVideoDecoder::open(const std::string& file) {
    finish_preparing();
    if (prepared_stream_ && prepared_file_ == file) return std::move(prepared_stream_);
    if (!tried_) {
        tried_ = true;
        decoder_.reset(make_from_sibling_module<VideoDecoder>(kVideoModule));
    }
    return decoder_ ? decoder_->open(file) : nullptr;
}

}  // namespace host::sdl
