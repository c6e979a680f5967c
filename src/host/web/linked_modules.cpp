// The browser's program links the sound mixer and the page's video player in; the sibling
// modules of the desktop are found here by their makers' names instead of opened from disk.
#include <cstring>

#include "host/backend.h"
#include "host/logging.h"
#include "host/run.h"
#include "host/sdl/sibling_module.h"

extern "C" host::AudioDevice* jiedai_make_audio_device();
extern "C" host::VideoDecoder* jiedai_make_video_decoder();

namespace host::sdl {

std::string sibling_module_path(const SiblingModule& module) { return std::string(module.file) + " (linked in)"; }

void report_unloaded(const SiblingModule& module, const std::string& path, const std::string& why) {
    if (running())
        log_line(std::string(module.what) + ": cannot load " + path + why + "; " + module.consequence);
}

void* sibling_maker_quietly(const SiblingModule& module) {
    if (std::strcmp(module.maker, "jiedai_make_audio_device") == 0) return reinterpret_cast<void*>(&jiedai_make_audio_device);
    if (std::strcmp(module.maker, "jiedai_make_video_decoder") == 0) return reinterpret_cast<void*>(&jiedai_make_video_decoder);
    return nullptr;
}

void* sibling_maker(const SiblingModule& module) {
    if (std::strcmp(module.maker, "jiedai_make_audio_device") == 0) return reinterpret_cast<void*>(&jiedai_make_audio_device);
    if (std::strcmp(module.maker, "jiedai_make_video_decoder") == 0) return reinterpret_cast<void*>(&jiedai_make_video_decoder);
    report_unloaded(module, sibling_module_path(module), ": not part of this program");
    return nullptr;
}

}  // namespace host::sdl
