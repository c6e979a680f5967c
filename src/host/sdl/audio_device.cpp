#include "host/sdl/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef JIEDAI_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/services.h"

namespace host::sdl {

namespace {

void log_line(const std::string& text) {
    if (running()) host::log_line(text);
    else std::fprintf(stderr, "%s\n", text.c_str());
}

int mixer_volume(float volume) {
    return int(std::lround(std::fmin(std::fmax(volume, 0.0f), 1.0f) * MIX_MAX_VOLUME));
}

#ifdef JIEDAI_HAVE_ALSA
void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA prints a screen of configuration errors on a machine with no sound card before SDL
// gives up on it; the game's own line below says what matters, once.
void quiet_sound_library() {
#ifdef JIEDAI_HAVE_ALSA
    snd_lib_error_set_handler(ignore_alsa_message);
#endif
}

bool plays_nothing(const char* driver) {
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    if (state_ == State::Closed) return;
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    if (music_) Mix_FreeMusic(music_);
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::open() {
    if (state_ != State::Closed) return state_ == State::Open;
    state_ = State::Silent;
    Mix_Init(MIX_INIT_OGG);
    quiet_sound_library();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_line(std::string("沒有音效裝置，遊戲會靜音執行（audio: no sound device: ") + Mix_GetError() +
                 "; the game runs silent）");
        return false;
    }
    Mix_AllocateChannels(kVoices);
    channel_voice_.assign(kVoices, 0);
    state_ = State::Open;
    // The dummy driver mixes for real but nobody hears it: voices still start, play and end.
    if (plays_nothing(SDL_GetCurrentAudioDriver()))
        log_line(std::string("audio: the \"") + SDL_GetCurrentAudioDriver() + "\" driver plays nothing; the game runs silent");
    return true;
}

Mix_Chunk* SdlAudioDevice::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) log_line("audio: cannot decode " + file + ": " + Mix_GetError());
    return chunks_[file] = c;
}

int SdlAudioDevice::play(const std::string& file, float volume, bool loop) {
    if (!open()) return 0;
    return loop ? play_music(file, volume) : play_chunk(file, volume);
}

int SdlAudioDevice::play_chunk(const std::string& file, float volume) {
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) {
        channel = Mix_GroupOldest(-1);
        if (channel < 0) return 0;
        Mix_HaltChannel(channel);
        channel = Mix_PlayChannel(channel, c, 0);
        if (channel < 0) return 0;
    }
    Mix_Volume(channel, mixer_volume(volume));
    channel_voice_[channel] = ++next_voice_;
    return next_voice_;
}

int SdlAudioDevice::play_music(const std::string& file, float volume) {
    Mix_HaltMusic();
    if (music_ && music_file_ != file) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    if (!music_) {
        music_ = Mix_LoadMUS(file.c_str());
        music_file_ = file;
        if (!music_) {
            log_line("audio: cannot decode " + file + ": " + Mix_GetError());
            return music_voice_ = 0;
        }
    }
    Mix_VolumeMusic(mixer_volume(volume));
    if (Mix_PlayMusic(music_, -1) != 0) return music_voice_ = 0;
    return music_voice_ = ++next_voice_;
}

int SdlAudioDevice::channel_of(int voice) const {
    for (int ch = 0; ch < int(channel_voice_.size()); ++ch)
        if (channel_voice_[ch] == voice) return ch;
    return -1;
}

void SdlAudioDevice::set_volume(int voice, float volume) {
    if (state_ != State::Open || voice <= 0) return;
    if (voice == music_voice_) Mix_VolumeMusic(mixer_volume(volume));
    else if (int ch = channel_of(voice); ch >= 0) Mix_Volume(ch, mixer_volume(volume));
}

void SdlAudioDevice::stop(int voice) {
    if (state_ != State::Open || voice <= 0) return;
    if (voice == music_voice_) {
        Mix_HaltMusic();
        music_voice_ = 0;
    } else if (int ch = channel_of(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        channel_voice_[ch] = 0;
    }
}

bool SdlAudioDevice::playing(int voice) const {
    if (state_ != State::Open || voice <= 0) return false;
    if (voice == music_voice_) return Mix_PlayingMusic() != 0;
    const int ch = channel_of(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace host::sdl
