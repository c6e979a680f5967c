#include "host/sdl/image_decoder.h"

#include <SDL_image.h>

#include <memory>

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
    const bool true_colour = !SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_HasColorKey(loaded);
    SDL_Surface* source = true_colour ? loaded : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    std::shared_ptr<Texture> texture;
    if (source) {
        texture = Texture::make(source->w, source->h);
        SDL_LockSurface(source);
        if (SDL_ConvertPixels(source->w, source->h, source->format->format, source->pixels, source->pitch,
                              SDL_PIXELFORMAT_RGBA32, texture->rgba.data(), source->w * 4) != 0)
            texture.reset();
        SDL_UnlockSurface(source);
        if (source != loaded) SDL_FreeSurface(source);
    }
    SDL_FreeSurface(loaded);
    if (!texture) {
        *problem = SDL_GetError();
        return nullptr;
    }
    texture->touch();
    return texture;
}

}  // namespace host::sdl
