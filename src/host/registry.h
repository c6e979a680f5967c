// host/registry.h — component classes by name: factories, field tables, routine tables.
//
// A scene file names a component class ("HPPoint") and gives values for its fields by name; a
// button names a routine ("ToQ") to call; automation reads public fields and static fields by
// name. The registry maps each name to what it stands for. A class registers itself with a few
// declarative lines beside its definition:
//
//   const host::Registration<HPPoint> kHPPoint("HPPoint", [](auto& c) {
//       c.field("H1", &HPPoint::H1).field("bad_point", &HPPoint::bad_point);
//       c.routine("Bad", &HPPoint::Bad);
//   });
//
// Static fields are registered with static_field(); the value they hold at registration (the
// value at program start) is what Registry::reset_statics() puts back, which is how a test
// starts a fresh application run in-process. State that is not a registered static field
// registers an on_reset() function instead.
//
// slot(n) moves a class's every-frame calls earlier (n < 0) or later (n > 0) than file order.
//
// Field values are converted by FieldCodec<T>; codecs for numbers, strings, colours, vectors,
// enums, references and lists are below. A subsystem may add codecs for its own types.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "host/component.h"
#include "host/failure.h"
#include "host/geometry.h"
#include "host/refs.h"
#include "host/value.h"

namespace host {

// Resolves the references of a scene file while it is being built: paths are hierarchy paths
// within the scene, or names of the scene's templates.
class BindContext {
public:
    virtual ~BindContext() = default;
    virtual ObjectRef object(const std::string& path) const = 0;
    virtual Component* component(const std::string& path, std::type_index type) const = 0;
};

template <class T, class Enable = void>
struct FieldCodec;  // static void read(const Value&, T&, const BindContext&); static Value write(const T&);

template <>
struct FieldCodec<int> {
    static void read(const Value& v, int& out, const BindContext&) { out = static_cast<int>(v.as_int()); }
    static Value write(const int& v) { return Value(v); }
};
template <>
struct FieldCodec<float> {
    static void read(const Value& v, float& out, const BindContext&) { out = static_cast<float>(v.as_number()); }
    static Value write(const float& v) { return Value(v); }
};
template <>
struct FieldCodec<double> {
    static void read(const Value& v, double& out, const BindContext&) { out = v.as_number(); }
    static Value write(const double& v) { return Value(v); }
};
template <>
struct FieldCodec<bool> {
    static void read(const Value& v, bool& out, const BindContext&) { out = v.as_bool(); }
    static Value write(const bool& v) { return Value(v); }
};
template <>
struct FieldCodec<std::string> {
    static void read(const Value& v, std::string& out, const BindContext&) { out = v.as_string(); }
    static Value write(const std::string& v) { return Value(v); }
};
template <>
struct FieldCodec<Colour> {
    static void read(const Value& v, Colour& out, const BindContext&);
    static Value write(const Colour& v) { return Value(v.to_string()); }
};
template <>
struct FieldCodec<Vec3> {
    static void read(const Value& v, Vec3& out, const BindContext&);
    static Value write(const Vec3& v) { return Value(Value::Array{v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vec2> {
    static void read(const Value& v, Vec2& out, const BindContext&);
    static Value write(const Vec2& v) { return Value(Value::Array{v.x, v.y}); }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const Value& v, E& out, const BindContext&) { out = static_cast<E>(v.as_int()); }
    static Value write(const E& v) { return Value(static_cast<std::int64_t>(v)); }
};
template <class Codec, class T>
concept LabelledCodec = requires(T& t) { Codec::label(t, std::string()); };

// Labels each element of a list of references "label[i]", so a null or vanished entry names
// itself in a failure line.
template <class T, class List>
void label_elements(List& list, const std::string& l) {
    if constexpr (LabelledCodec<FieldCodec<T>, T>)
        for (std::size_t i = 0; i < list.size(); ++i) FieldCodec<T>::label(list[i], l + "[" + std::to_string(i) + "]");
}

template <>
struct FieldCodec<ObjectRef> {
    static void read(const Value& v, ObjectRef& out, const BindContext& ctx);
    static Value write(const ObjectRef& v);
    static void label(ObjectRef& r, const std::string& l) {
        if (r.label().empty()) r.set_label(l);
    }
};
Value component_ref_value(ObjectId object, bool alive);
template <class T>
struct FieldCodec<ComponentRef<T>> {
    static void read(const Value& v, ComponentRef<T>& out, const BindContext& ctx) {
        if (v.is_null()) return out.reset();
        Component* c = ctx.component(v.as_string(), std::type_index(typeid(T)));
        out = ComponentRef<T>::to(static_cast<const T&>(*c));
        out.set_label(v.as_string());
    }
    static Value write(const ComponentRef<T>& r) { return component_ref_value(r.object_id(), r.alive()); }
    static void label(ComponentRef<T>& r, const std::string& l) {
        if (r.label().empty()) r.set_label(l);
    }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const Value& v, std::vector<T>& out, const BindContext& ctx) {
        out.clear();
        for (const Value& item : v.as_array()) {
            T element{};
            FieldCodec<T>::read(item, element, ctx);
            out.push_back(std::move(element));
        }
    }
    static Value write(const std::vector<T>& v) {
        Value::Array a;
        for (const auto& item : v) a.push_back(FieldCodec<T>::write(item));
        return Value(std::move(a));
    }
    static void label(std::vector<T>& v, const std::string& l) { label_elements<T>(v, l); }
};
template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static void read(const Value& v, std::array<T, N>& out, const BindContext& ctx) {
        const auto& a = v.as_array();
        for (std::size_t i = 0; i < N && i < a.size(); ++i) FieldCodec<T>::read(a[i], out[i], ctx);
    }
    static Value write(const std::array<T, N>& v) {
        Value::Array a;
        for (const auto& item : v) a.push_back(FieldCodec<T>::write(item));
        return Value(std::move(a));
    }
    static void label(std::array<T, N>& v, const std::string& l) { label_elements<T>(v, l); }
};


struct FieldEntry {
    std::string name;
    std::function<void(Component&, const Value&, const BindContext&)> read;
    std::function<Value(const Component&)> write;
    std::function<void(Component&, const std::string&)> label;  // empty for non-references
};

struct StaticEntry {
    std::string name;
    std::function<Value()> write;
};

struct ClassInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldEntry> fields;
    std::map<std::string, std::function<void(Component*)>> routines;  // Component* is null for class routines
    std::vector<StaticEntry> statics;
    std::vector<std::function<void()>> resets;
    int slot = 0;
    // False when the class leaves every_frame() as Component's, which does nothing: the host's
    // frame then passes its components by.
    bool runs_every_frame = true;

