// host/sdl/audio_device.h — sound through SDL2_mixer.
//
// The device opens on the first sound, not at start-up, so a game that never makes a sound
// never touches the sound card. Short clips are decoded once and mixed on 16 voices (when all
// are busy the oldest gives way); a looping clip streams as music, one at a time, so a long
// background loop never sits decoded in memory. No sound device, or the dummy driver
// (SDL_AUDIODRIVER=dummy, as tests run), writes one line to the log and plays silently:
// play() then returns 0 and the game carries on. A file that does not decode writes one line
// (once per file) and plays nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/backend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace host::sdl {

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kVoices = 16;

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int play(const std::string& file, float volume, bool loop) override;
    void set_volume(int voice, float volume) override;
    void stop(int voice) override;
    bool playing(int voice) const override;

    // True once opening the device failed (the dummy driver opens: its voices keep time).
    bool silent() const { return state_ == State::Silent; }

private:
    enum class State { Closed, Open, Silent };

    bool open();
    Mix_Chunk* chunk(const std::string& file);
    int play_chunk(const std::string& file, float volume);
    int play_music(const std::string& file, float volume);
    int channel_of(int voice) const;  // -1 when the voice is not on a channel any more

    State state_ = State::Closed;
    std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: the file did not decode
    std::vector<int> channel_voice_;            // the voice each channel plays
    _Mix_Music* music_ = nullptr;
    std::string music_file_;
    int music_voice_ = 0;
    int next_voice_ = 0;
};

}  // namespace host::sdl
