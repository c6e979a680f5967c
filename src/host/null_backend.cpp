/*
 * Stands in for real picture, sound and video decoding by reading only file headers. Pictures
 * become textures with a size and no pixels; sounds and videos are reduced to a length in seconds.
 * The audio device is where state lives: play() measures a clip, keeps its length by file name and
 * records a voice with its start time, and playing() later compares that record with the host
 * clock. Nothing runs in the background, so a voice ends simply because time has moved on when
 * someone asks.
 */
#include "host/null_backend.h"

#include <fstream>
#include <sstream>

#include "host/clock.h"
#include "host/picture_limits.h"
#include "host/run.h"

namespace host {

namespace {
// Big-endian, as MP4 stores its numbers. A read past the end gives 0, which the callers turn into
// a duration of 0.
std::uint32_t be32(const std::string& b, std::size_t at) {
    if (at + 4 > b.size()) return 0;
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}
std::uint64_t be64(const std::string& b, std::size_t at) { return (std::uint64_t(be32(b, at)) << 32) | be32(b, at + 4); }
std::uint32_t le32(const std::string& b, std::size_t at) {
    if (at + 4 > b.size()) return 0;
    return std::uint32_t(std::uint8_t(b[at])) | (std::uint32_t(std::uint8_t(b[at + 1])) << 8) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 16) | (std::uint32_t(std::uint8_t(b[at + 3])) << 24);
}

std::string read_file(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Outside a run the time stands at 0, so the clock is not asked before there is one.
double now() { return running() ? unscaled_time() : 0; }

// Searches a run of MP4 boxes for "mvhd", descending into "moov".
double find_mvhd(const std::string& b, std::size_t from, std::size_t to) {
    std::size_t at = from;
    while (at + 8 <= to) {
        // A box starts with a 4-byte size, which counts the header itself, and a 4-byte type. Size
        // 1 means the real size follows as 64 bits, making the header 16 bytes; size 0 means the
        // box reaches the end of its container.
        std::uint64_t size = be32(b, at);
        const std::string type = b.substr(at + 4, 4);
        std::size_t header = 8;
        if (size == 1) {
            size = be64(b, at + 8);
            header = 16;
        } else if (size == 0) {
            size = to - at;
        }
        // A size smaller than its own header would keep the walk from moving properly, and one
        // past the container would read a neighbour's bytes; both end the search with 0.
        if (size < header || at + size > to) return 0;
        if (type == "moov") return find_mvhd(b, at + header, at + size);
        if (type == "mvhd") {
            const std::size_t body = at + header;
            const int version = std::uint8_t(b[body]);
            // Version 1 widens the two dates before these fields from 4 to 8 bytes each, moving
            // the time scale from offset 12 to 20, and widens the length too. A scale of 1000 with
            // a length of 5500 gives 5.5 seconds.
            const std::uint32_t scale = version == 1 ? be32(b, body + 20) : be32(b, body + 12);
            const std::uint64_t length = version == 1 ? be64(b, body + 24) : be32(b, body + 16);
            return scale ? double(length) / scale : 0;
        }
        at += size;
    }
    return 0;
}

class NullVideoStream : public VideoStream {
public:
    explicit NullVideoStream(double duration) : duration_(duration) {}
    int width() const override { return 0; }
    int height() const override { return 0; }
    double duration() const override { return duration_; }
    bool frame_at(double, Texture&) override { return false; }

private:
    double duration_;
};
}  // namespace

double mp4_duration(const std::string& bytes) { return find_mvhd(bytes, 0, bytes.size()); }

double wav_duration(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return 0;
    std::uint32_t byte_rate = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = le32(b, at + 4);
        if (id == "fmt ") byte_rate = le32(b, at + 8 + 8);
        // The length follows from the byte rate, so "fmt " has to come before "data". At 176400
        // bytes a second, 352800 bytes of data last 2 seconds.
        if (id == "data") return byte_rate ? double(size) / byte_rate : 0;
        // Chunks are padded to an even length that their size leaves out: a size of 5 moves on by
        // 14.
        at += 8 + size + (size & 1);
    }
    return 0;
}

std::shared_ptr<Texture> NullImageDecoder::decode(const std::string& bytes, std::string* problem) {
    const std::optional<PictureSize> size = png_size(bytes);
    if (!size) {
        *problem = "not a PNG picture";
        return nullptr;
    }
    // The size is all a headless run needs of a picture; its pixels are never decoded.
    auto texture = std::make_shared<Texture>();
    texture->width = size->width;
    texture->height = size->height;
    return texture;
}

int NullAudioDevice::play(const std::string& file, float volume, bool loop) {
    // An unreadable or unknown file is remembered as 0 as well, and is not read again.
    auto known = durations_.find(file);
    if (known == durations_.end()) known = durations_.emplace(file, wav_duration(read_file(file))).first;
    // Voices that have finished are forgotten, so a long run keeps only what still plays.
    std::erase_if(voices_, [this](const auto& v) { return !playing(v.first); });
    // Voice numbers start at 1 and are not reused when old voices are dropped.
    voices_[++next_] = {file, volume, loop, now(), known->second, false};
    return next_;
}

void NullAudioDevice::set_volume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioDevice::stop(int voice) {
    // The voice is only marked; its entry stays in voices() until the next play() clears it out.
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.stopped = true;
}

bool NullAudioDevice::playing(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.stopped) return false;
    const Voice& v = it->second;
    // A clip of unknown length (0) is treated like a loop and plays until stopped.
    return v.loop || v.duration <= 0 || now() - v.started < v.duration;
}

std::unique_ptr<VideoStream> NullVideoDecoder::open(const std::string& file) {
    const double duration = mp4_duration(read_file(file));
    if (duration <= 0) return nullptr;
    return std::make_unique<NullVideoStream>(duration);
}

}  // namespace host
