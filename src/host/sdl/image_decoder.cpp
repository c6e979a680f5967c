/*
 * Turns encoded picture bytes into a host texture by way of two SDL surfaces, the one SDL_image
 * loads and an RGBA copy. A failure at any step leaves a null pointer that the next step passes
 * on, so one check covers them all.
 */
#include "host/sdl/image_decoder.h"

#include <SDL_image.h>

#include <cstring>

#include "host/services.h"

namespace host::sdl {

SdlImageDecoder::SdlImageDecoder() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

SdlImageDecoder::~SdlImageDecoder() { IMG_Quit(); }

std::shared_ptr<Texture> SdlImageDecoder::decode(const std::string& bytes) {
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 makes SDL_image close the stream, whether or not loading succeeds.
    SDL_Surface* loaded = in ? IMG_Load_RW(in, 1) : nullptr;
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (running()) log_line(std::string("image: cannot decode a picture: ") + IMG_GetError());
        return nullptr;
    }
    auto texture = Texture::make(rgba->w, rgba->h);
    const std::size_t row = std::size_t(rgba->w) * 4;
    SDL_LockSurface(rgba);
    // Rows are copied singly because a surface's pitch may exceed width times 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&texture->rgba[row * y], static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(rgba->pitch) * y, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    texture->touch();
    return texture;
}

}  // namespace host::sdl
