// The browser's program links the sound mixer and the page's video player in; the sibling
// modules of the desktop are found here by their makers' names instead of opened from disk.
#include <cstring>

#include "host/backend.h"
#include "host/sdl/sibling_module.h"

extern "C" host::AudioDevice* jiedai_make_audio_device();
extern "C" host::VideoDecoder* jiedai_make_video_decoder();

namespace host::sdl {

std::string sibling_module_path(const SiblingModule& module) { return std::string(module.file) + " (linked in)"; }

void* sibling_maker_quietly(const SiblingModule& module) {
    if (std::strcmp(module.maker, "jiedai_make_audio_device") == 0) return reinterpret_cast<void*>(&jiedai_make_audio_device);
    if (std::strcmp(module.maker, "jiedai_make_video_decoder") == 0) return reinterpret_cast<void*>(&jiedai_make_video_decoder);
    return nullptr;
}

void* sibling_maker(const SiblingModule& module) {
    if (std::strcmp(module.maker, "jiedai_make_audio_device") == 0) return reinterpret_cast<void*>(&jiedai_make_audio_device);
    if (std::strcmp(module.maker, "jiedai_make_video_decoder") == 0) return reinterpret_cast<void*>(&jiedai_make_video_decoder);
    report_unloaded(module, "cannot load " + sibling_module_path(module) + ": not part of this program");
    return nullptr;
}

}  // namespace host::sdl
