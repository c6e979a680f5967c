// host/backend.h — the few interfaces a platform backend implements.
//
// The host knows nothing of windows, sound cards or codecs. A backend gives it:
//   ImageDecoder  image file bytes -> Texture (PNG at least)
//   AudioDevice   plays a sound file at a volume, once or looping, on a voice
//   VideoDecoder  opens a video file as a stream of RGBA frames with a known duration
//   TextPreparer  (optional) renders the labels of a scene ahead of its load
// Two backends implement them as equals: the SDL2 backend (host/sdl/) and the null backend
// (null_backend.h), which plays nothing but keeps sizes and durations so that the game's flow
// is the same headless. A backend that cannot do something reports it (nullptr, false); it
// never throws into the game.
#pragma once

#include <memory>
#include <string>

#include "host/geometry.h"
#include "host/texture.h"

namespace host {

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // nullptr, with the reason in *problem, when the bytes are not an image this decoder
    // reads. The host hands it only pictures that passed picture_limits.h.
    virtual std::shared_ptr<Texture> decode(const std::string& bytes, std::string* problem) = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts the file on a new voice and returns its id (> 0), or 0 when nothing plays.
    virtual int play(const std::string& file, float volume, bool loop) = 0;
    virtual void set_volume(int voice, float volume) = 0;
    virtual void stop(int voice) = 0;
    virtual bool playing(int voice) const = 0;
};

class VideoStream {
public:
    virtual ~VideoStream() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual double duration() const = 0;  // seconds
    // The frame to show at time t (seconds from the start) into out: scaled to out's size when
    // out has one (a render texture), else at the video's own size. Returns false when there is
    // no new frame since the last call (out is then left as it was).
    virtual bool frame_at(double t, Texture& out) = 0;
};

class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    virtual std::unique_ptr<VideoStream> open(const std::string& file) = 0;  // nullptr on failure
    // The file will be opened soon: a decoder slow to start (a library to load, a clip to open)
    // may start now, off the caller's thread, so that open() of
    // that file does not hold up a frame. Nothing by default.
    virtual void prepare(const std::string& file) { (void)file; }
};

// Labels of a scene that will be loaded soon: a display that renders text may render them now
// and keep them, so that the scene's first frame finds them ready.
class TextPreparer {
public:
    virtual ~TextPreparer() = default;
    virtual void prepare_text(const std::string& utf8, Rect box, float size, Colour colour) = 0;
};

struct Backend {
    ImageDecoder* images = nullptr;
    AudioDevice* audio = nullptr;
    VideoDecoder* video = nullptr;
    TextPreparer* texts = nullptr;  // none: nothing is prepared
};

}  // namespace host
