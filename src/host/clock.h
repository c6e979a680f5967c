// host/clock.h — the frame's time and the repeating timers, for game code.
//
// Unscaled time advances by each frame's length; repeating timers see it times the global time
// scale, which every scene load sets back to 1 (host.h).
#pragma once

#include <cstdint>
#include <string>

namespace host {

class Component;

float time_scale();
void set_time_scale(float scale);
double unscaled_time();
double frame_dt();  // unscaled length of the current frame
std::uint64_t frame_count();
// Calls the named routine of the component every second of scaled time, the first call one
// second from now, for as long as the component lives.
void start_repeating(const Component& component, const std::string& routine);

}  // namespace host
