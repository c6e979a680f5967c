// host/object.h — a scene object: a node of the scene hierarchy.
//
// An object has a name, a tag, its own active flag, a parent, ordered children, a position (the
// centre of the object on the logical canvas), a size for hit tests and drawing, and an ordered
// list of components. It is active in the hierarchy when it and all its ancestors are active;
// only then do its components get calls and is it drawn.
//
// Positions are world positions: position() and set_position() speak canvas coordinates, and
// moving an object moves its whole subtree with it. Re-parenting keeps the world position.
//
// Objects are made and destroyed by the Host (host.h). Destroying is deferred to the end of the
// frame, but every reference to a destroyed object counts as missing at once.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "host/component.h"
#include "host/failure.h"
#include "host/geometry.h"
#include "host/refs.h"

namespace host {

class Host;

class Object {
public:
    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    // Activating or deactivating calls created/enabled or disabled on the components whose
    // activity in the hierarchy changes, at once, each inside the failure guard.
    void set_active(bool active);

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    Object* child(const std::string& name) const;  // direct child by name, or nullptr
    Object& child_or_throw(const std::string& name) const;
    // Re-parent under new_parent (nullptr: a root), keeping the world position.
    void set_parent(Object* new_parent);

    Vec3 position() const;
    void set_position(Vec3 world);
    Vec2 size() const { return size_; }
    void set_size(Vec2 size) { size_ = size; }
    Rect rect() const { return Rect::centred(position(), size_); }

    ObjectId id() const { return id_; }
    ObjectRef ref() const;
    std::string path() const;  // "Canvas/Question/QuestionTitleImg/Image"
    bool destroyed() const { return destroyed_; }
    bool kept_across_loads() const { return kept_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* find_component() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive_) return t;
        return nullptr;
    }
    template <class T>
    T& component() const {
        if (T* t = find_component<T>()) return *t;
        throw Failure(FailureKind::MissingComponent, component_label(typeid(T)) + " on " + path());
    }
    Component* find_component(const std::string& class_name) const;
    // Adds a registered component; created/enabled come at once when the object is active.
    template <class T>
    T& add_component() {
        return static_cast<T&>(add_component(std::type_index(typeid(T))));
    }
    Component& add_component(std::type_index type);
    Component& add_component(const std::string& class_name);

private:
    friend class Host;
    static std::string component_label(const std::type_info& type);
    void collect_activation(bool was_active, std::vector<Component*>& now_on,
                            std::vector<Component*>& now_off);

    Host* host_ = nullptr;
    ObjectId id_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool destroyed_ = false;
    bool kept_ = false;
    bool template_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 local_;  // offset from the parent's position (the world position for a root)
    Vec2 size_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T& Component::sibling() const {
    return object_->component<T>();
}

}  // namespace host
