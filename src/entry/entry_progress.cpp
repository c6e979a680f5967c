#include "entry/entry_progress.h"

#include "host/failure.h"
#include "host/object.h"
#include "host/registry.h"
#include "timed/progress_label.h"

void EntryProgress::every_frame() {
    host::Component* c = scorer->find_component(scorer_class);
    const host::FieldEntry* count = c ? c->class_info().field("AnsFrequency") : nullptr;
    if (!count) throw host::Failure(host::FailureKind::BadValue, scorer_class + " with AnsFrequency on " + scorer->path());
    timed::show_progress(*label, {"完成 ", " 題", 0}, static_cast<int>(count->write(*c).as_int()), goal);
}

namespace {
const host::Registration<EntryProgress> kEntryProgress("EntryProgress", [](auto& c) {
    c.field("scorer", &EntryProgress::scorer).field("scorer_class", &EntryProgress::scorer_class);
    c.field("label", &EntryProgress::label).field("goal", &EntryProgress::goal);
});
}  // namespace
