// Reading the simulated client's trace, and comparing the messages that it
// received with a table of expected ones.
//
// A trace file has one line per input message that reached one of the
// client's windows, and one per game event (sim/trace.h):
//   <tick> <window> <message hex> <wParam hex> <lParam hex> <posted tick> <x>,<y>
//   <tick> event <text>
// window is main, child1, child2 or grandchild; tick is when the window got
// the message, posted tick the message's own time ("-" for a sent message),
// x,y the real cursor then, in the window's client coordinates.
//
// Comparing messages (after the style of Wine's user32 message tests):
//
//   static const ExpectedMessage postedClick[] = {
//       {WM_MOUSEMOVE, 2, 0x00C80064},
//       {WM_LBUTTONDOWN, 1, 0x00C80064},
//       {WM_LBUTTONUP, 0, 0x00C80064},
//       {0}};
//   Trace trace = ReadTrace(sim.tracePath);
//   EXPECT_MESSAGES(RecordsOf(trace, "main"), postedClick);
//
// A row checks its message and, by default, both parameters. Flags narrow
// that: CheckWParam or CheckLParam alone checks only that one, AnyParams
// checks neither, Optional lets the row be absent. The filter passed to
// ExpectMessages drops records before comparing; EXPECT_MESSAGES drops mouse
// moves that did not come with a press (real cursor motion over the window
// makes them), see WithoutStrayMoves. On a mismatch the failure lists
// expected beside received, row by row, marking what is missing (-) and what
// is spurious (+).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TraceRecord {
    uint32_t tick = 0;
    std::string window;
    uint32_t message = 0;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
    // The message's own time (when it was posted or input); 0 when the line
    // has none: a sent message, or a trace of a client from before the field.
    uint32_t posted = 0;
    // Where the real cursor stood, in the window's client coordinates, when
    // the window got the message; hasCursor false for a line without it.
    bool hasCursor = false;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
};

struct TraceEvent {
    uint32_t tick = 0;
    std::string text;
};

struct Trace {
    std::vector<TraceRecord> records;  // in arrival order
    std::vector<TraceEvent> events;    // in order
};

Trace ReadTrace(const std::string& path);
// The records of one window ("main", "child1", ...).
std::vector<TraceRecord> RecordsOf(const Trace& trace, const std::string& window);
// Number of times an event with exactly this text occurs.
int CountEvents(const Trace& trace, const std::string& text);
// Tick of the n-th (1-based) event with this text, or 0 when it is not there.
uint32_t EventTick(const Trace& trace, const std::string& text, int occurrence = 1);

// Wait until the trace holds at least `count` lines (records and events).
bool WaitForTraceLines(const std::string& path, size_t count, uint32_t timeoutMs);
// Wait until the event with exactly this text has occurred `occurrence` times.
bool WaitForEvent(const std::string& path, const std::string& text, uint32_t timeoutMs,
                  int occurrence = 1);

enum MessageFlags : uint32_t {
    CheckWParam = 1,
    CheckLParam = 2,
    AnyParams = 4,
    Optional = 8,
};

struct ExpectedMessage {
    uint32_t message;
    uint32_t wParam;
    uint32_t lParam;
    uint32_t flags;
};

using TraceFilter = std::function<bool(const TraceRecord&)>;  // true: keep
bool KeepAll(const TraceRecord&);
// Drops WM_MOUSEMOVE with wParam 0 (a move with no button bit: real cursor
// motion). Posted moves of the program carry wParam 2 and are kept.
bool WithoutStrayMoves(const TraceRecord&);

// Records a test failure at file:line with the row-by-row diff when the
// filtered records do not match the table (ended by a row with message 0).
// Returns true when they match.
bool ExpectMessages(const std::vector<TraceRecord>& actual, const ExpectedMessage* expected,
                    const TraceFilter& filter, const char* file, int line);
#define EXPECT_MESSAGES(actual, table) \
    ExpectMessages((actual), (table), WithoutStrayMoves, __FILE__, __LINE__)

std::string MessageName(uint32_t message);
