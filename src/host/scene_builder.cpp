// Building objects from scene descriptions: scene files, templates and their instances.
#include <typeindex>

#include "host/host.h"
#include "host/json_tree.h"
#include "host/registry.h"
#include "host/scene_shape.h"

namespace host {

namespace {
using Ref = JsonTree::Ref;

// Numbers overwrite the fallback from the front: [3, 4] over a fallback of (0, 0, 7) gives (3, 4,
// 7). An empty list returns the fallback whole, and numbers past the third are ignored.
Vec3 read_vec3(const Ref& v, Vec3 fallback) {
    float xyz[3] = {fallback.x, fallback.y, fallback.z};
    int i = 0;
    for (const Ref n : v)
        if (i < 3) xyz[i++] = float(n.as_number());
    return {xyz[0], xyz[1], xyz[2]};
}

bool has_field(const ClassInfo& info, std::string_view key) {
    for (const FieldEntry& f : info.fields)
        if (f.name == key) return true;
    return false;
}
}  // namespace

// Builds a tree of objects in two passes: first every object and component, then the field
// values, so that references may point anywhere in the tree. Components are woken last, in
// file order, by whoever asked for the build.
class Host::SceneBuilder : public BindContext {
public:
    // scene: the scene whose templates the references may name.
    SceneBuilder(Host& host, std::string source, std::string scene)
        : host_(host), source_(std::move(source)), scene_(std::move(scene)) {}

    // Parents go before children because an object without a position takes its parent's, number
    // by number: [5] under a parent at (1, 2, 3) lands on (5, 2, 3). The suffix is not handed
    // down, so only the root is renamed. No field is read here; bind_fields() must follow.
    Object& build(const Ref& description, Object* parent, bool as_template, const std::string& name_suffix = "") {
        const ObjectAttributes a = object_attributes(description);
        Object& o = host_.new_object((a.name ? std::string(a.name.as_string()) : std::string("Object")) + name_suffix);
        o.template_ = as_template;
        o.parent_ = parent;
        if (parent) parent->children_.push_back(&o);
        if (a.tag) o.tag_ = a.tag.as_string();
        if (a.active) o.active_ = a.active.as_bool();
        const Vec3 parent_position = parent ? parent->position() : Vec3{};
        o.set_position(a.position ? read_vec3(a.position, parent_position) : parent_position);
        // Without a size the object keeps the one it was made with. A single number leaves the
        // height at 0, since the fallback here is zero.
        if (a.size) {
            const Vec3 s = read_vec3(a.size, {});
            o.size_ = {s.x, s.y};
        }
        // Own components come before the children's, which makes the waking order parent first,
        // then each child's subtree in turn.
        if (a.components)
            for (const Ref c : a.components) add_component(o, c);
        if (a.children)
            for (const Ref child : a.children) build(child, &o, as_template);
        return o;
    }

    // The second pass, run once every object of the build exists. A component that failed to be
    // made has no entry here, so its fields are neither read nor checked.
    void bind_fields() {
        for (const auto& entry : pending_) {
            Component* component = entry.first;  // a plain variable: the guarded lambda captures it
            const Ref description = entry.second;
            const ClassInfo& info = *component->class_info_;
            // The object's path and the labels are only made for the fields that need them:
            // building them for every field was most of the cost of a large scene.
            std::string path;
            for (const FieldEntry& field : info.fields) {
                std::string label;
                if (field.label) {
                    // Made at most once per component, by the first field that wants a label.
                    if (path.empty()) path = component->object().path();
                    label = info.name + "." + field.name + " on " + path;
                    // Labelled before the value is looked up, so a field the scene leaves out has
                    // its label too.
                    field.label(*component, label);
                }
                const Ref value = description.find(field.name);
                // An absent key leaves the member as the component's maker set it.
                if (!value) continue;
                // A field reads a Value: made here, one field at a time, it is small and still
                // in the cache when the field has read it.
                read_field(info, field, *component, value.to_value());
                if (field.label) field.label(*component, label);  // the elements of a list read just now
            }
            // The reverse check: keys that match no field, such as a misspelt one, are logged and
            // otherwise ignored. "class" is exempt because add_component() has already used it.
            for (const Ref member : description)
                if (const std::string_view key = member.key(); key != "class" && !has_field(info, key))
                    host_.log_.failure(FailureKind::BadValue, info.name, "scene field " + std::string(key),
                                       source_ + ": " + info.name + " has no field \"" + std::string(key) + "\"");
        }
        pending_.clear();
    }

