// timed/panel_key.cpp — PanelKey's fields, as the panel scenes set them.
#include "timed/panel_key.h"

#include "host/object.h"
#include "host/registry.h"
#include "host/ui.h"

learn::Question panel_question(const PanelKey& key) {
    return learn::panel_question(key.no, key.topic, key.question, key.answer, key.explanation);
}

std::optional<learn::Question> panel_asked(const host::Object& panels) {
    for (const host::Object* panel : panels.children()) {
        if (!panel->active_self()) continue;
        const PanelKey* key = panel->find_component<PanelKey>();
        // An active child without a key does not end the search; a later sibling may still hold
        // the question.
        if (!key) continue;
        learn::Question q = panel_question(*key);
        q.retried_on_miss = true;
        for (const char* letter : {"A", "B", "C", "D"}) {
            const host::Object* choice = panel->child(letter);
            const host::Object* caption = choice ? choice->child("Text") : nullptr;
            const host::TextLabel* text = caption ? caption->find_component<host::TextLabel>() : nullptr;
            // A choice lacking its object, caption or label adds nothing, so later ones move up:
            // without B, index 1 holds C's text.
            if (text) q.choices.push_back(text->text);
        }
        // Stops at the first match, so child order decides when several keyed panels are active.
        return q;
    }
    // Reached when no active child has a key, so callers must cope with having no question.
    return std::nullopt;
}

namespace {
const host::Registration<PanelKey> kPanelKey("PanelKey", [](auto& c) {
    c.field("no", &PanelKey::no).field("topic", &PanelKey::topic).field("question", &PanelKey::question);
    c.field("answer", &PanelKey::answer).field("explanation", &PanelKey::explanation);
});
}  // namespace
