// host/sdl/sibling_module.h — a module that lies beside the display module, opened on demand.
//
// The video decoder and the sound mixer each live in a module of their own, so that what they
// map is mapped only once they are needed. open_sibling_module() finds FILE beside the module
// that holds this code (or where the environment variable ENV points), opens it for the rest
// of the run and returns what its MAKER function makes (make_from_sibling_module). When the module or its maker is
// missing it writes one log line, "<what>: <problem>; <consequence>" (the problem is "cannot
// load PATH: why", or the maker it lacks), and returns nullptr.
#pragma once

#include <string>

#include "host/logging.h"
#include "host/run.h"

namespace host::sdl {

struct SiblingModule {
    const char* env;          // "JIEDAI_VIDEO_MODULE"
    const char* file;         // "jiedai_video.so"
    const char* maker;        // "jiedai_make_video_decoder"
    const char* what;         // "video"
    const char* consequence;  // "videos are not shown"
};

// Where the module is looked for.
std::string sibling_module_path(const SiblingModule& module);

// The module's maker, or nullptr after the log line.
void* sibling_maker(const SiblingModule& module);
// The same without a log line, for a thread that must not write to the game's log.
void* sibling_maker_quietly(const SiblingModule& module);
inline void report_unloaded(const SiblingModule& module, const std::string& problem) {
    if (running()) log_line(std::string(module.what) + ": " + problem + "; " + module.consequence);
}

template <class Made>
Made* make_from_sibling_module(const SiblingModule& module) {
    auto make = reinterpret_cast<Made* (*)()>(sibling_maker(module));
    Made* made = make ? make() : nullptr;
    if (make && !made) report_unloaded(module, "cannot load " + sibling_module_path(module));
    return made;
}

}  // namespace host::sdl
