#include "host/sdl/texture_cache.h"

namespace host::sdl {

TextureCache::~TextureCache() {
    for (auto& [texture, entry] : entries_) SDL_DestroyTexture(entry.sdl);
}

std::uint64_t TextureCache::fingerprint(const Texture& texture) {
    // FNV-1a over 64 pixels spread through the buffer: cheap enough for every draw.
    std::uint64_t h = 1469598103934665603ULL;
    const std::size_t pixels = texture.rgba.size() / 4;
    for (std::size_t i = 0; i < 64 && pixels; ++i) {
        const std::size_t at = (i * pixels / 64) * 4;
        for (std::size_t k = 0; k < 4; ++k) h = (h ^ texture.rgba[at + k]) * 1099511628211ULL;
    }
    return h;
}

SDL_Texture* TextureCache::get(const Texture& texture) {
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() < std::size_t(texture.width) * texture.height * 4)
        return nullptr;
    Entry& entry = entries_[&texture];
    entry.last_used = frame_;
    const std::uint64_t print = fingerprint(texture);
    const bool same = entry.sdl && entry.width == texture.width && entry.height == texture.height &&
                      entry.version == texture.version && entry.pixels == texture.rgba.data() &&
                      entry.fingerprint == print;
    if (same) return entry.sdl;
    entry.fingerprint = print;
    return upload(texture, entry) ? entry.sdl : nullptr;
}

bool TextureCache::upload(const Texture& texture, Entry& entry) {
    if (entry.sdl && (entry.width != texture.width || entry.height != texture.height)) {
        SDL_DestroyTexture(entry.sdl);
        entry.sdl = nullptr;
    }
    // ARGB8888 is what both the software and the OpenGL renderers blit without converting.
    if (!entry.sdl) {
        entry.sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      texture.width, texture.height);
        if (!entry.sdl) return false;
        SDL_SetTextureBlendMode(entry.sdl, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.sdl, SDL_ScaleModeLinear);
    }
    const int pitch = texture.width * 4;
    scratch_.resize(std::size_t(pitch) * texture.height);
    SDL_ConvertPixels(texture.width, texture.height, SDL_PIXELFORMAT_RGBA32, texture.rgba.data(), pitch,
                      SDL_PIXELFORMAT_ARGB8888, scratch_.data(), pitch);
    SDL_UpdateTexture(entry.sdl, nullptr, scratch_.data(), pitch);
    entry.width = texture.width;
    entry.height = texture.height;
    entry.version = texture.version;
    entry.pixels = texture.rgba.data();
    ++uploads_;
    return true;
}

void TextureCache::end_frame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.last_used > kUnusedFrames) {
            SDL_DestroyTexture(it->second.sdl);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace host::sdl
