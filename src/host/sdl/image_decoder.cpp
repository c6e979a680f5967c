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
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!rgba) {
        *problem = IMG_GetError();
        return nullptr;
    }
    if (rgba->w != size->width || rgba->h != size->height) {
        *problem = "the decoded size differs from the header's";
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    auto texture = Texture::make(rgba->w, rgba->h);
    const std::size_t row = std::size_t(rgba->w) * 4;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&texture->rgba[row * y], static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(rgba->pitch) * y, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    texture->touch();
    return texture;
}

}  // namespace host::sdl
