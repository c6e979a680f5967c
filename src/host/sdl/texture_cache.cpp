/*
 * Keeps renderer-side copies of RGBA pictures, whole or scaled, and frees them by age and total
 * size. Both lookups go through current(), which empties an entry whose picture has changed;
 * upload() or scale() then makes what is missing, each by way of create() and fill(). Lookups and
 * shown() stamp entries with the frame counter, and end_frame() advances it before comparing
 * stamps, so it belongs after a frame's drawing. The cache owns the textures it returns, and a
 * later lookup of the same picture or end_frame() may destroy them.
 */
#include "host/sdl/texture_cache.h"

namespace host::sdl {

namespace {
// A failed query counts as not software, which selects the scratch-buffer path in fill().
bool software(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer), in_memory_(software(renderer)) {}

// The renderer is borrowed and must still exist here: SDL_DestroyRenderer frees its textures as
// well, so destroying them afterwards would use dead pointers.
TextureCache::~TextureCache() {
    for (auto& [texture, entry] : entries_) release(entry);
}

void TextureCache::release(Entry& entry) {
    if (entry.sdl) SDL_DestroyTexture(entry.sdl);
    entry.sdl = nullptr;
    for (auto& [key, t] : entry.scaled)
        if (t) SDL_DestroyTexture(t);
    entry.scaled.clear();
}

std::uint64_t TextureCache::fingerprint(const Texture& texture) {
    // FNV-1a over 64 pixels spread through the buffer: cheap enough for every draw.
    std::uint64_t h = 1469598103934665603ULL;
    const std::size_t pixels = texture.rgba.size() / 4;
    for (std::size_t i = 0; i < 64 && pixels; ++i) {
        // Scaling i before dividing spreads the samples evenly and keeps them in bounds: 6400
        // pixels give pixels 0, 100, up to 6300. Below 64 pixels some are simply sampled more than
        // once.
        const std::size_t at = (i * pixels / 64) * 4;
        for (std::size_t k = 0; k < 4; ++k) h = (h ^ texture.rgba[at + k]) * 1099511628211ULL;
    }
    return h;
}

TextureCache::Entry* TextureCache::current(const Texture& texture) {
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() < std::size_t(texture.width) * texture.height * 4)
        return nullptr;
    // A new entry has width 0, which no texture past the check above can match, so it takes the
    // changed path below and gets its fields filled there.
    Entry& entry = entries_[&texture];
    entry.last_used = frame_;
    const std::uint64_t print = fingerprint(texture);
    const bool same = entry.identity == texture.identity.value() && entry.width == texture.width && entry.height == texture.height &&
                      entry.version == texture.version && entry.pixels == texture.rgba.data() &&
                      entry.fingerprint == print;
    if (!same) {
        // A texture that changes every frame (a video) keeps its upload and refills it.
        SDL_Texture* keep = entry.width == texture.width && entry.height == texture.height ? entry.sdl : nullptr;
        // Detaching the kept texture first saves it from release(), which still drops the scaled
        // copies made from the old pixels.
        if (keep) entry.sdl = nullptr;
        release(entry);
        entry.sdl = keep;
        entry.sdl_current = false;
        entry.width = texture.width;
        entry.height = texture.height;
        entry.version = texture.version;
        entry.identity = texture.identity.value();
        entry.pixels = texture.rgba.data();
        entry.fingerprint = print;
    }
    return &entry;
}

SDL_Texture* TextureCache::get(const Texture& texture) {
    Entry* entry = current(texture);
    if (!entry) return nullptr;
    // A failed upload leaves sdl_current false, so the next call tries again.
    if (!entry->sdl_current && !upload(texture, *entry)) return nullptr;
    return entry->sdl;
}

SDL_Texture* TextureCache::get_scaled(const Texture& texture, const SDL_Rect& source, int w, int h) {
    Entry* entry = current(texture);
    if (!entry || w <= 0 || h <= 0) return nullptr;
    const ScaleKey key{source.x, source.y, source.w, source.h, w, h};
    if (auto it = entry->scaled.find(key); it != entry->scaled.end()) return it->second;
    // A picture whose size is animated would otherwise keep a copy for every size it passed.
    if (entry->scaled.size() >= kScaledCopies) {
        // All copies go at once: a fifth size finds four, clears them and leaves one. Pointers
        // handed out earlier for this texture's scaled copies are dead afterwards.
        for (auto& [k, t] : entry->scaled)
            if (t) SDL_DestroyTexture(t);
        entry->scaled.clear();
    }
    // A null result is stored too, so a failed scale is not repeated until the entry's copies are
    // dropped.
    return entry->scaled[key] = scale(texture, source, w, h);
}

// ARGB8888 is what both the software and the OpenGL renderers blit without converting.
SDL_Texture* TextureCache::create(int w, int h) {
    // The access mode has to match fill(), which locks a streaming texture but updates a static
    // one.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       in_memory_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

bool TextureCache::fill(SDL_Texture* target, int w, int h, const void* rgba, int pitch) {
    if (in_memory_) {
        void* pixels = nullptr;
        int target_pitch = 0;
        if (SDL_LockTexture(target, nullptr, &pixels, &target_pitch) != 0) return false;
        const int converted = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, pitch, SDL_PIXELFORMAT_ARGB8888,
                                                pixels, target_pitch);
        // Unlocked before the result is looked at, so a failed conversion does not leave the
        // texture locked.
        SDL_UnlockTexture(target);
        return converted == 0;
    }
    const int target_pitch = w * 4;
    scratch_.resize(std::size_t(target_pitch) * h);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, pitch, SDL_PIXELFORMAT_ARGB8888, scratch_.data(),
                      target_pitch);
    return SDL_UpdateTexture(target, nullptr, scratch_.data(), target_pitch) == 0;
}

