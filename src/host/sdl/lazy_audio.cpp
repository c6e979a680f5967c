#include "host/sdl/lazy_audio.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "host/host.h"

namespace host::sdl {

std::string audio_module_path() {
    if (const char* path = std::getenv("JIEDAI_AUDIO_MODULE"); path && *path) return path;
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&audio_module_path), &self) && self.dli_fname)
        return (std::filesystem::path(self.dli_fname).parent_path() / "jiedai_audio.so").string();
    return "jiedai_audio.so";
}

int LazyAudioDevice::play(const std::string& file, float volume, bool loop) {
    if (!tried_) {
        tried_ = true;
        using Make = AudioDevice* (*)();
        const std::string path = audio_module_path();
        // The module stays loaded for the rest of the run: the mixer's thread runs until exit.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        auto make = module ? reinterpret_cast<Make>(dlsym(module, "jiedai_make_audio_device")) : nullptr;
        if (make) device_.reset(make());
        if (!device_ && Host::exists())
            Host::current().log().line("audio: cannot load " + path + (module ? "" : std::string(": ") + dlerror()) +
                                       "; the game runs silent");
    }
    return device_ ? device_->play(file, volume, loop) : 0;
}

void LazyAudioDevice::set_volume(int voice, float volume) {
    if (device_) device_->set_volume(voice, volume);
}

void LazyAudioDevice::stop(int voice) {
    if (device_) device_->stop(voice);
}

bool LazyAudioDevice::playing(int voice) const {
    return device_ && device_->playing(voice);
}

}  // namespace host::sdl
