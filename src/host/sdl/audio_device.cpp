/*
 * Plays short clips and one looping track through SDL2_mixer, opening the device on the first
 * play(). A clip is read whole, decoded into a chunk kept under its file name and started on a
 * mixer channel, while a loop goes to the mixer's single music slot. Both paths number their
 * voices from one counter, so set_volume(), stop() and playing() compare a voice with the music
 * first and then search the channel table. WAV data has a path of its own, where lengths are
 * corrected and the converted size is bounded before the mixer gets the samples.
 */
#include "host/sdl/audio_device.h"
#include "host/logging.h"
#include "host/run.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef JIEDAI_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>


namespace host::sdl {

namespace {

void log_line(const std::string& text) {
    // The qualified name matters: a plain log_line here would call this function again. When
    // running() is false the line goes to stderr instead.
    if (running()) host::log_line(text);
    else std::fprintf(stderr, "%s\n", text.c_str());
}

int mixer_volume(float volume) {
    // Volumes outside 0 to 1 are clamped, so 0.5 gives 64 of the mixer's 128 and 1.7 gives 128.
    // fmax returns its other operand for a NaN, which therefore becomes 0.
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
    // In the Silent state the mixer may never have opened. Mix_QuerySpec returns 0 then, and the
    // calls that need an open mixer are skipped.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // Chunks and music are freed after playback has halted and before the mixer closes, so nothing
    // still playing reads freed samples.
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    if (music_) Mix_FreeMusic(music_);
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::open() {
    // The device is tried once: after a failure the state stays Silent, and later calls return
    // false without another attempt or another log line.
    if (state_ != State::Closed) return state_ == State::Open;
    // Set before anything can fail, so the early return below leaves the device Silent; only
    // reaching the end makes it Open.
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
    // Voice 0 marks a channel that has no voice; real voices start at 1.
    channel_voice_.assign(kVoices, 0);
    state_ = State::Open;
    // The dummy driver mixes for real but nobody hears it: voices still start, play and end.
    if (plays_nothing(SDL_GetCurrentAudioDriver()))
        log_line(std::string("audio: the \"") + SDL_GetCurrentAudioDriver() + "\" driver plays nothing; the game runs silent");
    return true;
}

namespace {

constexpr std::size_t kSoundBudget = 64u << 20;  // bytes of samples after conversion: minutes of sound

// Reads from the highest byte down, so the bytes 10 02 00 00 (hex) give 0x210, which is 528. The
// cast to unsigned char keeps bytes above 0x7f from being sign-extended.
std::uint32_t little_endian(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

void put_little_endian(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// The 12-byte minimum also protects fit_chunk_lengths(), which reads the length at offset 4 and
// subtracts 8 from the size.
bool is_riff_wave(const std::string& bytes) {
    return bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
}

// A WAV file says how long each of its chunks is, and both SDL's reader and the mixer's
// allocate what it says before they read: a 645-byte file that claims three gigabytes of
// samples makes them ask for three gigabytes. Each length is cut to the bytes really there.
void fit_chunk_lengths(std::string& bytes) {
    if (little_endian(bytes, 4) > bytes.size() - 8) put_little_endian(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        // Cannot wrap, as the loop condition guarantees a whole 8-byte chunk header. In a 645-byte
        // file, a chunk header at 36 leaves 601 bytes, so a larger claim is cut to 601.
        const std::size_t left = bytes.size() - (at + 8);
        std::uint32_t length = little_endian(bytes, at + 4);
        if (length > left) put_little_endian(bytes, at + 4, length = static_cast<std::uint32_t>(left));
        // RIFF chunks are padded to an even length: one of 601 bytes moves the position by 8 + 601
        // + 1. A chunk that was cut reaches the end of the data and so ends the loop.
        at += 8 + length + (length & 1u);
    }
}

std::optional<std::string> read_sound_file(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The comma operator stores the message in error and then returns the empty result; the other
    // failure returns here and in load_wave() work the same way.
    if (!in || ec) return error = "cannot read the file", std::nullopt;
    // Checked before the buffer is allocated. It also keeps the size small enough for the int
    // casts made when the bytes are handed to SDL.
    if (size > kSoundBudget) return error = "larger than " + std::to_string(kSoundBudget >> 20) + " MB", std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return error = "cannot read the file", std::nullopt;
    return bytes;
}

// The samples are converted to the device's format here, within a budget, and handed to the
// mixer as they are.
Mix_Chunk* load_wave(std::string bytes, std::string& error) {
    fit_chunk_lengths(bytes);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) return error = "no sound device", nullptr;
    SDL_AudioSpec recorded;  // the format the file was recorded in
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &recorded, &samples, &length))
        return error = SDL_GetError(), nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, recorded.format, recorded.channels, recorded.freq, format, static_cast<Uint8>(channels), rate) < 0) {
        SDL_FreeWAV(samples);
        return error = SDL_GetError(), nullptr;
    }
    // Worked out in double so that a large length cannot overflow. Factors below 1 count as 1: 10
    // MB with a len_mult of 2 and a len_ratio of 2 counts as 40 MB and passes, while 20 MB counts
    // as 80 MB and is refused.
    const double converted = double(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1) * (cvt.len_ratio > 1 ? cvt.len_ratio : 1);
    if (converted > double(kSoundBudget)) {
        SDL_FreeWAV(samples);
        return error = "more than " + std::to_string(kSoundBudget >> 20) + " MB of samples once converted", nullptr;
    }
    cvt.len = static_cast<int>(length);
    // SDL_ConvertAudio works in place and needs len * len_mult bytes, more than the recorded
    // samples when the conversion widens them.
    cvt.buf = static_cast<Uint8*>(SDL_malloc(std::size_t(length) * std::size_t(cvt.len_mult > 0 ? cvt.len_mult : 1)));
    if (!cvt.buf) {
        SDL_FreeWAV(samples);
        return error = "out of memory", nullptr;
    }
    std::memcpy(cvt.buf, samples, length);
    SDL_FreeWAV(samples);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(cvt.buf);
        return error = SDL_GetError(), nullptr;
    }
    // The mixer takes the buffer without copying it, so cvt.buf must not be freed once this
    // succeeds. The converted length is len_cvt, but when no conversion was needed the original
    // len applies.
    Mix_Chunk* c = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len));
    if (!c) {
        SDL_free(cvt.buf);
        return error = Mix_GetError(), nullptr;
    }
    c->allocated = 1;  // Mix_FreeChunk frees the samples with the chunk
    return c;
}

}  // namespace

