// host/null_backend.h — the backend for tests and headless runs.
//
// Can: read the size of a PNG (a texture of that size without pixels), keep the duration
// of a video from its container (MP4 "mvhd" box) and of a sound (WAV header), so that clips
// end on time. Cannot: show, sound or decode anything. Every audio voice counts as playing
// until its clip's duration has passed in unscaled host time (looping voices until stopped).
#pragma once

#include <map>

#include "host/backend.h"

namespace host {

class NullImageDecoder : public ImageDecoder {
public:
    std::shared_ptr<Texture> decode(const std::string& bytes, std::string* problem) override;
};

class NullAudioDevice : public AudioDevice {
public:
    int play(const std::string& file, float volume, bool loop) override;
    void set_volume(int voice, float volume) override;
    void stop(int voice) override;
    bool playing(int voice) const override;

    struct Voice {
        std::string file;
        float volume;
        bool loop;
        double started;
        double duration;
        bool stopped;
    };
    const std::map<int, Voice>& voices() const { return voices_; }

private:
    std::map<int, Voice> voices_;
    std::map<std::string, double> durations_;  // by file: a clip is read once
    int next_ = 0;
};

class NullVideoDecoder : public VideoDecoder {
public:
    std::unique_ptr<VideoStream> open(const std::string& file) override;
};

// Reads the duration in seconds of an MP4 file's movie header; 0 when it has none.
double mp4_duration(const std::string& bytes);
// Reads the duration in seconds of a PCM WAV file; 0 when it is not one.
double wav_duration(const std::string& bytes);

struct NullBackend {
    NullImageDecoder images;
    NullAudioDevice audio;
    NullVideoDecoder video;
    Backend backend() { return Backend{&images, &audio, &video}; }
};

}  // namespace host
