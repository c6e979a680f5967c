/*
 * Clears the keys of the KeyShortcut on the same object when the save holds neither an answer nor
 * a play; an object without a KeyShortcut is left alone.
 */
#include "learn/returning_player.h"

#include "host/keys.h"
#include "host/object.h"
#include "host/registry.h"
#include "learn/learning.h"

namespace learn {
bool returning_player() { return !history().recent(1).empty() || !history().progress().empty(); }
}  // namespace learn

void ReturningStart::created() {
    if (learn::returning_player()) return;
    if (auto* keys = object().find_component<host::KeyShortcut>()) keys->keys.clear();
}

namespace {
const host::Registration<ReturningStart> kReturningStart("ReturningStart", [](auto&) {});
}  // namespace
