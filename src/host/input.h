// host/input.h — where the pointer is and what it holds, for game code.
//
// Canvas coordinates, as the host dispatches them (host.h).
#pragma once

#include "host/geometry.h"

namespace host {

class DragItem;
class Object;

Vec2 pointer_position();
// The topmost object that takes a press at (x, y), or nullptr.
Object* object_under(float x, float y);
// The kit item a tap picked up, waiting for a tap on a cell; nullptr when none.
const DragItem* selected_item();
// The object the pointer rests on while no button is down (a mouse over the window).
const Object* hovered_object();
// The object that took the press the player still holds (a drag in progress); nullptr when none.
const Object* pressed_object();
// The object the keyboard's focus ring is on (Tab), or nullptr.
const Object* focused_object();
// Takes the keyboard's focus ring back to the start and hides it until the next Tab: a new
// question must not open with the ring resting on one of its answers, like a hint.
void clear_focus();

}  // namespace host
