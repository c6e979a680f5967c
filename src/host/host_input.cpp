// Pointer input: hit tests, presses, taps on buttons, and the drag-and-drop kit's drags.
#include <cmath>

#include "host/host.h"
#include "host/text_field.h"
#include "host/save.h"
#include "host/ui.h"

namespace host {

namespace {
bool is_hit_target(const Object& o) {
    if (o.size().x <= 0 || o.size().y <= 0) return false;
    if (auto* image = o.find_component<Image>(); image && image->raycast) return true;
    if (auto* raw = o.find_component<RawImage>(); raw && raw->raycast) return true;
    return false;
}
}  // namespace


void Host::queue_pointer(PointerPhase phase, float x, float y) {
    if (phase == PointerPhase::Down) focus_shown_ = false;
    pointer_queue_.push_back({phase, x, y});
}

void Host::pointer_now(PointerPhase phase, float x, float y) {
    const Save::Batch one_transaction(*settings_);
    if (phase == PointerPhase::Down) focus_shown_ = false;
    deliver({phase, x, y});
}

// Runs for the hover on every frame, over the whole scene: each object's world position is its
// parent's, carried down the walk, plus its own offset (what Object::position() adds up from the
// root), the walk's stack is kept between calls, and the rectangle is tested before the
// components are looked for.
Object* Host::hit_test(float x, float y, const Object* ignore) const {
    Object* hit = nullptr;
    std::vector<HitStep>& stack = hit_stack_;
    std::vector<Vec3>& worlds = hit_worlds_;
    stack.clear();
    worlds.clear();
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back({*it, HitStep::kRoot});
    while (!stack.empty()) {
        const HitStep step = stack.back();
        stack.pop_back();
        Object* o = step.object;
        if (o->destroyed_ || !o->active_ || o == ignore) continue;
        const Vec3 world = step.parent == HitStep::kRoot ? o->local_ : worlds[step.parent] + o->local_;
        if (Rect::centred(world, o->size_).contains(x, y) && is_hit_target(*o)) hit = o;
        if (o->children_.empty()) continue;
        const std::size_t at = worlds.size();
        worlds.push_back(world);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back({*it, at});
    }
    return hit;
}

const DragItem* Host::selected() const {
    Object* o = resolve(selected_);
    return o && o->active_in_hierarchy() ? o->find_component<DragItem>() : nullptr;
}

void Host::hover_at(float x, float y) { hover_ = Vec2{x, y}; }

// With an item picked up by a tap, a press on a cell places it there; a press on the item
// itself or anywhere else puts it down. True when the press was used up: on the item itself,
// or on an item resting in the cell (which must not be picked up in turn). A press on an empty
// cell still reaches the cell's own handlers after the placement.
bool Host::take_tap_placement(Object* hit) {
    const DragItem* picked = selected();
    selected_ = {};
    if (!picked) return false;
    Object& item = const_cast<DragItem*>(picked)->object();
    for (Object* o = hit; o; o = o->parent_) {
        if (o == &item) return true;
        if (auto* cell = o->find_component<DropCell>()) {
            DragItem* kit_item = item.find_component<DragItem>();
            guarded("DropCell", "drop", [&] { cell->accept(*kit_item); });
            for (Object* under = hit; under && under != o; under = under->parent_)
                if (under->find_component<DragItem>()) return true;
            return false;
        }
    }
    return false;
}

const DragItem* Host::dragging() const {
    Object* o = resolve(dragged_);
    return o ? o->find_component<DragItem>() : nullptr;
}

void Host::dispatch(const PointerEvent& e) {
    pointer_ = {e.x, e.y};
    auto handler_of = [](Object* o) -> Object* {
        for (; o; o = o->parent_)
            for (auto& c : o->components_)
                if (c->alive_ && c->handles_pointer()) return o;
        return nullptr;
    };
    switch (e.phase) {
    case PointerPhase::Down: {
        Object* hit = hit_test(e.x, e.y);
        if (take_tap_placement(hit)) return;
        Object* target = handler_of(hit);
        if (!target || !target->find_component<TextField>()) typing_ = {};
        if (!target) return;
        press_at_ = {e.x, e.y};
        drag_moved_ = false;
        pressed_ = target->id_;
        for (std::size_t i = 0; i < target->components_.size(); ++i) {
            Component* c = target->components_[i].get();
            if (c->alive_ && c->handles_pointer() && target->active_in_hierarchy())
                guarded(c->class_name(), "pointer_pressed", [&] { c->pointer_pressed(); });
        }
        if (target->find_component<DragItem>() && !target->destroyed_) {
            dragged_ = target->id_;
            const Vec3 p = target->position();
            drag_offset_ = {p.x - e.x, p.y - e.y};
        }
        return;
    }
    case PointerPhase::Move:
        // A few pixels of shake still count as a tap.
        if (std::abs(e.x - press_at_.x) > 8 || std::abs(e.y - press_at_.y) > 8) drag_moved_ = true;
        return;
    case PointerPhase::Up: {
        if (std::abs(e.x - press_at_.x) > 8 || std::abs(e.y - press_at_.y) > 8) drag_moved_ = true;
        if (Object* item = resolve(dragged_); item && !drag_moved_) {
            dragged_ = {};
            selected_ = item->id_;
        } else if (item) {
            dragged_ = {};
            Object* over = hit_test(e.x, e.y, item);
            for (; over; over = over->parent_)
                if (auto* cell = over->find_component<DropCell>()) {
                    DragItem* kit_item = item->find_component<DragItem>();
                    guarded("DropCell", "drop", [&] { cell->accept(*kit_item); });
                    break;
                }
        }
        Object* pressed = resolve(pressed_);
        pressed_ = {};
        if (!pressed) return;
        if (auto* button = pressed->find_component<Button>()) {
            button->release();
            if (button->interactable && pressed->active_in_hierarchy() && handler_of(hit_test(e.x, e.y)) == pressed)
                button->click();
        }
        return;
    }
    }
}

}  // namespace host
