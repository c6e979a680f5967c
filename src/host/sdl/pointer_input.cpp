/*
 * Merges mouse and touch into one pointer and queues its presses, moves and releases on the host
 * in canvas coordinates. Whichever presses first owns the pointer until its release; down_,
 * by_finger_ and finger_ record the owner, and events from others are dropped meanwhile.
 */
#include "host/sdl/pointer_input.h"

#include "host/geometry.h"
#include "host/host.h"
#include "host/sdl/renderer.h"

namespace host::sdl {

Vec2 PointerInput::mouse_at(int x, int y) const {
    return canvas_ ? canvas_->window_to_canvas(float(x), float(y)) : Vec2{float(x), float(y)};
}

Vec2 PointerInput::finger_at(const SDL_TouchFingerEvent& finger) const {
    // SDL reports touches as fractions of the window, so they need a different conversion from
    // mouse pixels.
    if (canvas_) return canvas_->touch_to_canvas(finger.x, finger.y);
    // The renderer's event watch has already normalised touches over the logical canvas.
    return {finger.x * kCanvasWidth, finger.y * kCanvasHeight};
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
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also sends mouse events made up from touches; skipping them keeps one tap from
        // counting twice.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !down_) {
            const Vec2 at = mouse_at(e.button.x, e.button.y);
            press(host, at.x, at.y);
        }
        return true;
    case SDL_MOUSEMOTION:
        // Mouse motion drags while the button is held and hovers while nothing is down, but is
        // ignored during a finger's press.
        if (e.motion.which != SDL_TOUCH_MOUSEID && (!down_ || !by_finger_)) {
            const Vec2 at = mouse_at(e.motion.x, e.motion.y);
            if (down_) move(host, at.x, at.y);
            else host.hover_at(at.x, at.y);
        }
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && down_ && !by_finger_) {
            const Vec2 at = mouse_at(e.button.x, e.button.y);
            release(host, at.x, at.y);
        }
        return true;
    case SDL_FINGERDOWN:
        if (!down_) {
            const Vec2 at = finger_at(e.tfinger);
            finger_ = e.tfinger.fingerId;
            press(host, at.x, at.y);
            // press() leaves this flag alone and release() clears it, so a mouse press finds it
            // false.
            by_finger_ = true;
        }
        return true;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (down_ && by_finger_ && e.tfinger.fingerId == finger_) {
            const Vec2 at = finger_at(e.tfinger);
            if (e.type == SDL_FINGERUP) release(host, at.x, at.y);
            else move(host, at.x, at.y);
        }
        return true;
    case SDL_WINDOWEVENT:
        // The real release may go to another window, so the press ends at its last known position.
        // A late button or finger release then finds down_ false and queues no second Up.
        // Returning false leaves the window event for the caller.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && down_) release(host, x_, y_);
        return false;
    default:
        return false;
    }
}

}  // namespace host::sdl
