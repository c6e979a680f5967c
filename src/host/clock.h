// host/clock.h — the frame's time and the repeating timers, for game code.
//
// Unscaled time advances by each frame's length; repeating timers see game time, which stands
// still while anything holds a reason to stop it (game_clock.h, the one owner): each holder
// stops it with its own reason and lets go of that reason alone. Every scene load lets go of all.
#pragma once

#include <cstdint>
#include <string>

namespace host {

class Component;

float time_scale();  // 0 while game time stands still, else 1
void stop_time(const std::string& reason);
void release_time(const std::string& reason);
bool time_stopped_for(const std::string& reason);
double unscaled_time();
double frame_dt();  // unscaled length of the current frame
std::uint64_t frame_count();
// Calls the named routine of the component every second of scaled time, the first call one
// second from now, for as long as the component lives.
void start_repeating(const Component& component, const std::string& routine);
// The calendar's time, seconds since 1970 (UTC): the computer's clock, or the run's set clock
// (host.h), which tests and automation move to let days pass.
std::int64_t wall_seconds();

}  // namespace host