    const FieldEntry* field(const std::string& name) const;
    const StaticEntry* static_field(const std::string& name) const;
};

class Registry {
public:
    static Registry& instance();
    void add(ClassInfo info);
    const ClassInfo* find(const std::string& name) const;
    const ClassInfo* find(std::type_index type) const;
    const ClassInfo& get(const std::string& name) const;  // throws Failure{MissingComponent}
    // Puts every registered static field back to its start-up value and runs every on_reset().
    void reset_statics() const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, ClassInfo> by_name_;
    std::map<std::type_index, std::string> by_type_;
};

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // Members of C or of a base of C (a family's shared base) alike.
    template <class T, class Owner>
        requires std::is_base_of_v<Owner, C>
    ClassBuilder& field(const std::string& name, T Owner::*member) {
        FieldEntry e;
        e.name = name;
        e.read = [member](Component& c, const Value& v, const BindContext& ctx) {
            FieldCodec<T>::read(v, static_cast<C&>(c).*member, ctx);
        };
        e.write = [member](const Component& c) { return FieldCodec<T>::write(static_cast<const C&>(c).*member); };
        if constexpr (LabelledCodec<FieldCodec<T>, T>) {
            e.label = [member](Component& c, const std::string& l) { FieldCodec<T>::label(static_cast<C&>(c).*member, l); };
        }
        info_.fields.push_back(std::move(e));
        return *this;
    }

    template <class T>
    ClassBuilder& static_field(const std::string& name, T* variable) {
        // A static reference that is never set names itself ("Class.field") when it is used.
        if constexpr (LabelledCodec<FieldCodec<T>, T>) FieldCodec<T>::label(*variable, info_.name + "." + name);
        info_.statics.push_back({name, [variable] { return FieldCodec<T>::write(*variable); }});
        if constexpr (std::is_copy_assignable_v<T>) {
            info_.resets.push_back([variable, start = *variable] { *variable = start; });
        }
        return *this;
    }

    template <class Owner>
        requires std::is_base_of_v<Owner, C>
    ClassBuilder& routine(const std::string& name, void (Owner::*method)()) {
        info_.routines[name] = [method](Component* c) { (static_cast<C*>(c)->*method)(); };
        return *this;
    }
    ClassBuilder& routine(const std::string& name, void (*function)()) {
        info_.routines[name] = [function](Component*) { function(); };
        return *this;
    }
    ClassBuilder& on_reset(std::function<void()> reset) {
        info_.resets.push_back(std::move(reset));
        return *this;
    }
    ClassBuilder& slot(int execution_slot) {
        info_.slot = execution_slot;
        return *this;
    }

private:
    ClassInfo& info_;
};

template <class C>
class Registration {
public:
    template <class Describe>
    Registration(const std::string& name, Describe describe) {
        ClassInfo info;
        info.name = name;
        info.type = std::type_index(typeid(C));
        // &C::every_frame names Component's own unless C, or a base of it, declares one.
        if constexpr (std::is_base_of_v<Component, C>)
            info.runs_every_frame = !std::is_same_v<decltype(&C::every_frame), void (Component::*)()>;
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
            info.make = [] { return std::unique_ptr<Component>(new C()); };
        }
        ClassBuilder<C> builder(info);
        describe(builder);
        Registry::instance().add(std::move(info));
    }
};

}  // namespace host
