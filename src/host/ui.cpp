/*
 * Draws labels and pictures, runs what a button is bound to, and moves dragged items between
 * cells. Labels pass through a cached fitting step, while an Image asks the Button on its own
 * object how to tint itself. A click resolves each bound call by object path and class name, then
 * invokes the routine by name. Cells keep no record of their content: they look through their
 * children for a DragItem, so colours are refreshed after the parents change. The registrations at
 * the end expose the fields and the click routine by name.
 */
#include "host/ui.h"

#include "host/assets.h"
#include "host/audio.h"
#include "host/guard.h"
#include "host/input.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"
#include "host/text_fit.h"

namespace host {

void TextLabel::draw(Canvas& canvas) const {
    if (text.empty()) return;
    const Rect box = object().rect();
    // A min_size of zero or less turns fitting off and draws at `size` as given.
    if (min_size <= 0) return canvas.text(text, box, size, colour, align);
    const FittedText& fit = fitted(box);
    canvas.text(fit.text, box, fit.size, colour, align);
}

// Refits only when the text, box or either size differs from the last call; colour and alignment
// don't affect the fit and are not compared. The returned reference points into the cache, so a
// later refit overwrites what it refers to.
const FittedText& TextLabel::fitted(Rect box) const {
    Fitting& f = fitting_;
    const bool kept = f.done && f.text == text && f.box.x == box.x && f.box.y == box.y && f.box.w == box.w &&
                      f.box.h == box.h && f.size == size && f.min_size == min_size;
    if (!kept) {
        f.done = true;
        f.text = text;
        f.box = box;
        f.size = size;
        f.min_size = min_size;
        f.fitted = fit_text(text, box, size, min_size);
    }
    return f.fitted;
}

void Image::created() {
    if (!sprite_path.empty()) sprite_ = load_sprite(sprite_path);
}

// The lookup is repeated when the owner or its number of components differs from last time. A null
// result is remembered too, so pictures without a button don't search on every draw.
const Button* Image::button() const {
    const Object& owner = object();
    if (&owner != button_owner_ || owner.components().size() != button_components_) {
        button_owner_ = &owner;
        button_components_ = owner.components().size();
        button_ = owner.find_component<Button>();
    }
    return button_;
}

void Image::draw(Canvas& canvas) const {
    const Button* button = this->button();
    // Pressed draws darker, and a pointer resting on a button a little darker, so the player
    // sees what a click would reach.
    const bool hovered = button && hovered_object() == &object();
    // Pressed wins over hovered, and without a Button on the object neither applies.
    const Colour tint = button && button->pressed() ? colour.scaled(0.82f) : hovered ? colour.scaled(0.9f) : colour;
    // Without a texture the rectangle is filled with the tint, and a fully transparent colour
    // draws nothing.
    if (sprite_ && sprite_->texture) canvas.texture(*sprite_->texture, sprite_->rect, object().rect(), tint);
    else if (colour.a > 0) canvas.fill(object().rect(), tint, corner_radius);
}

void RawImage::draw(Canvas& canvas) const {
    if (texture_) {
        canvas.texture(*texture_, {0, 0, float(texture_->width), float(texture_->height)}, object().rect(), colour);
    } else if (colour.a > 0) {
        canvas.fill(object().rect(), colour, 0);
    }
}

void Button::click() {
    for (const BoundCall& call : calls) {
        Component* target = nullptr;
        // Each call is looked up under its own guard, and its routine runs only if the lookup
        // succeeded, so `target` is not null there. An empty path means the button's own object.
        const bool found = guarded("Button", "click", [&] {
            Object& o = call.path.empty() ? object() : find_object(call.path);
            target = o.find_component(call.class_name);
            if (!target)
                throw Failure(FailureKind::MissingComponent, call.class_name + " on " + o.path());
        });
        if (found) call_routine(target, call.class_name, call.routine);
    }
    if (!sound.empty())
        guarded("Button", "click", [&] { find_object(sound).component<AudioSource>().play(); });
}

bool DropCell::holds_item() const {
    // A child marked destroyed may still be in the list, so it doesn't count as content.
    for (const Object* child : object().children())
        if (!child->destroyed() && child->find_component<DragItem>()) return true;
    return false;
}

void DropCell::refresh() const {
    object().component<Image>().colour = holds_item() ? full_colour : empty_colour;
}

bool DropCell::takes(const DragItem& item) const { return group.empty() || group == item.group; }

// Drops an item into this cell, swapping with a resident if there is one. With x in cell A and y
// in cell B, dropping x on B puts y under A and x under B. Every refusal comes before the first
// change of parent, so a refused drop leaves both items as they were.
void DropCell::accept(DragItem& item) {
    Object& cell = object();
    Object* origin = item.object().parent();
    // Read now because set_position() below overwrites it, and the resident needs it.
    const Vec3 left_from = item.object().position();
    // Dropped back on its own cell, the item is only put back in place; the content is unchanged,
    // so no colour needs refreshing.
    if (origin == &cell) {
        item.object().set_position(cell.position());
        return;
    }
    if (!takes(item)) return;
    Object* resident = nullptr;
    for (Object* child : cell.children())
        if (!child->destroyed() && child->find_component<DragItem>()) resident = child;
    const DropCell* origin_cell = origin ? origin->find_component<DropCell>() : nullptr;
    // A swap has to suit both sides: the origin cell must take the resident's group. An origin
    // that is not a cell sets no such condition.
    if (resident && origin_cell && !origin_cell->takes(resident->component<DragItem>())) return;
    // An exchange: the resident takes the place the dragged item left, under the same parent.
    if (resident) {
        resident->set_parent(origin);
        resident->set_position(left_from);
    }
    item.object().set_parent(&cell);
    item.object().set_position(cell.position());
    // Both colours are worked out after the moves, since refresh() reads the current children. The
    // origin may now be empty or hold the resident.
    refresh();
    if (origin_cell) origin_cell->refresh();
}

template <>
struct FieldCodec<BoundCall> {
    // Accepts either the written string or an object with path, class and routine, where an absent
    // entry reads as "".
    static void read(const Value& v, BoundCall& out, const BindContext&) {
        if (v.is_string()) return read_written(v.as_string(), out);
        out.path = v.find("path") ? v.find("path")->as_string() : "";
        out.class_name = v.find("class") ? v.find("class")->as_string() : "";
        out.routine = v.find("routine") ? v.find("routine")->as_string() : "";
    }
    static Value write(const BoundCall& c) { return Value(c.path + ":" + c.class_name + "." + c.routine); }
    // The written form "path:Class.routine", as a copy of a live object carries it.
    static void read_written(const std::string& text, BoundCall& out) {
        // Searching from the end lets the path itself contain colons or dots. "Menu:Door.open" has
        // its colon at 4 and dot at 9, giving "Menu", "Door" and "open"; a last dot before the
        // last colon is refused.
        const auto colon = text.rfind(':');
        const auto dot = text.rfind('.');
        if (colon == std::string::npos || dot == std::string::npos || dot < colon)
            throw Failure(FailureKind::BadValue, "a bound call must be path:Class.routine, not \"" + text + "\"");
        out.path = text.substr(0, colon);
        out.class_name = text.substr(colon + 1, dot - colon - 1);
        out.routine = text.substr(dot + 1);
    }
};

namespace {
const Registration<TextLabel> kTextLabel("TextLabel", [](auto& c) {
    c.field("text", &TextLabel::text).field("size", &TextLabel::size);
    c.field("colour", &TextLabel::colour).field("align", &TextLabel::align);
    c.field("min_size", &TextLabel::min_size);
});
const Registration<Image> kImage("Image", [](auto& c) {
    c.field("sprite_path", &Image::sprite_path).field("colour", &Image::colour);
    c.field("corner_radius", &Image::corner_radius).field("raycast", &Image::raycast);
});
const Registration<RawImage> kRawImage("RawImage", [](auto& c) {
    c.field("colour", &RawImage::colour).field("raycast", &RawImage::raycast);
});
const Registration<Button> kButton("Button", [](auto& c) {
    c.field("calls", &Button::calls).field("interactable", &Button::interactable).field("sound", &Button::sound);
    c.routine("click", &Button::click);
});
const Registration<DropCell> kDropCell("DropCell", [](auto& c) {
    c.field("empty_colour", &DropCell::empty_colour).field("full_colour", &DropCell::full_colour);
    c.field("group", &DropCell::group);
});
// DropCell::takes() compares this group with the cell's own.
const Registration<DragItem> kDragItem("DragItem", [](auto& c) { c.field("group", &DragItem::group); });
}  // namespace

}  // namespace host
