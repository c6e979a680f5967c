// The entry point of the sound module (jiedai_audio.so): SDL2_mixer and the decoders and sound
// servers it brings load only when the game plays its first sound, not with the window.
#include "host/sdl/audio_device.h"

extern "C" host::AudioDevice* jiedai_make_audio_device() {
    return new host::sdl::SdlAudioDevice();
}
