#include "flow/counters.h"

#include <limits>

#include "host/registry.h"
#include "host/save.h"
#include "host/settings.h"

namespace flow {

void add_score_point() {
    // The coins stop at the largest int: one more point would wrap them to a negative score.
    if (V::x < std::numeric_limits<int>::max()) V::x = V::x + 1;
    host::set_setting("score", V::x);
}

void load_score_at_startup() { V::x = host::setting("score"); }

namespace {
// The coins are the player's progress: 重設進度 clears them.
[[maybe_unused]] const bool kCoinsAreProgress = host::SaveSchema::game().add_progress_keys("score");

// V is no component, but its statics take part in the reset and automation reads them by name.
struct VHolder : host::Component {};
const host::Registration<VHolder> kV("V", [](auto& c) {
    c.static_field("x", &V::x);
    c.static_field("QustionTotal", &V::QustionTotal);
    c.static_field("Stage3_Level2_QustionTotal", &V::Stage3_Level2_QustionTotal);
    c.static_field("Stage1_Level1_QustionTotal", &V::Stage1_Level1_QustionTotal);
    c.static_field("Stage1_Level2_QustionTotal", &V::Stage1_Level2_QustionTotal);
});
}  // namespace

}  // namespace flow