    std::vector<Component*> components_in_order() const { return built_; }

    void add_root(Object* root) { roots_.push_back(root); }

    // Looks among this build's roots first, then the host's, then the scene's templates, so a new
    // object hides an older one of the same path. Throws when all three fail; read_field() turns
    // that into a log entry.
    ObjectRef object(const std::string& path) const override {
        std::string missing;
        Object* found = nullptr;
        const std::vector<Object*>* sets[] = {&roots_, &host_.roots_};
        for (const auto* set : sets)
            if ((found = detail::follow_path(*set, path, nullptr))) break;
        if (!found) {
            // Only this scene's own templates: another scene may have one of the same name.
            std::vector<Object*> templates;
            // Templates are keyed by scene and root name: "Door/Handle" in scene "hall" looks up
            // "hall/Door", then follows the full path from that one root.
            if (auto it = host_.templates_.find(scene_ + "/" + split_first(path)); it != host_.templates_.end())
                templates.push_back(it->second);
            found = detail::follow_path(templates, path, nullptr);
        }
        if (!found) {
            // Walks the path again only to learn which part was not found, for the message.
            detail::follow_path(roots_.empty() ? host_.roots_ : roots_, path, &missing);
            throw Failure(FailureKind::MissingObject, path + " (no \"" + missing + "\"; " + source_ + ")");
        }
        return ObjectRef(found->id_, path);
    }

    // The class must match exactly: a component of a derived class is not found by its base. With
    // several of one class, the first in the object's order is returned. Its own fields may still
    // be unread at this point.
    Component* component(const std::string& path, std::type_index type) const override {
        Object& o = object(path).get();
        for (auto& c : o.components_)
            if (c->class_info_->type == type) return c.get();
        const ClassInfo* wanted = Registry::instance().find(type);
        throw Failure(FailureKind::MissingComponent,
                      (wanted ? wanted->name : std::string("component")) + " on " + path + " (" + source_ + ")");
    }

private:
    // As Host::guarded, with the routine's name made only when the read fails.
    void read_field(const ClassInfo& info, const FieldEntry& field, Component& component, const Value& value) {
        const auto routine = [&] { return "scene field " + field.name + " (" + source_ + ")"; };
        // A failure costs this one field: it is logged and bind_fields() goes on with the next. A
        // Failure keeps its own kind, while other standard exceptions count as BadValue.
        try {
            field.read(component, value, *this);
        } catch (const Failure& f) {
            host_.log_.failure(f.kind(), info.name, routine(), f.text());
        } catch (const std::exception& e) {
            host_.log_.failure(FailureKind::BadValue, info.name, routine(), std::string("unexpected error: ") + e.what());
        }
    }

    static std::string split_first(const std::string& path) { return path.substr(0, path.find('/')); }

    void add_component(Object& o, const Ref& description) {
        const Ref cls = description.find("class");
        const std::string name = cls.is_string() ? std::string(cls.as_string()) : "?";
        const ClassInfo* info = cls.is_string() ? Registry::instance().find(name) : nullptr;
        // An unknown class, or one with no maker, is logged and skipped; the object stays, with
        // its other components. A missing or non-text class is reported as "?".
        if (!info || !info->make) {
            host_.log_.failure(FailureKind::MissingComponent, "Host", "load_scene",
                               source_ + ": no component class \"" + name + "\" for " + o.path());
            return;
        }
        auto component = info->make();
        component->object_ = &o;
        component->class_info_ = info;
        component->serial_ = host_.next_serial();
        // Both lists take the raw pointer before the object takes ownership below; moving the
        // owner does not move the component.
        pending_.emplace_back(component.get(), description);
        built_.push_back(component.get());
        o.components_.push_back(std::move(component));
    }