// Failures are stored too, as nullptr, so a bad file is read and logged once and later calls
// return at the lookup. The map owns the chunks until the destructor frees them.
Mix_Chunk* SdlAudioDevice::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    std::string error;
    Mix_Chunk* c = nullptr;
    if (auto bytes = read_sound_file(file, error)) {
        if (is_riff_wave(*bytes)) {
            c = load_wave(std::move(*bytes), error);
        } else if (!(c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1))) {
            error = Mix_GetError();
        }
    }
    if (!c) log_line("audio: cannot decode " + file + ": " + error);
    return chunks_[file] = c;
}

int SdlAudioDevice::play(const std::string& file, float volume, bool loop) {
    if (!open()) return 0;
    return loop ? play_music(file, volume) : play_chunk(file, volume);
}

int SdlAudioDevice::play_chunk(const std::string& file, float volume) {
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    // Channel -1 asks for any free one, and the result is negative when all are busy. The channel
    // that started longest ago is then halted and reused.
    int channel = Mix_PlayChannel(-1, c, 0);
    if (channel < 0) {
        channel = Mix_GroupOldest(-1);
        if (channel < 0) return 0;
        Mix_HaltChannel(channel);
        channel = Mix_PlayChannel(channel, c, 0);
        if (channel < 0) return 0;
    }
    // A mixer channel keeps the volume of its previous clip, so it is set on every start.
    Mix_Volume(channel, mixer_volume(volume));
    // Overwriting the entry retires the voice that held this channel before: channel_of() no
    // longer finds it, so its owner cannot stop or change the new clip.
    channel_voice_[channel] = ++next_voice_;
    return next_voice_;
}

int SdlAudioDevice::play_music(const std::string& file, float volume) {
    // The old loop stops even if the new file then fails to load; music_voice_ becomes 0 in that
    // case. Asking for the same file again reuses the loaded music and starts it over under a new
    // voice.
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
    // Voice 0 must be turned away here, as it would match an idle music_voice_ or an unused
    // channel.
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
    // A clip that ends by itself leaves its voice in the table, so the mixer must be asked whether
    // the channel is still sounding.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace host::sdl
