/*
 * Plays a component's clip on a device voice and keeps that voice's volume in step with the sound
 * mix. play() finds the file, ends the source's earlier voice and stores the new id in voice_,
 * where 0 means no voice; stop(), set_volume() and playing() all depend on that id.
 */
#include "host/audio.h"

#include "host/host.h"
#include "host/registry.h"
#include "host/resources.h"

namespace host {

namespace {
// The file of a clip, or empty when there is none. A missing sound is logged and skipped: it
// must never stop the routine that plays it (a right answer still counts without its chime).
std::string clip_file(const std::string& clip) {
    Host& host = Host::current();
    const Resources& r = host.resources();
    // When a clip exists in both formats, the .ogg file wins.
    for (const char* ext : {".ogg", ".wav"})
        if (r.exists(clip, ext)) return r.locate(clip, ext).string();
    host.log().failure(FailureKind::MissingResource, "AudioSource", "play", clip + " (.ogg or .wav)");
    return {};
}
}  // namespace

void AudioSource::enabled() {
    if (play_on_enable || (play_on_start && !started_once_)) {
        started_once_ = true;
        play();
    }
}

void AudioSource::disabled() { stop(); }
void AudioSource::destroyed() { stop(); }

void AudioSource::play() {
    // Counted before any return, so play_count() includes plays that made no sound.
    ++play_count_;
    // Looks the file up only when clip has changed. A missing file is remembered as an empty path,
    // so replaying the same clip does not log the failure again.
    if (file_clip_ != clip) {
        file_ = clip_file(clip);
        file_clip_ = clip;
    }
    const std::string& file = file_;
    AudioDevice* device = Host::current().backend().audio;
    if (!device || file.empty()) return;
    if (voice_) device->stop(voice_);
    voice_ = device->play(file, output_volume(), loop);
}

void AudioSource::stop() {
    // A source can outlive the host, and Host::current() must not be asked for then.
    if (!voice_ || !Host::exists()) return;
    if (AudioDevice* device = Host::current().backend().audio) device->stop(voice_);
    voice_ = 0;
}

void AudioSource::set_volume(float v) {
    volume = v;
    if (voice_ && Host::exists())
        if (AudioDevice* device = Host::current().backend().audio) device->set_volume(voice_, output_volume());
}

float AudioSource::output_volume() const {
    if (!Host::exists()) return volume;
    const Host::SoundMix& mix = Host::current().sound_mix();
    // A looping clip at volume 0.8 with music at 0.5 goes out at 0.4; a one-shot clip uses the
    // effects level instead.
    return volume * (loop ? mix.music : mix.effects);
}

void AudioSource::apply_mix() { set_volume(volume); }

void Host::set_sound_mix(SoundMix mix) {
    sound_mix_ = mix;
    // A source with no voice sends nothing here; its next play() picks up the new mix.
    for (Object* o : all_objects())
        for (auto& c : o->components())
            if (auto* source = dynamic_cast<AudioSource*>(c.get())) source->apply_mix();
}

bool AudioSource::playing() const {
    if (!voice_ || !Host::exists()) return false;
    AudioDevice* device = Host::current().backend().audio;
    return device && device->playing(voice_);
}

namespace {
const Registration<AudioSource> kAudioSource("AudioSource", [](auto& c) {
    c.field("clip", &AudioSource::clip).field("volume", &AudioSource::volume);
    c.field("loop", &AudioSource::loop).field("play_on_start", &AudioSource::play_on_start);
    c.field("play_on_enable", &AudioSource::play_on_enable);
    c.routine("play", &AudioSource::play).routine("stop", &AudioSource::stop);
});
}  // namespace

}  // namespace host
