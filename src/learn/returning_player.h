// learn/returning_player.h — keys for a player who has played before.
//
// ReturningStart sits beside a KeyShortcut on the how-to page's 開始遊戲: for a returning player
// (the save holds an answer or a play) the shortcut's keys stand, so Enter starts at once; a
// new player's page takes no such key, so that the page is read before it is left.
#pragma once

#include "host/component.h"

namespace learn {
bool returning_player();
}  // namespace learn

class ReturningStart : public host::Component {
public:
    void created() override;
};
