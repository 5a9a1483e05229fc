#pragma once

#include <functional>
#include <string>

namespace lb {

// Writes one printf-style line to the log (standard output unless the host chose a log file;
// the host's log on a phone). A trailing newline is added. Any thread. The line is formatted
// and given to the sinks at once; the log's own thread writes it to the output soon after, the
// lines in the order they came (flushLog() waits for that; so do pause, quit and a normal end of
// the process).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes a line about a real problem the user may want to know of (progress that cannot be
// saved, no sound): logged like log(), and also handed to the problem sink, where a host shows
// it (the desktop program prints it in the terminal).
void logProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Every line logged so far is in the output (written here if the log's thread has not
// taken it yet).
void flushLog();

// Routes log lines somewhere else as well (tests capture them), each on the thread that logs
// it, before log() returns; pass nullptr to stop.
void setLogSink(std::function<void(const std::string&)> sink);

// Receives the lines of logProblem (after they are logged); pass nullptr to stop.
void setProblemSink(std::function<void(const std::string&)> sink);

// Sends the log to this file, started afresh and written in append mode, instead of standard
// output; an empty path goes back to standard output. Returns false (and keeps the current output) when the file cannot
// be opened.
bool setLogFile(const std::string& path);

}  // namespace lb
