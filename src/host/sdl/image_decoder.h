// host/sdl/image_decoder.h — picture files to host textures, with SDL2_image.
//
// Reads a PNG from bytes in memory and returns an RGBA host texture of the picture's size.
// Bytes that are not a PNG within picture_limits.h, or do not decode, give nullptr and
// SDL2_image's reason; nothing throws. The host names the file when it tells of it.
#pragma once

#include "host/backend.h"

namespace host::sdl {

class SdlImageDecoder : public ImageDecoder {
public:
    SdlImageDecoder();
    ~SdlImageDecoder() override;
    std::shared_ptr<Texture> decode(const std::string& bytes, std::string* problem) override;
};

}  // namespace host::sdl