bool TextureCache::upload(const Texture& texture, Entry& entry) {
    // A texture already here was kept by current() because its size is unchanged, so refilling it
    // whole is enough.
    if (!entry.sdl) {
        entry.sdl = create(texture.width, texture.height);
        if (!entry.sdl) return false;
        SDL_SetTextureScaleMode(entry.sdl, SDL_ScaleModeLinear);
    }
    if (!fill(entry.sdl, texture.width, texture.height, texture.rgba.data(), texture.width * 4)) return false;
    entry.sdl_current = true;
    ++uploads_;
    return true;
}

// The picture is stretched as it is (SDL's linear stretch treats the four bytes of a pixel alike,
// whatever their order) and only the copy at its drawn size is turned into ARGB8888, as an
// upload is: a card drawn smaller is never converted whole first.
SDL_Texture* TextureCache::scale(const Texture& texture, const SDL_Rect& source, int w, int h) {
    SDL_Rect src = source;
    const SDL_Rect bounds{0, 0, texture.width, texture.height};
    if (!SDL_IntersectRect(&src, &bounds, &src)) return nullptr;
    // Clipping has put src inside the picture, so this offset is valid: x 2, y 3 in a picture 10
    // wide starts at byte (3 * 10 + 2) * 4 = 128. The surface borrows the buffer and keeps the
    // full picture's pitch, so each row steps over the pixels outside src.
    const auto* first = texture.rgba.data() + (std::size_t(src.y) * texture.width + src.x) * 4;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(first), src.w, src.h, 32,
                                                           texture.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* t = nullptr;
    if (from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) {
        t = create(w, h);
        if (t && !fill(t, w, h, to->pixels, to->pitch)) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
        if (t) ++uploads_;
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    return t;
}

std::size_t TextureCache::bytes_of(const Entry& entry) {
    std::size_t bytes = entry.sdl ? std::size_t(entry.width) * std::size_t(entry.height) * 4 : 0;
    // key[4] and key[5] are the target size. A 300 x 200 upload with one 150 x 100 copy counts
    // 240000 + 60000 bytes.
    for (const auto& [key, copy] : entry.scaled) bytes += std::size_t(key[4]) * std::size_t(key[5]) * 4;
    return bytes;
}

void TextureCache::shown(const Texture& texture) {
    // Uses find() so that a texture never drawn gets no empty entry.
    if (auto it = entries_.find(&texture); it != entries_.end()) it->second.last_used = frame_;
}

void TextureCache::end_frame() {
    ++frame_;
    scratch_ = {};  // a card's worth of rows, needed again only by the next new picture
    // The counter has already moved on: once it reads 8, an entry stamped 7 was in the frame just
    // ended, while one stamped 6 is spare.
    const auto in_frame = [this](const Entry& entry) { return entry.last_used + 1 >= frame_; };
    std::size_t spare = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.last_used > kUnusedFrames) {
            // Entry has no destructor that frees its textures, so release() must come before
            // erase().
            release(it->second);
            it = entries_.erase(it);
        } else {
            if (!in_frame(it->second)) spare += bytes_of(it->second);
            ++it;
        }
    }
    // Scenes that change quickly (a new card every moment) could otherwise hold a hundred and
    // twenty frames' worth of pictures.
    while (spare > kSpareBytes) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (!in_frame(it->second) && (oldest == entries_.end() || it->second.last_used < oldest->second.last_used))
                oldest = it;
        if (oldest == entries_.end()) break;
        // Subtracted before release(), which clears the fields bytes_of() counts from.
        spare -= bytes_of(oldest->second);
        release(oldest->second);
        entries_.erase(oldest);
    }
}

}  // namespace host::sdl
