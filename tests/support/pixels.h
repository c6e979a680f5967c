// tests/support/pixels.h — a PNG (a screenshot, a screen grab) read back for pixel checks.
//
// For the window tests, which link SDL2_image; a picture that cannot be read leaves `surface`
// null, which the test asserts on before reading pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace test {

struct Pixels {
    explicit Pixels(const std::string& png) {
        if (SDL_Surface* s = IMG_Load(png.c_str())) {
            surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
            SDL_FreeSurface(s);
        }
    }
    ~Pixels() { SDL_FreeSurface(surface); }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    // Whether the pixel at (x, y) is within 8 of the colour in each channel.
    bool near(int x, int y, int r, int g, int b) const {
        const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 3;
        return std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8;
    }
    bool near(int x, int y, int rgb) const { return near(x, y, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }
    // How many pixels of the rectangle [x0, x1) x [y0, y1) are near the colour.
    int count(int x0, int y0, int x1, int y1, int r, int g, int b) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += near(x, y, r, g, b);
        return n;
    }
    SDL_Surface* surface = nullptr;
};

}  // namespace test
