// host/guard.h — the failure guard, for code that runs a call of its own under it.
//
// guarded() runs the call, catches Failure, writes one failure line naming the class, the
// routine and what was missing, and returns false; the same failure met again in the very next
// frame is not written again until it has stopped for a frame (host.h). call_routine() runs a
// routine by name on a component (or a class routine, component == nullptr) under the guard.
#pragma once

#include <functional>
#include <string>

namespace host {

class Component;

bool guarded(const std::string& class_name, const std::string& routine, const std::function<void()>& call);
bool call_routine(Component* component, const std::string& class_name, const std::string& routine);

}  // namespace host
