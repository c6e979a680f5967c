/*
 * Looks up component classes by name or type and converts scene values to and from fields. The
 * name table owns each ClassInfo; the type table holds only names, so a lookup by type goes
 * through both. Pointers from find() point into the name table.
 */
#include "host/registry.h"

#include "host/host.h"
#include "host/object.h"

namespace host {

// Built on first use, so registrations made during static initialisation can reach it in whatever
// order the source files are initialised.
Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

void Registry::add(ClassInfo info) {
    // Must come before the next line, which moves info away. Adding the same name again replaces
    // the earlier entry.
    by_type_[info.type] = info.name;
    by_name_[info.name] = std::move(info);
}

const ClassInfo* Registry::find(const std::string& name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : &it->second;
}

const ClassInfo* Registry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : find(it->second);
}

const ClassInfo& Registry::get(const std::string& name) const {
    if (const ClassInfo* info = find(name)) return *info;
    throw Failure(FailureKind::MissingComponent, "no component class named " + name);
}

void Registry::reset_statics() const {
    for (const auto& [name, info] : by_name_)
        for (const auto& reset : info.resets) reset();
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : by_name_) out.push_back(name);
    return out;
}

const FieldEntry* ClassInfo::field(const std::string& wanted) const {
    for (const auto& f : fields)
        if (f.name == wanted) return &f;
    return nullptr;
}

const StaticEntry* ClassInfo::static_field(const std::string& wanted) const {
    for (const auto& s : statics)
        if (s.name == wanted) return &s;
    return nullptr;
}

void FieldCodec<Colour>::read(const Value& v, Colour& out, const BindContext&) {
    if (!Colour::parse(v.as_string(), &out))
        throw Failure(FailureKind::BadValue, "\"" + v.as_string() + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
}

// Missing numbers become 0 and extra ones are ignored: [5, 7] reads as (5, 7, 0).
void FieldCodec<Vec3>::read(const Value& v, Vec3& out, const BindContext&) {
    const auto& a = v.as_array();
    out = {a.size() > 0 ? float(a[0].as_number()) : 0, a.size() > 1 ? float(a[1].as_number()) : 0,
           a.size() > 2 ? float(a[2].as_number()) : 0};
}

void FieldCodec<Vec2>::read(const Value& v, Vec2& out, const BindContext&) {
    const auto& a = v.as_array();
    out = {a.size() > 0 ? float(a[0].as_number()) : 0, a.size() > 1 ? float(a[1].as_number()) : 0};
}

void FieldCodec<ObjectRef>::read(const Value& v, ObjectRef& out, const BindContext& ctx) {
    // reset() clears the id but keeps the label, so a failure can still name the empty reference.
    if (v.is_null()) return out.reset();
    out = ctx.object(v.as_string());
}

Value FieldCodec<ObjectRef>::write(const ObjectRef& r) {
    // get() would throw on an unset or destroyed reference; those are written as null.
    if (!r.alive()) return Value();
    return Value(r.get().path());
}

// Writes the path of the object that holds the component, not the component's class.
Value component_ref_value(ObjectId object, bool alive) {
    if (!alive || !Host::exists()) return Value();
    Object* o = Host::current().resolve(object);
    return o ? Value(o->path()) : Value();
}

}  // namespace host
