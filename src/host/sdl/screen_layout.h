// host/sdl/screen_layout.h — where the 1280 x 720 canvas lies in a window, turned or upright.
//
// Upright, the canvas is scaled as a whole to the window and centred, with bars around it (the
// renderer's logical size does this drawing, and maps the pointer itself). On a window taller
// than wide, when the player lets it turn, the canvas lies along the long side instead, a
// quarter turn clockwise: its top edge runs down the window's right side, its left edge along
// the window's top, as a landscape game reads on a phone turned upright. There it is drawn
// unturned into a target of `canvas_width` x `canvas_height` pixels, which is copied into the
// window with the turn, and the pointer is mapped through the same turn by to_canvas().
//
// Pure arithmetic on pixel sizes: no SDL, nothing fails.
#pragma once

#include "host/geometry.h"

namespace host::sdl {

struct ScreenLayout {
    int window_width = 0, window_height = 0;
    bool turned = false;
    float scale = 1;  // window pixels per canvas pixel
    // The canvas's size in window pixels before the turn (the target's size when turned).
    int canvas_width = 0, canvas_height = 0;

    // The layout of a window of that many pixels; turn_portrait lets a tall window turn it.
    static ScreenLayout fit(int window_width, int window_height, bool turn_portrait);

    // A window pixel position as a canvas position, and back.
    Vec2 to_canvas(float x, float y) const;
    Vec2 to_window(float x, float y) const;
};

}  // namespace host::sdl
