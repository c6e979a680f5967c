/*
 * Resolves references to live objects and components, and keeps the object tree, its positions and
 * its activity in step. References hold ids and serials that are looked up through the current
 * Host at each use, which is how they notice that their target is gone. Changes to the tree, the
 * active flag or the component list finish updating the object before the Host is told which
 * components went on or off, because component code may run during that call.
 */
#include "host/object.h"

#include <algorithm>

#include "host/host.h"
#include "host/registry.h"

namespace host {

ObjectRef ObjectRef::to(const Object& object) { return object.ref(); }

Object& ObjectRef::get() const {
    if (!id_.valid())
        throw Failure(FailureKind::UnsetReference, label_.empty() ? "a reference" : label_);
    Object* o = Host::current().resolve(id_);
    if (!o) throw Failure(FailureKind::DestroyedObject, label_.empty() ? "an object" : label_);
    return *o;
}

// Asks whether a Host exists before using it, so with no Host the answer is simply false.
bool ObjectRef::alive() const { return id_.valid() && Host::exists() && Host::current().resolve(id_); }

ObjectRef Component::self() const { return object_->ref(); }

const std::string& Component::class_name() const {
    static const std::string unknown = "?";
    return class_info_ ? class_info_->name : unknown;
}

namespace detail {
Component* try_resolve_component(ObjectId object, std::uint64_t serial) {
    if (!Host::exists()) return nullptr;
    return Host::current().component_by_serial(object, serial);
}
Component& resolve_component(ObjectId object, std::uint64_t serial, const std::string& label) {
    // Serial 0 marks a reference that was never set; testing it first keeps it from being reported
    // as a destroyed component.
    if (serial == 0) throw Failure(FailureKind::UnsetReference, label.empty() ? "a component reference" : label);
    Component* c = try_resolve_component(object, serial);
    if (!c) throw Failure(FailureKind::DestroyedObject, label.empty() ? "a component" : label);
    return *c;
}
std::uint64_t component_serial(const Component& c) { return c.serial(); }
ObjectId component_object(const Component& c) { return c.object().id(); }
}  // namespace detail

bool Object::active_in_hierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return !template_;
}

// Gathers the live components of this object and its descendants, parents before children. A
// subtree whose own flag is off is skipped: its components were inactive before and stay so.
void Object::collect_activation(bool on, std::vector<Component*>& now_on, std::vector<Component*>& now_off) {
    if (!active_) return;
    for (auto& c : components_)
        if (c->alive_) (on ? now_on : now_off).push_back(c.get());
    for (Object* child : children_) child->collect_activation(on, now_on, now_off);
}

void Object::set_active(bool active) {
    if (active_ == active) return;
    const bool parent_active = !parent_ || parent_->active_in_hierarchy();
    std::vector<Component*> now_on, now_off;
    if (parent_active && !template_) {
        if (active) {
            // The flag must be on before gathering, since collect_activation() returns at once on
            // an inactive object; for the same reason the other branch gathers before clearing it.
            active_ = true;
            collect_activation(true, now_on, now_off);
        } else {
            collect_activation(false, now_on, now_off);
            active_ = false;
        }
    }
    // Under an inactive parent, or on a template, only the flag changes and both lists stay empty.
    active_ = active;
    if (host_) host_->activation_changed(now_on, now_off);
}

// Destroyed children can stay listed until the frame ends, so they are passed over; among children
// of the same name the first wins.
Object* Object::child(const std::string& wanted) const {
    for (Object* c : children_)
        if (c->name_ == wanted && !c->destroyed_) return c;
    return nullptr;
}

Object& Object::child_or_throw(const std::string& wanted) const {
    if (Object* c = child(wanted)) return *c;
    throw Failure(FailureKind::MissingObject, path() + "/" + wanted + " (no child \"" + wanted + "\")");
}

Vec3 Object::position() const { return parent_ ? parent_->position() + local_ : local_; }

// Only the offset from the parent is stored: world x 100 under a parent at x 30 is kept as 70.
void Object::set_position(Vec3 world) { local_ = parent_ ? world - parent_->position() : world; }

void Object::set_parent(Object* new_parent) {
    if (new_parent == parent_) return;
    for (Object* p = new_parent; p; p = p->parent_)
        if (p == this) return;  // never under its own subtree
    // Position and activity are both worked out through the parent chain, so they must be taken
    // before parent_ changes.
    const Vec3 world = position();
    const bool was_active = active_in_hierarchy();
    auto& siblings = parent_ ? parent_->children_ : host_->roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = new_parent;
    (parent_ ? parent_->children_ : host_->roots_).push_back(this);
    // Recomputes the offset against the new parent; descendants keep their own offsets and so stay
    // in place too.
    set_position(world);
    host_->hierarchy_changed();
    const bool now_active = active_in_hierarchy();
    // The two can differ only when this object's own flag is on, so gathering does not stop at it.
    if (was_active != now_active) {
        std::vector<Component*> now_on, now_off;
        const bool own = active_;
        collect_activation(now_active, now_on, now_off);
        active_ = own;
        host_->activation_changed(now_on, now_off);
    }
}

// The label is the path at this moment; renaming or moving the object later does not update it.
ObjectRef Object::ref() const { return ObjectRef(id_, path()); }

std::string Object::path() const {
    std::string p = name_;
    for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

// Matches the exact registered name, whereas the template overload also accepts classes derived
// from the one asked for.
Component* Object::find_component(const std::string& class_name) const {
    for (auto& c : components_)
        if (c->alive_ && c->class_name() == class_name) return c.get();
    return nullptr;
}

std::string Object::component_label(const std::type_info& type) {
    const ClassInfo* info = Registry::instance().find(std::type_index(type));
    return info ? info->name : type.name();
}

Component& Object::add_component(std::type_index type) {
    const ClassInfo* info = Registry::instance().find(type);
    if (!info || !info->make) throw Failure(FailureKind::MissingComponent, "unregistered component class");
    return add_component(info->name);
}

Component& Object::add_component(const std::string& class_name) {
    const ClassInfo& info = Registry::instance().get(class_name);
    if (!info.make) throw Failure(FailureKind::MissingComponent, class_name + " cannot be made");
    auto component = info.make();
    // Filled in before the Host is told, because the component's own code may then need its object
    // and class. The serial must not be 0, which ComponentRef takes as unset.
    component->object_ = this;
    component->class_info_ = &info;
    component->serial_ = host_->next_serial();
    Component& added = *component;
    components_.push_back(std::move(component));
    host_->hierarchy_changed();
    if (active_in_hierarchy()) {
        std::vector<Component*> now_on{&added}, now_off;
        host_->activation_changed(now_on, now_off);
    }
    return added;
}

}  // namespace host
