// host/scenes.h — loading scenes and finding objects in them, for game code.
//
// A load asked for during a frame happens after that frame, the last request winning (host.h
// tells the whole order). Paths are hierarchy paths ("Canvas/Question/Card").
#pragma once

#include <functional>
#include <string>

namespace host {

class Component;
class Object;

void load_scene(const std::string& name);
// Host::prepare_scene: the scene's clips start opening off the frame path, its fixed labels
// are rendered a few a frame.
void prepare_scene(const std::string& name);
// Host::prepare_label: a text the scene prepared will fill in at that label, rendered ahead too.
bool prepare_label(const std::string& scene, const std::string& path, const std::string& text);
const std::string& scene_name();  // the scene on show
bool scene_exists(const std::string& name);
// The rule runs after every scene load while its owner component lives.
void on_scene_loaded(const Component& owner, std::function<void(const std::string&)> rule);

// Throws Failure{MissingObject} naming the path and the segment that was not found.
Object& find_object(const std::string& path);
Object* try_find_object(const std::string& path);
// A deep copy of a template (or any object), named after it plus "(Clone)", as a root.
Object& instantiate(const Object& original);
void destroy_object(Object& object);
// Marks a root (or makes the object a root) to survive scene loads.
void keep_across_loads(Object& object);

}  // namespace host
