// host/random_draw.h — a number from the run's one random engine (random.h), seeded once, so a
// seeded run repeats.
#pragma once

namespace host {

int random_range(int lo, int hi);  // lo to hi, both included

}  // namespace host
