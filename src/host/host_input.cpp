// Pointer input: hit tests, presses, taps on buttons, and the drag-and-drop kit's drags.
#include "host/host.h"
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


void Host::queue_pointer(PointerPhase phase, float x, float y) { pointer_queue_.push_back({phase, x, y}); }

void Host::pointer_now(PointerPhase phase, float x, float y) { dispatch({phase, x, y}); }

Object* Host::hit_test(float x, float y, const Object* ignore) const {
    Object* hit = nullptr;
    std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (o->destroyed_ || !o->active_ || o == ignore) continue;
        if (is_hit_target(*o) && o->rect().contains(x, y)) hit = o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return hit;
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
        Object* target = handler_of(hit_test(e.x, e.y));
        if (!target) return;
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
    case PointerPhase::Move: return;
    case PointerPhase::Up: {
        if (Object* item = resolve(dragged_)) {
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
