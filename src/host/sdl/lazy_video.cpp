#include "host/sdl/lazy_video.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "host/host.h"

namespace host::sdl {

std::string video_module_path() {
    if (const char* path = std::getenv("JIEDAI_VIDEO_MODULE"); path && *path) return path;
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&video_module_path), &self) && self.dli_fname)
        return (std::filesystem::path(self.dli_fname).parent_path() / "jiedai_video.so").string();
    return "jiedai_video.so";
}

std::unique_ptr<VideoStream> LazyVideoDecoder::open(const std::string& file) {
    if (!tried_) {
        tried_ = true;
        using Make = VideoDecoder* (*)();
        const std::string path = video_module_path();
        // The module stays loaded for the rest of the run: its decoder may be in use until exit.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        auto make = module ? reinterpret_cast<Make>(dlsym(module, "jiedai_make_video_decoder")) : nullptr;
        if (make) decoder_.reset(make());
        if (!decoder_ && Host::exists())
            Host::current().log().line("video: cannot load " + path + (module ? "" : std::string(": ") + dlerror()) +
                                       "; videos are not shown");
    }
    return decoder_ ? decoder_->open(file) : nullptr;
}

}  // namespace host::sdl
