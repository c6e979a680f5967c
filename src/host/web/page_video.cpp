// The page's own <video> element plays the clips: the browser decodes them, and each frame the
// game asks for is drawn from the element into the texture. The element plays muted, at its own
// pace, and is brought back to the game's time when the two drift apart (a paused or skipped
// clip, a hidden tab).
#include <emscripten.h>

#include <fstream>
#include <iterator>

#include "host/null_backend.h"

// clang-format off
EM_JS(int, page_video_open, (const char* path), {
    return Module.jiedaiPage.video.open(UTF8ToString(path));
});
EM_JS(int, page_video_frame, (int id, double t, unsigned char* pixels, int width, int height), {
    return Module.jiedaiPage.video.frame(id, t, pixels, width, height);
});
EM_JS(int, page_video_size, (int id, int which), {
    return Module.jiedaiPage.video.size(id, which);
});
EM_JS(void, page_video_close, (int id), {
    Module.jiedaiPage.video.close(id);
});
// clang-format on

namespace host::web {

namespace {

class PageVideoStream : public VideoStream {
public:
    PageVideoStream(int id, double duration) : id_(id), duration_(duration) {}
    ~PageVideoStream() override { page_video_close(id_); }
    int width() const override { return page_video_size(id_, 0); }
    int height() const override { return page_video_size(id_, 1); }
    double duration() const override { return duration_; }
    bool frame_at(double t, Texture& out) override {
        if (out.width <= 0 || out.height <= 0) {
            if (width() <= 0) return false;  // nothing decoded yet
            out.width = width();
            out.height = height();
        }
        out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
        if (!page_video_frame(id_, t, out.rgba.data(), out.width, out.height)) return false;
        out.touch();
        return true;
    }

private:
    int id_;
    double duration_;
};

class PageVideoDecoder : public VideoDecoder {
public:
    std::unique_ptr<VideoStream> open(const std::string& file) override {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const double duration = mp4_duration(bytes);
        if (duration <= 0) return nullptr;
        const int id = page_video_open(file.c_str());
        if (id <= 0) return nullptr;
        return std::make_unique<PageVideoStream>(id, duration);
    }
};

}  // namespace

}  // namespace host::web

extern "C" host::VideoDecoder* jiedai_make_video_decoder() { return new host::web::PageVideoDecoder(); }
