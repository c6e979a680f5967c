// app/options.h — the command line.
//
//   jiedai                         the game in a window, from the start-up scene
//   jiedai --scene NAME            start in that scene
//   jiedai --headless --frames N   run N frames with no window, then exit
//   jiedai --control               automation over stdin/stdout; add --headless for no window
//   jiedai check                   validate resources
//   jiedai new-content DIR         write a teacher's content folder: each table's header, an example
//   common: --seed N  --data-dir DIR  --resources DIR  --content DIR  --log FILE
//           --now MOMENT (the calendar's time: seconds since 1970, 2027-01-04 or 2027-01-04T08:30)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

inline constexpr const char* kStartupScene = "Boot";

struct Options {
    bool check = false;
    bool headless = false;
    bool control = false;
    bool fullscreen = false;
    std::optional<long long> frames;
    std::optional<std::uint64_t> seed;
    std::string scene = kStartupScene;
    std::string data_dir;   // empty: the user's data directory
    std::string resources;  // empty: the installed resources
    std::string content;    // a teacher's tables over the resources; empty: DATA_DIR/content when it exists
    std::string log_file;
    std::string font;
    std::optional<std::int64_t> now;  // the calendar's time at the start; none: the computer's
    std::string new_content;  // `new-content DIR`: the folder to write; empty otherwise
};

// Parses argv. On --help or an error, returns nullopt with the text to print in *message and
// the exit code in *exit_code.
std::optional<Options> parse_options(int argc, char** argv, std::string* message, int* exit_code);

std::string default_data_dir();
std::string default_resources_dir();

}  // namespace app
