#pragma once

#include <functional>
#include <string>

namespace lb {

// Writes one printf-style line to the log (standard output on a desktop, the host's log on a
// phone). A trailing newline is added.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Routes log lines somewhere else as well (tests capture them); pass nullptr to stop.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace lb
