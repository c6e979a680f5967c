// timed/panel_key.cpp — PanelKey's fields, as the panel scenes set them.
#include "timed/panel_key.h"

#include "host/registry.h"

namespace {
const host::Registration<PanelKey> kPanelKey("PanelKey", [](auto& c) {
    c.field("no", &PanelKey::no).field("topic", &PanelKey::topic).field("question", &PanelKey::question);
    c.field("answer", &PanelKey::answer).field("explanation", &PanelKey::explanation);
});
}  // namespace
