// Drawing the scene: every active object in hierarchy order, the dragged item last.
#include "host/canvas.h"
#include "host/host.h"
#include "host/player_notice.h"

namespace host {

namespace {
// Draws through another canvas, moved by an offset: the dragged item follows the pointer.
class OffsetCanvas : public Canvas {
public:
    OffsetCanvas(Canvas& inner, Vec3 offset) : inner_(inner), dx_(offset.x), dy_(offset.y) {}
    void fill(Rect r, Colour c, float radius) override { inner_.fill(moved(r), c, radius); }
    void texture(const Texture& t, Rect s, Rect r, Colour c) override { inner_.texture(t, s, moved(r), c); }
    void text(const std::string& s, Rect r, float size, Colour c, TextAlign a) override {
        inner_.text(s, moved(r), size, c, a);
    }

private:
    Rect moved(Rect r) const { return {r.x + dx_, r.y + dy_, r.w, r.h}; }
    Canvas& inner_;
    float dx_, dy_;
};

}  // namespace


void Host::draw_subtree(const Object& o, Canvas& canvas, Vec3 offset) const {
    if (!o.active_ || o.destroyed_) return;
    if (o.id_ == dragged_ && offset == Vec3{}) return;  // drawn last, under the pointer
    for (auto& c : o.components_)
        if (c->alive_) c->draw(canvas);
    for (const Object* child : o.children_) draw_subtree(*child, canvas, offset);
}

namespace {
// A frame round the object's rectangle, outside it: a wide amber band edged in near-black, so
// it shows on the light pages and on the dark notices alike.
void ring(Canvas& canvas, Rect r, Colour band) {
    const Colour edge{0x1E, 0x1E, 0x1E, 0xFF};
    auto frame = [&](float out, float width, Colour c) {
        const Rect o{r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
        canvas.fill({o.x, o.y, o.w, width}, c, 0);
        canvas.fill({o.x, o.y + o.h - width, o.w, width}, c, 0);
        canvas.fill({o.x, o.y, width, o.h}, c, 0);
        canvas.fill({o.x + o.w - width, o.y, width, o.h}, c, 0);
    };
    frame(9, 2, edge);
    frame(7, 5, band);
    frame(2, 2, edge);
}
}  // namespace

void Host::draw_rings(Canvas& canvas) const {
    if (const Object* item = resolve(selected_); item && item->active_in_hierarchy() && !resolve(dragged_))
        ring(canvas, item->rect(), Colour{0x2E, 0x8B, 0x57, 0xFF});
    if (const Object* focus = resolve(focused_); focus && focus_shown_ && pressable(*focus))
        ring(canvas, focus->rect(), Colour{0xFF, 0xB0, 0x00, 0xFF});
}

void Host::draw(Canvas& canvas) const {
    for (const Object* root : roots_) draw_subtree(*root, canvas, {});
    draw_rings(canvas);
    if (const Object* item = resolve(dragged_); item && item->active_in_hierarchy()) {
        const Vec3 at{pointer_.x + drag_offset_.x, pointer_.y + drag_offset_.y, 0};
        OffsetCanvas moved(canvas, at - item->position());
        draw_subtree(*item, moved, Vec3{1, 0, 0});
    }
    notices_->draw(canvas);
}

}  // namespace host
