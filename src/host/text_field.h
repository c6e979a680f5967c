// host/text_field.h — a box the player types into: a server's address, a code, a name.
//
// A TextField sits on an object with an Image (what a press hits) and shows its text in the
// TextLabel that `Shown` names: the text, a caret ｜ at its end while it takes the keyboard,
// or the placeholder (in the label's own colour, dimmed) while it is empty and idle. A press
// on it, or the focus ring landing on it (Tab), makes it the field that takes the keyboard
// (Host::typing()); a press anywhere else, or the ring moving on, ends that.
//
// Typed text comes from the platform's text input (an input method's committed text included)
// through Host::queue_text(); Backspace takes back the last character. While a field takes the
// keyboard the keys that type (digits, letters, Space) are its own and press no shortcut.
// What it keeps is checked as it comes: well-formed UTF-8 without control characters, at most
// max_chars characters, and, when `allowed` is not empty, only the characters it lists.
#pragma once

#include <string>

#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

namespace host {

class TextField : public Component {
public:
    ComponentRef<TextLabel> Shown;
    std::string text;
    std::string placeholder;
    int max_chars = 32;
    std::string allowed;  // empty: any printable character

    bool handles_pointer() const override { return true; }
    void pointer_pressed() override;
    void every_frame() override;
    // Adds what it may keep of `typed` at the end; false when nothing of it was kept.
    bool type(const std::string& typed);
    void erase_last();
    bool taking_keys() const;
};

}  // namespace host
