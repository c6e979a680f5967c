// host/ui.h — the visual components of a scene, as data.
//
//   TextLabel  text, size, colour, alignment; drawn centred in its object's rectangle; with a
//              min_size above 0 the size shrinks, down to min_size, until the text fits the
//              rectangle (host/text_fit.h)
//   Image      a sprite (by resource path) tinted by a colour; no sprite draws a filled
//              rectangle of the colour, rounded by corner_radius
//   RawImage   a texture the game sets directly (a video frame), tinted by a colour
//   Button     a list of bound calls (object path, component class, routine) made on a tap,
//              then its sound, if it names one; while pressed, the Image on its object draws
//              darker, and a little darker while the pointer rests on it
//   DropCell   a cell of the drag-and-drop kit: empty and full colours, shown on the Image of
//              its object; it accepts drops of DragItems
//   DragItem   an item of the kit that the player drags between cells
//
// The kit: while an item is dragged it stays a child of its cell and only its drawing follows
// the pointer. A drop on a cell makes the item a child of the cell, centred on it; a drop
// outside every cell leaves it where it was; a drop on a cell that holds another item
// exchanges the two (the other goes to the cell the dragged one came from). A cell shows its
// full colour while it holds an item, its empty colour otherwise. A drop never destroys or
// copies an item. Cells and items may carry a group: a cell with a group takes only items of
// that group, and an exchange happens only when the resident may go where the dragged item
// came from; a refused drop leaves the item where it was.
//
// Objects with an Image or a RawImage (raycast on) are the targets of pointer hit tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/canvas.h"
#include "host/component.h"
#include "host/geometry.h"
#include "host/text_fit.h"
#include "host/texture.h"

namespace host {

class Button;
class DragItem;

class TextLabel : public Component {
public:
    std::string text;
    float size = 32;
    Colour colour{30, 30, 30, 255};
    TextAlign align = TextAlign::Centre;
    float min_size = 0;  // 0: always drawn at size

    void draw(Canvas& canvas) const override;

private:
    // The text fitted to its box, kept while the text, the box and both sizes are unchanged.
    struct Fitting {
        bool done = false;
        std::string text;
        Rect box;
        float size = 0, min_size = 0;
        FittedText fitted;
    };
    const FittedText& fitted(Rect box) const;
    mutable Fitting fitting_;
};

class Image : public Component {
public:
    std::string sprite_path;  // resource path; loaded when the image is created
    Colour colour;
    float corner_radius = 0;
    bool raycast = true;
    // What the picture shows in words (a card's account), for a player who cannot see it:
    // the page's screen-reader copy reads it.
    std::string description;

    void created() override;
    void draw(Canvas& canvas) const override;
    void set_sprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }

private:
    // The Button on the image's object, looked up again only when the object has gained
    // components: a live object never loses one (they go only with the object).
    const Button* button() const;
    std::shared_ptr<Sprite> sprite_;
    mutable const Object* button_owner_ = nullptr;
    mutable std::size_t button_components_ = 0;
    mutable const Button* button_ = nullptr;
};

class RawImage : public Component {
public:
    Colour colour;
    bool raycast = true;

    void draw(Canvas& canvas) const override;
    void set_texture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    std::shared_ptr<Texture> texture_;
};

struct BoundCall {
    std::string path;        // object path; empty means the button's own object
    std::string class_name;  // component class on that object
    std::string routine;
};

class Button : public Component {
public:
    std::vector<BoundCall> calls;
    bool interactable = true;
    std::string sound;  // path of an object whose AudioSource plays after the calls; empty: none

    bool handles_pointer() const override { return true; }
    void pointer_pressed() override { pressed_ = true; }
    bool pressed() const { return pressed_; }
    void release() { pressed_ = false; }
    // Makes every bound call, each in the guard, in order.
    void click();

private:
    bool pressed_ = false;
};

class DropCell : public Component {
public:
    Colour empty_colour{255, 255, 255, 255};
    Colour full_colour{255, 255, 255, 255};
    std::string group;  // empty: takes any item

    void first_frame() override { refresh(); }
    bool takes(const DragItem& item) const;
    bool holds_item() const;
    // Shows the full or empty colour for what the cell holds now.
    void refresh() const;
    // The kit's drop: item becomes a child of this cell, centred on it (see above).
    void accept(DragItem& item);
};

class DragItem : public Component {
public:
    std::string group;

    bool handles_pointer() const override { return true; }
};

}  // namespace host
