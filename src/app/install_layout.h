// app/install_layout.h — where the game finds its own files, relative to its executable.
//
// Nothing is found by a path fixed at build time, so a build tree, an installed copy and a
// copied folder all run:
//
//   installed         PREFIX/bin/jiedai   PREFIX/lib/jiedai/jiedai_display.so   PREFIX/share/jiedai/
//   build tree        build/src/jiedai    build/src/jiedai_display.so           build/share/jiedai
//                     (the build makes build/share/jiedai a link to the checkout's resources/)
//   a plain folder    DIR/jiedai          DIR/jiedai_display.so                 DIR/resources/
//
// The environment variables JIEDAI_RESOURCES and JIEDAI_DISPLAY_MODULE override the look-up;
// the display module and the program's other modules are found by host/program_module.h.
#pragma once

#include <filesystem>

namespace app {

// The folder of the running executable (empty when the system cannot say).
std::filesystem::path executable_dir();

// The first resources folder that holds the start-up scene, in the order above; when none
// does, the installed location, so that the message about it names where it was looked for.
std::filesystem::path find_resources();

}  // namespace app
