// The run log: what the program did while nobody watched, one line per event
// in aobing.log beside the program.
#pragma once
#include <cstdint>
#include <string>

// Appends one line to aobing.log in the current directory (the program's own).
// event: fixed lower-case ASCII word; fields: "key=value key=value" (ASCII);
// words: optional GBK text for the reader, written as UTF-8 after the fields.
// A line that cannot be written is dropped; nothing is reported or thrown.
void LogEvent(const std::string& event, const std::string& fields = "", const std::string& words = "");

// LogEvent's line for the crash filter: built in a fixed buffer, appended
// with one write, no heap and no lock of the program's own, no rotation (a
// crash is no time to rename files). Fields are ASCII.
void LogEventInPlace(const char* event, const char* fields);
// Fixes the log's absolute path for LogEventInPlace, from the current
// directory (the program's own by then): once, at start. Unprepared, it
// writes to the current directory through the ordinary file calls.
void PrepareLogInPlace();

// Whether the last line this process tried to write failed to reach the
// file; false while no line has been tried.
bool LastLogLineFailed();

// Back to a writer that has tried no line and reported no failure, as at
// the program's start: for tests, each of which starts afresh.
void ResetLogWriter();

extern const char* const LogFileName;         // "aobing.log"
extern const char* const RotatedLogFileName;  // "aobing.log.1"
// Once the file has reached this size, the next line starts a new file and
// the old one becomes the rotated file.
const int64_t LogRotationSize = 1048576;
// While the rotation keeps failing, the file grows no further than this.
const int64_t LogHardCap = 2 * LogRotationSize;

struct LogTime {
    int32_t year, month, day, hour, minute, second, milliseconds;
};

// "YYYY-MM-DD HH:MM:SS.mmm event fields words" and CR LF: the bytes of one
// line, without touching any file. Line breaks and other control characters
// inside fields or words become spaces, so that an event stays on one line.
std::string FormatLogLine(const LogTime& time, const std::string& event, const std::string& fields,
                          const std::string& words);
// GBK text as UTF-8.
std::string GbkToUtf8(const std::string& gbk);
