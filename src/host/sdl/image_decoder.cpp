#include "host/sdl/image_decoder.h"

#include <SDL_image.h>

#include <cstring>

#include "host/picture_limits.h"

namespace host::sdl {

SdlImageDecoder::SdlImageDecoder() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

SdlImageDecoder::~SdlImageDecoder() { IMG_Quit(); }

std::shared_ptr<Texture> SdlImageDecoder::decode(const std::string& bytes, std::string* problem) {
    // Only a PNG within the limits is handed to the library: its decoders trust the header.
    const std::optional<PictureSize> size = png_size(bytes);
    if (!size || refuse_picture(bytes.size(), bytes)) {
        *problem = "not a PNG picture within the limits";
        return nullptr;
    }
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = in ? IMG_LoadTyped_RW(in, 1, "PNG") : nullptr;
    if (!loaded) {
        *problem = IMG_GetError();
        return nullptr;
    }
    if (loaded->w != size->width || loaded->h != size->height) {
        *problem = "the decoded size differs from the header's";
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    // The decoded rows go straight into the texture: a picture of true colour needs no
    // converted copy in between (a card is some 1 MB a copy, on the first frame). A palette, or
    // a colour marked transparent, goes through SDL's whole conversion, which turns those into alpha.
    auto texture = Texture::make(loaded->w, loaded->h);
    const int row = loaded->w * 4;
    bool copied = false;
    if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_HasColorKey(loaded)) {
        SDL_LockSurface(loaded);
        copied = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                                   SDL_PIXELFORMAT_RGBA32, texture->rgba.data(), row) == 0;
        SDL_UnlockSurface(loaded);
    } else if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&texture->rgba[std::size_t(row) * y],
                        static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(rgba->pitch) * y, std::size_t(row));
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        copied = true;
    }
    if (!copied) *problem = SDL_GetError();
    SDL_FreeSurface(loaded);
    if (!copied) return nullptr;
    texture->touch();
    return texture;
}

}  // namespace host::sdl
