#include "host/sdl/screen_layout.h"

#include <algorithm>
#include <cmath>

namespace host::sdl {

ScreenLayout ScreenLayout::fit(int window_width, int window_height, bool turn_portrait) {
    ScreenLayout l;
    l.window_width = std::max(window_width, 1);
    l.window_height = std::max(window_height, 1);
    l.turned = turn_portrait && l.window_height > l.window_width;
    // The canvas's long side lies along the window's long side when turned.
    const float along = float(l.turned ? l.window_height : l.window_width);
    const float across = float(l.turned ? l.window_width : l.window_height);
    const float fit = std::min(along / kCanvasWidth, across / kCanvasHeight);
    l.canvas_width = std::max(1, int(std::lround(kCanvasWidth * fit)));
    l.canvas_height = std::max(1, int(std::lround(kCanvasHeight * fit)));
    // The scale the drawing really has in those whole pixels.
    l.scale = std::min(l.canvas_width / kCanvasWidth, l.canvas_height / kCanvasHeight);
    return l;
}

// Both directions measure from the middles: the canvas's middle sits on the window's.
Vec2 ScreenLayout::to_canvas(float x, float y) const {
    const float dx = (x - window_width / 2.0f) / scale, dy = (y - window_height / 2.0f) / scale;
    if (turned) return {kCanvasWidth / 2 + dy, kCanvasHeight / 2 - dx};
    return {kCanvasWidth / 2 + dx, kCanvasHeight / 2 + dy};
}

Vec2 ScreenLayout::to_window(float x, float y) const {
    const float dx = (x - kCanvasWidth / 2) * scale, dy = (y - kCanvasHeight / 2) * scale;
    if (turned) return {window_width / 2.0f - dy, window_height / 2.0f + dx};
    return {window_width / 2.0f + dx, window_height / 2.0f + dy};
}

}  // namespace host::sdl
