// Any bytes as a picture, a sound or a video, through the decoders the game uses: the PNG rule
// and libpng, SDL2_mixer, FFmpeg. The first byte picks which. Each gives a result or a
// refusal; none may crash, hang or run past its budget.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/picture_limits.h"
#include "host/sdl/audio_device.h"
#include "host/png_codec.h"
#include "host/sdl/video_ffmpeg.h"
#include "host/texture.h"

namespace {
std::string scratch_file(const char* extension) {
    return (std::filesystem::temp_directory_path() / ("jiedai-fuzz-media-" + std::to_string(getpid()) + extension)).string();
}

struct Files {
    std::string sound = scratch_file(".wav"), video = scratch_file(".mp4");
    ~Files() {
        std::error_code ec;
        std::filesystem::remove(sound, ec);
        std::filesystem::remove(video, ec);
    }
};

void write(const std::string& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const Files files;
    const unsigned kind = data[0] % 3;
    ++data, --size;
    if (kind == 0) {
        static host::PngDecoder images;
        const std::string bytes(reinterpret_cast<const char*>(data), size);
        if (host::refuse_picture(bytes.size(), bytes)) return 0;
        std::string problem;
        if (auto texture = images.decode(bytes, &problem))
            if (texture->width > host::PictureLimits::kMostSide || texture->height > host::PictureLimits::kMostSide) std::abort();
    } else if (kind == 1) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A device of its own each time: a device keeps what it decoded by file name.
        host::sdl::SdlAudioDevice audio;
        write(files.sound, data, size);
        if (const int voice = audio.play(files.sound, 0.5f, false)) audio.stop(voice);
    } else {
        static const std::unique_ptr<host::VideoDecoder> video = host::sdl::make_ffmpeg_video_decoder();
        write(files.video, data, size);
        if (auto stream = video->open(files.video)) {
            host::Texture frame;
            for (double t : {0.0, 0.04, 0.5, 1.0}) stream->frame_at(t, frame);
        }
    }
    return 0;
}
