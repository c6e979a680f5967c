// host/run.h — the current run itself, for game code: whether there is one, whether a person
// watches it, work kept beside the scenes for the rest of it, and its end.
#pragma once

#include <functional>

namespace host {

class Host;

// False before the first Host is made and after the last is gone.
bool running();
// The current run, for code that keeps state per run and must notice a new one.
const Host* current_host();
// Whether a person watches this run's screen (HostConfig::watched); true with no run.
bool watched();
// Work the game keeps beside the scenes, at the start of every frame for the rest of the run
// (Host::every_frame_task).
void run_every_frame(std::function<void(double dt)> task);
void quit_application();

}  // namespace host
