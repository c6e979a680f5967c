/*
 * Plays a burst by counting frames. enabled() gathers the pieces and their home places on the
 * first showing only, then on each showing puts them back and restarts the count; every_frame()
 * moves them until Frames is reached. Each position is worked out from the stored home, so a burst
 * cut short does not shift the next.
 */
#include "flow/celebration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "host/object.h"
#include "host/registry.h"
#include "host/ui.h"

void Celebration::enabled() {
    frame_ = 0;
    if (pieces_.empty()) {
        std::vector<host::Object*> objects;
        for (host::ObjectRef& piece : Pieces)
            if (piece.alive()) objects.push_back(&*piece);
        if (Pieces.empty()) objects = object().children();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Spread evenly round the circle, drawn out sideways along the wide panel or banner.
            const double angle = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(objects.size());
            // With four pieces the first heads purely sideways and the second purely along y: at
            // Reach 260 they travel 468 and 117 pixels.
            pieces_.push_back({host::ObjectRef::to(*objects[i]), objects[i]->position(),
                               {static_cast<float>(1.8 * std::cos(angle)), static_cast<float>(0.45 * std::sin(angle))}});
        }
    }
    for (Piece& p : pieces_) {
        p.object->set_position(p.from);
        p.object->set_active(true);
    }
}

void Celebration::every_frame() {
    if (frame_ >= Frames) return;
    ++frame_;
    const float t = static_cast<float>(frame_) / static_cast<float>(Frames);
    const float out = 1 - (1 - t) * (1 - t);  // quick at first, then settling
    for (Piece& p : pieces_) {
        p.object->set_position({p.from.x + p.towards.x * Reach * out, p.from.y + p.towards.y * Reach * out, p.from.z});
        // The factor 1.6 keeps a piece fully opaque until t passes 0.375, frame 30 of 80, and then
        // fades it evenly to nothing.
        if (auto* text = p.object->find_component<host::TextLabel>())
            text->colour.a = static_cast<std::uint8_t>(255 * std::clamp(1.6f * (1 - t), 0.0f, 1.0f));
        if (frame_ == Frames) p.object->set_active(false);
    }
    if (frame_ == Frames && HideWhenDone) object().set_active(false);
}

namespace {
const host::Registration<Celebration> kCelebration("Celebration", [](auto& c) {
    c.field("Frames", &Celebration::Frames).field("Reach", &Celebration::Reach);
    c.field("Pieces", &Celebration::Pieces).field("HideWhenDone", &Celebration::HideWhenDone);
});
}  // namespace
