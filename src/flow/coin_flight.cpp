/*
 * Moves the coin along a straight line by a fixed share per frame, and starts over when it finds
 * the object somewhere other than where its last frame left it.
 */
#include "flow/coin_flight.h"

#include "host/object.h"
#include "host/registry.h"

void CoinFlight::every_frame() {
    host::Object& coin = object();
    if (!(coin.position() == placed_)) {
        start_ = coin.position() - host::Vec3{0, Lift, 0};
        step_ = 0;
    }
    step_ = step_ < Frames ? step_ + 1 : Frames;
    // With Frames at 20, step 5 gives f = 0.25.
    const float f = Frames > 0 ? float(step_) / float(Frames) : 1.0f;
    const host::Vec3 way = Target - start_;
    placed_ = start_ + host::Vec3{way.x * f, way.y * f, way.z * f};
    coin.set_position(placed_);
}

namespace {
const host::Registration<CoinFlight> kCoinFlight("CoinFlight", [](auto& c) {
    c.field("Target", &CoinFlight::Target).field("Lift", &CoinFlight::Lift).field("Frames", &CoinFlight::Frames);
});
}  // namespace
