// host/sdl/pointer_input.h — mouse and touch as the host's one pointer.
//
// The left mouse button and the first finger down are the same pointer: a press, the moves
// while pressed, a release, queued on the host in canvas coordinates (Host::queue_pointer).
// The mouse events that SDL makes up from touches are ignored, so a tap counts once; a second
// finger is ignored until the first lifts. A pointer still down when the window loses focus
// is released where it was, so no drag is left hanging. Given the window's canvas (map_through),
// positions go through its mapping, which follows the canvas when it is turned; without one
// they are taken as canvas coordinates already.
#pragma once

#include <SDL.h>

#include "host/geometry.h"

namespace host {
class Host;
}

namespace host::sdl {

class SdlCanvas;

class PointerInput {
public:
    // Returns true when the event was a pointer event (handled or deliberately ignored).
    bool handle(const SDL_Event& event, Host& host);
    // The canvas must outlive the input (or be unset first).
    void map_through(const SdlCanvas* canvas) { canvas_ = canvas; }

private:
    void press(Host& host, float x, float y);
    void move(Host& host, float x, float y);
    void release(Host& host, float x, float y);
    Vec2 mouse_at(int x, int y) const;
    Vec2 finger_at(const SDL_TouchFingerEvent& finger) const;

    bool down_ = false;
    bool by_finger_ = false;
    SDL_FingerID finger_ = 0;
    float x_ = 0, y_ = 0;
    const SdlCanvas* canvas_ = nullptr;
};

}  // namespace host::sdl
