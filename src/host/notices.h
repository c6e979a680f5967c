// host/notices.h — telling the player of a failure they feel (player_notice.h), for game code.
#pragma once

#include <string>

namespace host {

// Shows a failure the player feels on screen, once per run, and logs it.
void notify_player(const std::string& text);
// The same for a failure that leaves this scene unplayable: shown until the next load.
void notify_player_for_scene(const std::string& text);

}  // namespace host
