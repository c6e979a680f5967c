#include "flow/first_play_offer.h"

#include "flow/player_settings.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/run.h"

void FirstPlayOffer::first_frame() {
    // A headless run is a script's: it plays each stage as it opens, as a returning player.
    if (flow::first_play_offered() || !host::watched()) return;
    Offer->set_active(true);
    Pause->hold();
    showing_ = true;
}

void FirstPlayOffer::Start() {
    if (!showing_) return;
    showing_ = false;
    flow::mark_first_play_offered();
    Offer->set_active(false);
    Pause->release();
}

namespace {
const host::Registration<FirstPlayOffer> kFirstPlayOffer("FirstPlayOffer", [](auto& c) {
    c.field("Offer", &FirstPlayOffer::Offer).field("Pause", &FirstPlayOffer::Pause);
    c.routine("Start", &FirstPlayOffer::Start);
});
}  // namespace
