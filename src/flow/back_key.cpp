/*
 * Chooses what going back does by the scene's name and its pause menu; a Canvas/Pause without a
 * PauseMenu falls through to S0_Menu.
 */
#include "flow/back_key.h"

#include "flow/pause_menu.h"
#include "host/object.h"
#include "host/scenes.h"

namespace flow {

void press_back() {
    const std::string& scene = host::scene_name();
    if (scene == "Boot" || scene == "S0_Menu") return;
    if (host::Object* pause = host::try_find_object("Canvas/Pause"))
        if (auto* menu = pause->find_component<PauseMenu>()) return menu->AskLeave();
    host::load_scene("S0_Menu");
}

}  // namespace flow
