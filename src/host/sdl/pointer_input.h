// host/sdl/pointer_input.h — mouse and touch as the host's one pointer.
//
// The left mouse button and the first finger down are the same pointer: a press, the moves
// while pressed, a release, queued on the host in canvas coordinates (Host::queue_pointer).
// The mouse events that SDL makes up from touches are ignored, so a tap counts once; a second
// finger is ignored until the first lifts. A pointer still down when the window loses focus
// is released where it was, so no drag is left hanging.
#pragma once

#include <SDL.h>

namespace host {
class Host;
}

namespace host::sdl {

class PointerInput {
public:
    // Returns true when the event was a pointer event (handled or deliberately ignored).
    bool handle(const SDL_Event& event, Host& host);

    // A touch at (nx, ny) normalised over the logical canvas, in canvas coordinates.
    static void touch_to_canvas(float nx, float ny, float* x, float* y);

private:
    void press(Host& host, float x, float y);
    void move(Host& host, float x, float y);
    void release(Host& host, float x, float y);

    bool down_ = false;
    bool by_finger_ = false;
    SDL_FingerID finger_ = 0;
    float x_ = 0, y_ = 0;
};

}  // namespace host::sdl
