// host/logging.h — the run's log, for game code (the log itself: log.h).
#pragma once

#include <string>

namespace host {

class Log;

Log& debug_log();
void log_line(const std::string& text);

}  // namespace host