    Host& host_;
    std::string source_;
    std::string scene_;
    std::vector<Object*> roots_;
    // Emptied by bind_fields(). Both callers keep the tree these descriptions come from until
    // then.
    std::vector<std::pair<Component*, Ref>> pending_;
    std::vector<Component*> built_;
};

void Host::build_scene(const JsonTree& tree, const std::string& scene_name) {
    SceneBuilder builder(*this, "scenes/" + scene_name + ".json", scene_name);
    const Ref scene = tree.root();
    if (const Ref templates = scene.find("templates"))
        for (const Ref t : templates) {
            const Ref name = t.find("name");
            const std::string key = scene_name + "/" + (name ? std::string(name.as_string()) : std::string("Object"));
            // A repeated name within one scene is skipped here as well, so the first description
            // wins.
            if (templates_.count(key)) continue;  // templates are assets: built once per run
            Object& made = builder.build(t, nullptr, true);
            // Registered before bind_fields() runs, so that references in this same scene can find
            // it.
            templates_[key] = &made;
            // The description is kept for instantiate(), under the template root's address; a
            // template's child has no entry of its own.
            template_source_[&made] = t.to_value();
        }
    std::vector<Object*> new_roots;
    if (const Ref objects = scene.find("objects"))
        for (const Ref description : objects) {
            Object& root = builder.build(description, nullptr, false);
            builder.add_root(&root);
            new_roots.push_back(&root);
        }
    // One call for templates and objects together, so a field may name an object described later
    // in the file.
    builder.bind_fields();
    roots_.insert(roots_.end(), new_roots.begin(), new_roots.end());
    order_dirty_ = true;
    // The test is repeated just before each wake, so a component that an earlier one has killed or
    // switched off is passed over.
    for (Component* c : builder.components_in_order())
        if (c->alive_ && c->object_->active_in_hierarchy()) wake(*c);
}

// A template is rebuilt from its stored description, anything else from a description written out
// of its present state. Either way the copy is a root, even when the original has a parent.
Object& Host::instantiate(const Object& original) {
    Value description;
    std::string scene = scene_name_;
    if (auto it = template_source_.find(&original); it != template_source_.end()) {
        description = it->second;
        // Template references must resolve in the scene that defined it, which may not be the
        // current one: the key "hall/Coin" gives "hall".
        for (const auto& [key, t] : templates_)
            if (t == &original) scene = key.substr(0, key.find('/'));
    } else {
        // A live object: copy it through its components' field tables.
        std::function<Value(const Object&)> describe = [&](const Object& o) {
            Value d(Value::Object{});
            d.set("name", o.name());
            d.set("tag", o.tag());
            // The object's own switch, not the combined one: a child under an inactive parent is
            // not itself copied as inactive.
            d.set("active", o.active_self());
            d.set("position", FieldCodec<Vec3>::write(o.position()));
            d.set("size", FieldCodec<Vec2>::write(o.size()));
            Value::Array components;
            for (auto& c : o.components()) {
                if (!c->alive_) continue;
                Value cd(Value::Object{});
                cd.set("class", c->class_name());
                for (const FieldEntry& f : c->class_info_->fields) cd.set(f.name, f.write(*c));
                components.push_back(std::move(cd));
            }
            d.set("components", Value(std::move(components)));
            Value::Array children;
            for (const Object* child : o.children()) children.push_back(describe(*child));
            d.set("children", Value(std::move(children)));
            return d;
        };
        description = describe(original);
    }
    SceneBuilder builder(*this, "instance of " + original.name(), scene);
    const JsonTree tree = JsonTree::of(description);
    // Copying "Coin" gives "Coin(Clone)"; copying that live copy gives "Coin(Clone)(Clone)".
    Object& copy = builder.build(tree.root(), nullptr, false, "(Clone)");
    builder.add_root(&copy);
    builder.bind_fields();
    roots_.push_back(&copy);
    order_dirty_ = true;
    // Waking happens before the return, so whatever the caller sets on the copy comes after it.
    for (Component* c : builder.components_in_order())
        if (c->alive_ && c->object_->active_in_hierarchy()) wake(*c);
    return copy;
}

}  // namespace host
