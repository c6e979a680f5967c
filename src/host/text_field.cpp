/*
 * Edits a string one UTF-8 character at a time and mirrors it into a label. A press makes this
 * object the Host's typing target, and taking_keys() compares against that same target. Typing and
 * erasing change `text` alone; the label follows at the next every_frame().
 */
#include "host/text_field.h"

#include "host/host.h"
#include "host/registry.h"
#include "host/utf8.h"

namespace host {

namespace {
std::size_t characters_in(const std::string& text) {
    std::size_t count = 0;
    // A malformed byte counts as one character, so the loop still advances.
    for (std::size_t at = 0; at < text.size(); ++count) at += std::max<std::size_t>(utf8_sequence_length(text, at), 1);
    return count;
}

bool printable(std::string_view one) { return !(one.size() == 1 && (static_cast<unsigned char>(one[0]) < 0x20 || one[0] == 0x7f)); }
}  // namespace

void TextField::pointer_pressed() { Host::current().start_typing(object()); }

bool TextField::taking_keys() const { return Host::current().typing() == &object(); }

// Characters are kept up to the limit and the rest dropped: with max_chars 3 and "ab" held, typing
// "cde" keeps "c" and returns true. A negative max_chars acts as 0.
bool TextField::type(const std::string& typed) {
    bool kept = false;
    for (std::size_t at = 0; at < typed.size();) {
        const std::size_t length = utf8_sequence_length(typed, at);
        if (length == 0) return kept;  // the rest is not text
        const std::string_view one(typed.data() + at, length);
        at += length;
        if (!printable(one)) continue;
        if (!allowed.empty() && allowed.find(one) == std::string::npos) continue;
        if (characters_in(text) >= static_cast<std::size_t>(std::max(max_chars, 0))) return kept;
        text.append(one);
        kept = true;
    }
    return kept;
}

void TextField::erase_last() {
    if (text.empty()) return;
    std::size_t last = text.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
    // Cuts from the lead byte on, so a three-byte character goes whole.
    text.erase(last);
}

void TextField::every_frame() {
    if (!Shown.alive()) return;
    TextLabel& shown = *Shown;
    if (taking_keys()) {
        shown.text = text + "｜";
    } else {
        shown.text = text.empty() ? placeholder : text;
    }
}

namespace {
const Registration<TextField> kTextField("TextField", [](auto& c) {
    c.field("Shown", &TextField::Shown).field("text", &TextField::text).field("placeholder", &TextField::placeholder);
    c.field("max_chars", &TextField::max_chars).field("allowed", &TextField::allowed);
});
}  // namespace

}  // namespace host
