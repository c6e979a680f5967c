#include "host/scene_shape.h"

#include <algorithm>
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

using Ref = JsonTree::Ref;

struct Pending {
    Ref description;
    const Place* place;
};

[[noreturn]] void refuse(const std::string& source, const std::string& where, const std::string& attribute,
                         const std::string& needed, const Ref& found) {
    // Spelled as a Value spells itself, and only now: a refusal is the rare path.
    const Value v = found.to_value();
    throw Failure(FailureKind::BadValue, source + ": " + where + " \"" + attribute + "\" must be " + needed +
                                             ", not " + v.type_name() + " " + v.to_json().substr(0, 60));
}

bool is_vector(const Ref& v) {
    if (!v.is_array() || v.size() > 3) return false;
    for (const Ref n : v)
        if (!n.is_number()) return false;
    return true;
}

void check_components(const Ref& list, const std::string& source, const Place* where) {
    if (!list.is_array()) refuse(source, spell(where), "components", "a list of components", list);
    std::size_t i = 0;
    for (const Ref c : list) {
        const auto at = [&] { return spell(where) + " component " + std::to_string(i); };
        if (!c.is_object()) refuse(source, at(), "components", "an object with a \"class\"", c);
        const Ref cls = c.find("class");
        if (!cls.is_string()) refuse(source, at(), "class", "a class name", cls);  // absent reads as null
        ++i;
    }
}

void check_object(const Pending& at, const std::string& source, std::vector<Pending>& stack,
                  std::deque<Place>& places) {
    const Ref& d = at.description;
    if (!d.is_object()) refuse(source, spell(at.place), "object", "an object description", d);
    const ObjectAttributes a = object_attributes(d);
    const Place* where = at.place;
    if (const Ref name = a.name) {
        if (!name.is_string()) refuse(source, spell(where), "name", "a string", name);
        where = &places.emplace_back(Place{where, name.as_string()});
    }
    if (a.tag && !a.tag.is_string()) refuse(source, spell(where), "tag", "a string", a.tag);
    if (a.active && !a.active.is_bool()) refuse(source, spell(where), "active", "true or false", a.active);
    if (a.position && !is_vector(a.position))
        refuse(source, spell(where), "position", "an array of up to 3 numbers", a.position);
    if (a.size && !is_vector(a.size)) refuse(source, spell(where), "size", "an array of up to 3 numbers", a.size);
    if (a.components) check_components(a.components, source, where);
    if (const Ref children = a.children) {
        if (!children.is_array()) refuse(source, spell(where), "children", "a list of objects", children);
        // Pushed in order and then turned round, so the first child is checked first.
        const std::size_t first = stack.size();
        for (const Ref child : children) stack.push_back({child, where});
        std::reverse(stack.begin() + std::ptrdiff_t(first), stack.end());
    }
}

}  // namespace

ObjectAttributes object_attributes(const Ref& description) {
    ObjectAttributes a;
    for (const Ref member : description) {
        const std::string_view key = member.key();
        Ref* slot = nullptr;
        switch (key.size()) {
            case 3: slot = key == "tag" ? &a.tag : nullptr; break;
            case 4: slot = key == "name" ? &a.name : key == "size" ? &a.size : nullptr; break;
            case 6: slot = key == "active" ? &a.active : nullptr; break;
            case 8: slot = key == "position" ? &a.position : key == "children" ? &a.children : nullptr; break;
            case 10: slot = key == "components" ? &a.components : nullptr; break;
            default: break;
        }
        if (slot && !*slot) *slot = member;  // the first of a name, as find() gives
    }
    return a;
}

void check_scene_shape(const JsonTree& tree, const std::string& source) {
    const Ref scene = tree.root();
    if (!scene.is_object()) throw Failure(FailureKind::BadData, source + " is not an object");
    std::vector<Pending> stack;
    std::deque<std::string> root_names;
    std::deque<Place> places;
    for (const char* list : {"templates", "objects"}) {
        const Ref roots = scene.find(list);
        if (!roots) continue;
        if (!roots.is_array()) refuse(source, "the scene", list, "a list of objects", roots);
        std::size_t i = 0;
        for (const Ref item : roots) {
            const std::string& name = root_names.emplace_back(std::string(list) + "[" + std::to_string(i++) + "]");
            stack.push_back({item, &places.emplace_back(Place{nullptr, name})});
        }
        std::reverse(stack.begin(), stack.end());
        // Depth first with a stack of our own: a deep tree costs memory, never the call stack.
        while (!stack.empty()) {
            const Pending next = stack.back();
            stack.pop_back();
            check_object(next, source, stack, places);
        }
    }
}

}  // namespace host
