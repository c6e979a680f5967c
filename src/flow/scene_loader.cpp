// flow/scene_loader.cpp — SceneLoader: one button, one scene.
#include "flow/scene_loader.h"

#include "host/registry.h"
#include "host/scenes.h"

void SceneLoader::Load() {
    host::load_scene(scene_name);
}

namespace {
// Scene files and buttons refer to these three strings, so renaming one means changing the data
// that uses it.
const host::Registration<SceneLoader> kSceneLoader("SceneLoader", [](auto& c) {
    c.field("scene_name", &SceneLoader::scene_name);
    c.routine("Load", &SceneLoader::Load);
});
}  // namespace
