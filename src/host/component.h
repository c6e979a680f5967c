// host/component.h — the base of every scene component, the game's and the host's own.
//
// A component belongs to one scene object. The host calls it at these moments, in this order,
// and only while its object is active in the hierarchy:
//
//   created()       once, when the scene builds it (or when its object first becomes active)
//   enabled()       right after created(), and again at each later activation
//   first_frame()   once, at the start of the first frame after it was created
//   every_frame()   every frame after that, in execution order (see Registry: slots)
//   disabled()      when its object stops being active in the hierarchy
//   destroyed()     when it is removed with its object
//
// pointer_pressed() comes when the player presses the pointer on the object (or on a child of
// it that has no pointer handler of its own). Every call runs inside the host's failure guard:
// a Failure thrown by one routine ends that routine only.
//
// Components are registered by class name (registry.h); scenes and automation use that name.
#pragma once

#include <cstdint>
#include <string>

#include "host/refs.h"

namespace host {

class Object;
class Canvas;
struct ClassInfo;

class Component {
public:
    virtual ~Component() = default;

    virtual void created() {}
    virtual void enabled() {}
    virtual void first_frame() {}
    virtual void every_frame() {}
    virtual void disabled() {}
    virtual void destroyed() {}
    virtual void pointer_pressed() {}
    // True when pointer_pressed() does something, so that presses stop at this object.
    virtual bool handles_pointer() const { return false; }
    // Drawing, for the host's visual components (ui.h). Game components draw nothing.
    virtual void draw(Canvas& canvas) const {}

    Object& object() const { return *object_; }
    ObjectRef self() const;
    const std::string& class_name() const;
    const ClassInfo& class_info() const { return *class_info_; }
    std::uint64_t serial() const { return serial_; }

    // Another component of this component's object; throws Failure{MissingComponent}.
    template <class T>
    T& sibling() const;

private:
    friend class Host;
    friend class Object;
    Object* object_ = nullptr;
    const ClassInfo* class_info_ = nullptr;
    std::uint64_t serial_ = 0;
    bool created_ = false;
    bool started_ = false;
    bool alive_ = true;
};

}  // namespace host
