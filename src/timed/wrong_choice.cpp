#include "timed/wrong_choice.h"

#include "host/object.h"
#include "host/registry.h"
#include "host/ui.h"
#include "learn/learning.h"
#include "timed/panel_key.h"

void WrongChoice::Mark() {
    sibling<host::Image>().colour = colour;
    sibling<host::Button>().interactable = false;
    const host::Object* caption = object().child("Text");
    const host::TextLabel* text = caption ? caption->find_component<host::TextLabel>() : nullptr;
    const host::Object* panel = object().parent();
    if (const auto q = panel && panel->parent() ? panel_asked(*panel->parent()) : std::nullopt)
        learn::answered(*q, text ? text->text : "", learn::Outcome::Wrong);
}

namespace {
const host::Registration<WrongChoice> kWrongChoice("WrongChoice", [](auto& c) {
    c.field("colour", &WrongChoice::colour);
    c.routine("Mark", &WrongChoice::Mark);
});
}  // namespace
