// host/keys.h — keys bound to what the player could press.
//
// A KeyShortcut on an object names keys (Host::queue_key's names) that tap the object at its
// centre, exactly as a pointer tap would: a button's calls, a kit item picked up, a cell that
// takes the picked-up item. A shortcut counts only while a tap there would reach its object,
// so an answer key does nothing under a notice or the pause menu. The scene decides the keys:
//
//   {"class": "KeyShortcut", "keys": ["1"]}
#pragma once

#include <string>
#include <vector>

#include "host/component.h"

namespace host {

// The key names the host takes (Host::queue_key, key_now): the digits 0 to 9, the letters A
// to Z, and Left, Right, Up, Down, Tab, ShiftTab, Enter, Space, Backspace, Escape.
bool known_key(const std::string& name);
std::string known_key_list();  // the same, for a message

class KeyShortcut : public Component {
public:
    std::vector<std::string> keys;

    bool names(const std::string& key) const;
};

}  // namespace host
