// host/refs.h — references to scene objects and components.
//
// Game code never keeps a raw pointer across frames. It keeps an ObjectRef or a ComponentRef<T>:
// a small handle that resolves through the current Host each time it is used. Resolving a
// reference that was never set throws Failure{UnsetReference}; one whose object has been
// destroyed (or whose component is gone) throws Failure{DestroyedObject}. Both carry the
// reference's label (the scene path it was bound to, or "Class.field" when the scene left it
// empty), so the failure line says exactly what was missing.
//
// alive() asks the same question without throwing: it is the game's "is this reference missing?"
#pragma once

#include <cstdint>
#include <string>

namespace host {

class Object;
class Component;

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 means "no object"
    bool valid() const { return generation != 0; }
    bool operator==(const ObjectId&) const = default;
};

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(ObjectId id, std::string label) : id_(id), label_(std::move(label)) {}
    static ObjectRef to(const Object& object);

    Object& get() const;
    Object* operator->() const { return &get(); }
    Object& operator*() const { return get(); }

    bool alive() const;
    bool is_set() const { return id_.valid(); }
    ObjectId id() const { return id_; }
    const std::string& label() const { return label_; }
    void set_label(std::string label) { label_ = std::move(label); }
    void reset() { id_ = {}; }
    bool operator==(const ObjectRef& o) const { return id_ == o.id_; }

private:
    ObjectId id_;
    std::string label_;
};

namespace detail {
Component& resolve_component(ObjectId object, std::uint64_t serial, const std::string& label);
Component* try_resolve_component(ObjectId object, std::uint64_t serial);
std::uint64_t component_serial(const Component& c);
ObjectId component_object(const Component& c);
}  // namespace detail

template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    static ComponentRef to(const T& component) {
        ComponentRef r;
        r.object_ = detail::component_object(component);
        r.serial_ = detail::component_serial(component);
        return r;
    }

    T& get() const { return static_cast<T&>(detail::resolve_component(object_, serial_, label_)); }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }

    bool alive() const { return serial_ != 0 && detail::try_resolve_component(object_, serial_); }
    bool is_set() const { return serial_ != 0; }
    ObjectId object_id() const { return object_; }
    const std::string& label() const { return label_; }
    void set_label(std::string label) { label_ = std::move(label); }
    void reset() { object_ = {}; serial_ = 0; }

private:
    ObjectId object_;
    std::uint64_t serial_ = 0;
    std::string label_;
};

}  // namespace host
