// host/audio.h — the audio source component.
//
// An AudioSource plays its clip (a resource path under audio/, ".wav" or ".ogg") at its volume,
// once or looping, through the backend's AudioDevice. With no sound device the game is silent
// and carries on; a clip with no file behind it writes a failure line and plays nothing, and
// the routine that played it goes on. play_on_start plays the clip when the component is enabled the first time;
// play_on_enable plays it every time (a notice's sound, each time the notice shows).
// Changing volume with set_volume() reaches a clip that is already playing. What the device
// gets is the volume times the host's sound mix for the clip's channel (looping clips are
// music, the others effects): output_volume().
#pragma once

#include <string>

#include "host/component.h"

namespace host {

class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool play_on_start = false;
    bool play_on_enable = false;

    void enabled() override;
    void disabled() override;
    void destroyed() override;

    void play();
    void stop();
    void set_volume(float v);
    bool playing() const;
    float output_volume() const;
    // Sends the output volume to a voice already playing (after a change of the mix).
    void apply_mix();
    int play_count() const { return play_count_; }

private:
    std::string file_;       // the file of file_clip_, found once
    std::string file_clip_;
    int voice_ = 0;
    int play_count_ = 0;
    bool started_once_ = false;
};

}  // namespace host
