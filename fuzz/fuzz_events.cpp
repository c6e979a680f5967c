// Any bytes as a stream of window events (mouse, touch, focus, in any order and at any place)
// through the pointer input a window uses, into the shared game run with a stage loaded: every
// event is taken or ignored; none may crash or leave the host's pointer broken.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <SDL.h>

#include "fuzz_host.h"
#include "host/sdl/pointer_input.h"

namespace {
std::int32_t take32(const std::uint8_t*& at, const std::uint8_t* end) {
    std::int32_t v = 0;
    for (int i = 0; i < 4 && at < end; ++i) v = (v << 8) | *at++;
    return v;
}
float take_unit(const std::uint8_t*& at, const std::uint8_t* end) {
    const std::int32_t v = take32(at, end);
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::Host& host = fuzz::shared_host().host();
    static const bool loaded = host.load_now("S2_Stage3_1");
    (void)loaded;
    host::sdl::PointerInput input;
    const std::uint8_t* at = data;
    const std::uint8_t* end = data + size;
    while (at < end) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        switch (*at++ % 8) {
        case 0: e.type = SDL_MOUSEBUTTONDOWN; break;
        case 1: e.type = SDL_MOUSEBUTTONUP; break;
        case 2: e.type = SDL_MOUSEMOTION; break;
        case 3: e.type = SDL_FINGERDOWN; break;
        case 4: e.type = SDL_FINGERUP; break;
        case 5: e.type = SDL_FINGERMOTION; break;
        case 6: e.type = SDL_WINDOWEVENT; e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
        default: host.frame(host::Host::kHeadlessStep); continue;
        }
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            e.button.button = Uint8(at < end ? *at++ % 4 : 1);
            e.button.which = at < end && *at++ % 5 == 0 ? SDL_TOUCH_MOUSEID : 0;
            e.button.x = take32(at, end) % 4000;
            e.button.y = take32(at, end) % 4000;
        } else if (e.type == SDL_MOUSEMOTION) {
            e.motion.x = take32(at, end) % 4000;
            e.motion.y = take32(at, end) % 4000;
        } else if (e.type != SDL_WINDOWEVENT) {
            e.tfinger.fingerId = at < end ? *at++ % 3 : 0;
            e.tfinger.x = take_unit(at, end);  // any float: NaN, infinities, far outside 0..1
            e.tfinger.y = take_unit(at, end);
        }
        input.handle(e, host);
    }
    host.frame(host::Host::kHeadlessStep);
    return 0;
}
