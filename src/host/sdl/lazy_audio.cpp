/*
 * Holds back loading the sound module until play() is first called, then forwards to its device.
 * The other calls never trigger the load: without a device no voice exists to change, stop or
 * report as playing.
 */
#include "host/sdl/lazy_audio.h"

#include "host/sdl/sibling_module.h"

namespace host::sdl {

int LazyAudioDevice::play(const std::string& file, float volume, bool loop) {
    if (!tried_) {
        // Set before loading, so a failed load is not tried again.
        tried_ = true;
        device_.reset(make_from_sibling_module<AudioDevice>(
            {"JIEDAI_AUDIO_MODULE", "jiedai_audio.so", "jiedai_make_audio_device", "audio", "the game runs silent"}));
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
