/*
 * Turns canvas calls into records that can be replayed or compared. Each drawing method claims a
 * slot through next() and writes the fields its kind uses; replay() maps slots back to canvas
 * calls, and changes() and the equality operators read them. Slots are reused without being reset,
 * so a field the current kind does not write may hold an earlier frame's value. Textures are kept
 * by pointer and must outlive any replay.
 */
#include "host/draw_list.h"

#include "host/host.h"

namespace host {

namespace {
bool same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

// Compares the fields every kind writes, then only those of this kind, since the others may be
// stale.
bool DrawList::Call::operator==(const Call& o) const {
    if (kind != o.kind || !(colour == o.colour) || !same(area, o.area) || number != o.number) return false;
    switch (kind) {
        case Kind::Fill: return true;
        case Kind::Texture:
            return texture == o.texture && version == o.version && pixels == o.pixels && same(source, o.source);
        case Kind::Text: return align == o.align && text == o.text;
    }
    return false;
}

void DrawList::record(const Host& host) {
    clear();
    host.draw(*this);
}

// The reference holds only until the next call, which may grow the vector and move the slots.
DrawList::Call& DrawList::next() {
    if (size_ == calls_.size()) calls_.emplace_back();
    return calls_[size_++];
}

void DrawList::fill(Rect area, Colour colour, float corner_radius) {
    Call& c = next();
    c.kind = Kind::Fill;
    c.area = area;
    c.colour = colour;
    c.number = corner_radius;
}

void DrawList::texture(const Texture& texture, Rect source, Rect area, Colour tint) {
    Call& c = next();
    c.kind = Kind::Texture;
    c.texture = &texture;
    c.version = texture.version;
    c.pixels = texture.rgba.data();
    c.source = source;
    c.area = area;
    c.colour = tint;
    // Equality compares number for every kind, so a radius left in the slot would make identical
    // texture calls differ.
    c.number = 0;
}

void DrawList::text(const std::string& utf8, Rect box, float size, Colour colour, TextAlign align) {
    Call& c = next();
    c.kind = Kind::Text;
    c.text.assign(utf8);
    c.area = box;
    c.number = size;
    c.colour = colour;
    c.align = align;
}

void DrawList::replay(Canvas& canvas) const {
    for (std::size_t i = 0; i < size_; ++i) replay(canvas, i);
}

// The index must be below size(); it is not checked.
void DrawList::replay(Canvas& canvas, std::size_t index) const {
    const Call& c = calls_[index];
    switch (c.kind) {
        case Kind::Fill: canvas.fill(c.area, c.colour, c.number); break;
        case Kind::Texture: canvas.texture(*c.texture, c.source, c.area, c.colour); break;
        case Kind::Text: canvas.text(c.text, c.area, c.number, c.colour, c.align); break;
    }
}

void DrawList::changes(const DrawList& before, std::vector<std::size_t>& now_calls,
                       std::vector<std::size_t>& before_calls) const {
    now_calls.clear();
    before_calls.clear();
    const std::size_t n = size_, m = before.size_;
    std::size_t head = 0;
    while (head < n && head < m && calls_[head] == before.calls_[head]) ++head;
    // Stopping at n - head and m - head keeps a call from counting in both head and tail: AA
    // against AAA gives head 2, tail 0.
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && calls_[n - 1 - tail] == before.calls_[m - 1 - tail]) ++tail;
    const std::size_t now_end = n - tail, before_end = m - tail;
    if (now_end - head == before_end - head) {
        for (std::size_t i = head; i < now_end; ++i)
            if (!(calls_[i] == before.calls_[i])) now_calls.push_back(i), before_calls.push_back(i);
        return;
    }
    // ABC against AXYC has head 1 and tail 1, giving now {1} and before {1, 2}.
    for (std::size_t i = head; i < now_end; ++i) now_calls.push_back(i);
    for (std::size_t i = head; i < before_end; ++i) before_calls.push_back(i);
}

bool DrawList::operator==(const DrawList& other) const {
    if (size_ != other.size_) return false;
    for (std::size_t i = 0; i < size_; ++i)
        if (!(calls_[i] == other.calls_[i])) return false;
    return true;
}

}  // namespace host
