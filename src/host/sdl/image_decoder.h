// host/sdl/image_decoder.h — picture files to host textures, with SDL2_image.
//
// Reads PNG and JPEG (whatever SDL2_image was built with) from bytes in memory and returns an
// RGBA host texture of the picture's size. Bytes that are not a picture give nullptr and one
// log line with SDL2_image's reason; nothing throws.
#pragma once

#include "host/backend.h"

namespace host::sdl {

class SdlImageDecoder : public ImageDecoder {
public:
    SdlImageDecoder();
    ~SdlImageDecoder() override;
    std::shared_ptr<Texture> decode(const std::string& bytes) override;
};

}  // namespace host::sdl
