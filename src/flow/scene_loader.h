// flow/scene_loader.h — a control that loads the scene named in its own field.
//
// The menus' fixed routines (data, SceneScriptManager) reach only the scenes of the catalogue;
// a SceneLoader reaches any scene by name, so a stage selection or a developer menu can list
// scenes added later. A button binds its Load routine. The name comes from the scene file: a
// name with no scene behind it writes the host's failure line and the current scene goes on.
#pragma once

#include <string>

#include "host/component.h"

class SceneLoader : public host::Component {
public:
    std::string scene_name;

    void Load();
};
