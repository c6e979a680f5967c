// Any bytes as automation lines: every line is answered with one JSON object that says ok or
// gives an error, and the game keeps running. Lines that would run for long (frame or wait
// beyond a few seconds) or write files (screenshot) are skipped, so an input stays quick.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/control.h"
#include "fuzz_host.h"
#include "host/null_display.h"

namespace {
bool quick(const std::vector<std::string>& args) {
    if (args.empty()) return true;
    const std::string& command = args[0];
    if (command == "screenshot" || command == "quit") return false;
    if ((command == "frame" || command == "wait") && args.size() > 1) {
        char* end = nullptr;
        const double n = std::strtod(args[1].c_str(), &end);
        return n >= 0 && n <= (command == "frame" ? 300 : 5);
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzHost& run = fuzz::shared_host();
    static host::NullDisplay no_screen;
    app::Control control(run.host(), no_screen);
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int count = 0; count < 32 && std::getline(lines, line); ++count) {
        std::string error;
        if (!quick(app::Control::split_arguments(line, &error))) continue;
        bool quit = false;
        const auto reply = nlohmann::json::parse(control.answer(line, &quit), nullptr, false);
        if (reply.is_discarded() || !reply.is_object() || !reply.contains("ok") || !reply["ok"].is_boolean()) std::abort();
        if (!reply["ok"].get<bool>() && !reply.contains("error")) std::abort();
    }
    run.host().load_now("Boot");
    return 0;
}
