// host/canvas.h — what a backend must be able to draw.
//
// Host::draw() walks the active objects in hierarchy order and each visual component (ui.h)
// describes itself with these few primitives, in logical canvas coordinates (1280 x 720).
// Backends implement them: the SDL backend draws into its window or an offscreen target, the
// null backend draws nothing. Text is UTF-8; backends must render Traditional Chinese.
#pragma once

#include <string>

#include "host/geometry.h"
#include "host/texture.h"

namespace host {

enum class TextAlign { Left, Centre, Right };

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void fill(Rect area, Colour colour, float corner_radius) = 0;
    virtual void texture(const Texture& texture, Rect source, Rect area, Colour tint) = 0;
    virtual void text(const std::string& utf8, Rect box, float size, Colour colour, TextAlign align) = 0;
};

}  // namespace host
