// host/api.h — every short call game code makes to the current run, for code that uses most
// of them (tests).
//
// The calls live in headers by area, so that code including only the area it uses is not
// rebuilt for a change to another: clock.h, guard.h, input.h, scenes.h, services.h. None of
// them needs the Host class (host.h).
#pragma once

#include "host/clock.h"
#include "host/guard.h"
#include "host/input.h"
#include "host/scenes.h"
#include "host/services.h"
