#include "host/sdl/pointer_input.h"

#include "host/geometry.h"
#include "host/host.h"

namespace host::sdl {

// The renderer's event watch has already normalised touches over the logical canvas.
void PointerInput::touch_to_canvas(float nx, float ny, float* x, float* y) {
    *x = nx * kCanvasWidth;
    *y = ny * kCanvasHeight;
}

void PointerInput::press(Host& host, float x, float y) {
    down_ = true;
    x_ = x, y_ = y;
    host.queue_pointer(Host::PointerPhase::Down, x, y);
}

void PointerInput::move(Host& host, float x, float y) {
    x_ = x, y_ = y;
    host.queue_pointer(Host::PointerPhase::Move, x, y);
}

void PointerInput::release(Host& host, float x, float y) {
    down_ = false;
    by_finger_ = false;
    host.queue_pointer(Host::PointerPhase::Up, x, y);
}

bool PointerInput::handle(const SDL_Event& e, Host& host) {
    float x = 0, y = 0;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !down_)
            press(host, float(e.button.x), float(e.button.y));
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && down_ && !by_finger_) move(host, float(e.motion.x), float(e.motion.y));
        if (e.motion.which != SDL_TOUCH_MOUSEID && !down_) host.hover_at(float(e.motion.x), float(e.motion.y));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && down_ && !by_finger_)
            release(host, float(e.button.x), float(e.button.y));
        return true;
    case SDL_FINGERDOWN:
        if (!down_) {
            touch_to_canvas(e.tfinger.x, e.tfinger.y, &x, &y);
            finger_ = e.tfinger.fingerId;
            press(host, x, y);
            by_finger_ = true;
        }
        return true;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (down_ && by_finger_ && e.tfinger.fingerId == finger_) {
            touch_to_canvas(e.tfinger.x, e.tfinger.y, &x, &y);
            if (e.type == SDL_FINGERUP) release(host, x, y);
            else move(host, x, y);
        }
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && down_) release(host, x_, y_);
        return false;
    default:
        return false;
    }
}

}  // namespace host::sdl
