/*
 * Turns the command line into a filled-in Options, or into a text and an exit code for the caller
 * to print and return. CLI11 writes straight into the fields; what it cannot settle (the
 * calendar's time, which command was given, the default folders) is worked out after the parse,
 * with the data folder before the content folder that may lie in it.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/install_layout.h"
#include "learn/calendar.h"

namespace app {

std::optional<Options> parse_options(int argc, char** argv, std::string* message, int* exit_code) {
    Options o;
    CLI::App cli{"借貸大挑戰 — a bookkeeping quiz game", "jiedai"};
    auto* check = cli.add_subcommand("check", "validate the tables and scenes, exit 0 when all hold");
    check->fallthrough();  // the common options may follow the command
    auto* new_content = cli.add_subcommand("new-content", "write a content folder to start a teacher's own set from");
    // Required applies within the subcommand: a run without new-content does not need DIR.
    new_content->add_option("DIR", o.new_content, "the folder to write (new or empty)")->required();
    new_content->fallthrough();
    cli.add_flag("--headless", o.headless, "run with no window");
    cli.add_flag("--control", o.control, "automation: one command per line on stdin, JSON answers on stdout");
    cli.add_flag("--fullscreen", o.fullscreen, "start in full screen");
    cli.add_option("--frames", o.frames, "run this many frames, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "seed of the random engine, for a repeatable run");
    cli.add_option("--scene", o.scene, "start in this scene");
    cli.add_option("--data-dir", o.data_dir, "where the save (settings.db) lives");
    cli.add_option("--resources", o.resources, "the resources folder");
    cli.add_option("--content", o.content, "a folder of your own tables, read in place of the shipped ones file by file");
    cli.add_option("--log", o.log_file, "append the debug log to this file");
    cli.add_option("--font", o.font, "a font file with Traditional Chinese glyphs");
    std::string now;
    cli.add_option("--now", now, "the calendar's time, for trying days ahead: seconds since 1970, 2027-01-04 or 2027-01-04T08:30 (Taiwan)");
    try {
        // CLI11 throws for --help as well as for mistakes. exit() writes the text to one of the
        // two streams and returns the code, 0 for help, so joining both streams covers either
        // case.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        std::ostringstream out, err;
        *exit_code = cli.exit(e, out, err);
        *message = out.str() + err.str();
        return std::nullopt;
    }
    // Read as text first, so that a moment that does not parse gets its own message and exit code
    // 2.
    if (!now.empty()) {
        o.now = learn::parse_moment(now);
        if (!o.now) {
            *message = "--now: not a moment: " + now + " (seconds since 1970, 2027-01-04 or 2027-01-04T08:30)\n";
            *exit_code = 2;
            return std::nullopt;
        }
    }
    o.check = check->parsed();
    if (new_content->parsed()) o.content.clear();
    if (o.data_dir.empty()) o.data_dir = default_data_dir();
    if (o.resources.empty()) o.resources = default_resources_dir();
    // Looks under the data folder settled above, so this must stay after it. A folder named with
    // --content is kept and stops the look-up.
    if (std::error_code ec; o.content.empty() && std::filesystem::is_directory(o.data_dir + "/content", ec))
        o.content = o.data_dir + "/content";
    return o;
}

std::string default_data_dir() {
    // A variable set to an empty string counts as unset; with neither variable the save goes to
    // .jiedai under the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/jiedai";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/jiedai";
    return ".jiedai";
}

std::string default_resources_dir() { return find_resources().string(); }

}  // namespace app
