// host/api.h — every short call game code makes to the current run, for code that uses most
// of them (tests).
//
// The calls live in headers by area, so that code including only the area it uses is not
// rebuilt for a change to another: assets.h, clock.h, guard.h, input.h, logging.h, notices.h,
// presentation.h, random_draw.h, run.h, scenes.h, settings.h. None of them needs the Host
// class (host.h).
#pragma once

#include "host/assets.h"
#include "host/clock.h"
#include "host/guard.h"
#include "host/input.h"
#include "host/logging.h"
#include "host/notices.h"
#include "host/presentation.h"
#include "host/random_draw.h"
#include "host/run.h"
#include "host/scenes.h"
#include "host/settings.h"
