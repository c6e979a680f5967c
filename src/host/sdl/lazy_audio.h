// host/sdl/lazy_audio.h — the sound device, loaded on the first sound.
//
// The SDL2_mixer side lives in its own module, jiedai_audio.so, beside the display module (or
// where JIEDAI_AUDIO_MODULE points). LazyAudioDevice loads it the first time a sound plays and
// forwards to it from then on, so a window's first frame never maps the mixer and the decoders
// and sound servers it brings. A module that does not load writes one log line and the game
// plays on in silence: play() returns 0, as it does on a machine with no sound device.
#pragma once

#include <memory>
#include <string>

#include "host/backend.h"

namespace host::sdl {

class LazyAudioDevice : public AudioDevice {
public:
    int play(const std::string& file, float volume, bool loop) override;
    void set_volume(int voice, float volume) override;
    void stop(int voice) override;
    bool playing(int voice) const override;

private:
    bool tried_ = false;
    std::unique_ptr<AudioDevice> device_;
};


}  // namespace host::sdl
