#include "support/trace.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/programs.h"
#include "support/wait.h"

Trace ReadTrace(const std::string& path) {
    Trace trace;
    std::istringstream in(ReadFileBytes(path));
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // no newline yet: a line being written
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        std::string tick, window;
        if (!(fields >> tick >> window)) continue;
        if (window == "event") {
            TraceEvent event;
            event.tick = static_cast<uint32_t>(strtoul(tick.c_str(), nullptr, 10));
            std::getline(fields, event.text);
            if (!event.text.empty() && event.text[0] == ' ') event.text.erase(0, 1);
            trace.events.push_back(event);
            continue;
        }
        std::string message, wParam, lParam;
        if (!(fields >> message >> wParam >> lParam)) continue;
        TraceRecord record;
        record.tick = static_cast<uint32_t>(strtoul(tick.c_str(), nullptr, 10));
        record.window = window;
        record.message = static_cast<uint32_t>(strtoul(message.c_str(), nullptr, 16));
        record.wParam = static_cast<uint32_t>(strtoul(wParam.c_str(), nullptr, 16));
        record.lParam = static_cast<uint32_t>(strtoul(lParam.c_str(), nullptr, 16));
        std::string posted, cursor;
        if (fields >> posted) record.posted = static_cast<uint32_t>(strtoul(posted.c_str(), nullptr, 10));
        if (fields >> cursor) {
            const size_t comma = cursor.find(',');
            if (comma != std::string::npos) {
                record.hasCursor = true;
                record.cursorX = static_cast<int32_t>(strtol(cursor.c_str(), nullptr, 10));
                record.cursorY = static_cast<int32_t>(strtol(cursor.c_str() + comma + 1, nullptr, 10));
            }
        }
        trace.records.push_back(record);
    }
    return trace;
}

std::vector<TraceRecord> RecordsOf(const Trace& trace, const std::string& window) {
    std::vector<TraceRecord> result;
    for (const auto& r : trace.records)
        if (r.window == window) result.push_back(r);
    return result;
}

int CountEvents(const Trace& trace, const std::string& text) {
    int n = 0;
    for (const auto& e : trace.events)
        if (e.text == text) ++n;
    return n;
}

uint32_t EventTick(const Trace& trace, const std::string& text, int occurrence) {
    for (const auto& e : trace.events)
        if (e.text == text && --occurrence == 0) return e.tick;
    return 0;
}

bool WaitForTraceLines(const std::string& path, size_t count, uint32_t timeoutMs) {
    return WaitFor(
        [&] {
            Trace trace = ReadTrace(path);
            return trace.records.size() + trace.events.size() >= count;
        },
        timeoutMs, nullptr);
}

bool WaitForEvent(const std::string& path, const std::string& text, uint32_t timeoutMs,
                  int occurrence) {
    const std::string what = "\"" + text + "\" in the client's trace";
    return WaitFor([&] { return CountEvents(ReadTrace(path), text) >= occurrence; }, timeoutMs, what.c_str());
}

bool KeepAll(const TraceRecord&) { return true; }

bool WithoutStrayMoves(const TraceRecord& r) { return !(r.message == WM_MOUSEMOVE && r.wParam == 0); }

std::string MessageName(uint32_t message) {
    static const struct { uint32_t message; const char* name; } names[] = {
        {WM_KEYDOWN, "WM_KEYDOWN"},         {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},               {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},       {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},     {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},     {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK"}, {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
        {WM_MBUTTONUP, "WM_MBUTTONUP"},     {WM_MBUTTONDBLCLK, "WM_MBUTTONDBLCLK"},
        {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},   {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
    };
    for (const auto& n : names)
        if (n.message == message) return n.name;
    char hex[16];
    snprintf(hex, sizeof(hex), "0x%04X", message);
    return hex;
}
