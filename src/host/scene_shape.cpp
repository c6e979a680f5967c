#include "host/scene_shape.h"

#include <deque>
#include <string_view>
#include <vector>

#include "host/failure.h"

namespace host {

namespace {

// Where an object sits: "objects[0]/Canvas/Question", the list it came from and the names
// above it. Spelled out only when something is refused: making it for every object was most
// of the cost of checking a large scene.
struct Place {
    const Place* up;
    std::string_view part;
};

std::string spell(const Place* place) {
    if (!place->up) return std::string(place->part);
    return spell(place->up) + "/" + std::string(place->part);
}

struct Pending {
    const Value* description;
    const Place* place;
};

[[noreturn]] void refuse(const std::string& source, const std::string& where, const std::string& attribute,
                         const std::string& needed, const Value& found) {
    throw Failure(FailureKind::BadValue, source + ": " + where + " \"" + attribute + "\" must be " + needed +
                                             ", not " + found.type_name() + " " + found.to_json().substr(0, 60));
}

bool is_vector(const Value& v) {
    if (!v.is_array() || v.as_array().size() > 3) return false;
    for (const Value& n : v.as_array())
        if (!n.is_number()) return false;
    return true;
}

void check_components(const Value& list, const std::string& source, const Place* where) {
    if (!list.is_array()) refuse(source, spell(where), "components", "a list of components", list);
    for (std::size_t i = 0; i < list.as_array().size(); ++i) {
        const Value& c = list.as_array()[i];
        const auto at = [&] { return spell(where) + " component " + std::to_string(i); };
        if (!c.is_object()) refuse(source, at(), "components", "an object with a \"class\"", c);
        const Value* cls = c.find("class");
        if (!cls || !cls->is_string()) refuse(source, at(), "class", "a class name", cls ? *cls : Value());
    }
}

void check_object(const Pending& at, const std::string& source, std::vector<Pending>& stack,
                  std::deque<Place>& places) {
    const Value& d = *at.description;
    if (!d.is_object()) refuse(source, spell(at.place), "object", "an object description", d);
    const Place* where = at.place;
    if (const Value* name = d.find("name")) {
        if (!name->is_string()) refuse(source, spell(where), "name", "a string", *name);
        where = &places.emplace_back(Place{where, name->as_string()});
    }
    if (const Value* tag = d.find("tag"); tag && !tag->is_string()) refuse(source, spell(where), "tag", "a string", *tag);
    if (const Value* active = d.find("active"); active && !active->is_bool())
        refuse(source, spell(where), "active", "true or false", *active);
    for (const char* key : {"position", "size"})
        if (const Value* v = d.find(key); v && !is_vector(*v))
            refuse(source, spell(where), key, "an array of up to 3 numbers", *v);
    if (const Value* components = d.find("components")) check_components(*components, source, where);
    if (const Value* children = d.find("children")) {
        if (!children->is_array()) refuse(source, spell(where), "children", "a list of objects", *children);
        const auto& list = children->as_array();
        for (auto it = list.rbegin(); it != list.rend(); ++it) stack.push_back({&*it, where});
    }
}

}  // namespace

void check_scene_shape(const Value& scene, const std::string& source) {
    if (!scene.is_object()) throw Failure(FailureKind::BadData, source + " is not an object");
    std::vector<Pending> stack;
    std::deque<std::string> root_names;
    std::deque<Place> places;
    for (const char* list : {"templates", "objects"}) {
        const Value* roots = scene.find(list);
        if (!roots) continue;
        if (!roots->is_array()) refuse(source, "the scene", list, "a list of objects", *roots);
        const auto& items = roots->as_array();
        for (std::size_t i = items.size(); i-- > 0;) {
            const std::string& name = root_names.emplace_back(std::string(list) + "[" + std::to_string(i) + "]");
            stack.push_back({&items[i], &places.emplace_back(Place{nullptr, name})});
        }
        // Depth first with a stack of our own: a deep tree costs memory, never the call stack.
        while (!stack.empty()) {
            const Pending next = stack.back();
            stack.pop_back();
            check_object(next, source, stack, places);
        }
    }
}

}  // namespace host
