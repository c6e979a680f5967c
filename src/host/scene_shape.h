// host/scene_shape.h — whether a parsed scene file has the shape the scene builder reads.
//
// The builder reads names, tags, flags, positions, sizes, component lists and child lists as the
// scene format says (scene_format.md). check_scene_shape() walks the whole tree first and throws
// Failure{BadValue} at the first attribute of the wrong type, naming the file, the object (by its
// path in the file) and the attribute, so a load can refuse the scene before the current one is
// touched. Component field values are not its business: each field is read under the guard when
// the scene is bound.
#pragma once

#include <string>

#include "host/json_tree.h"

namespace host {

void check_scene_shape(const JsonTree& scene, const std::string& source);

// The attributes of one object description that the builder reads, found in one pass over its
// members (false Refs for those it does not have).
struct ObjectAttributes {
    JsonTree::Ref name, tag, active, position, size, components, children;
};
ObjectAttributes object_attributes(const JsonTree::Ref& description);

}  // namespace host
