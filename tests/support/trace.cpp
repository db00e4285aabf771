#include "support/trace.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/programs.h"

Trace ReadTrace(const std::string& path) {
    Trace trace;
    std::istringstream in(ReadFileBytes(path));
    std::string line;
    while (std::getline(in, line)) {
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
        if (!(fields >> message >> wParam >> lParam)) continue;  // a line being written
        TraceRecord record;
        record.tick = static_cast<uint32_t>(strtoul(tick.c_str(), nullptr, 10));
        record.window = window;
        record.message = static_cast<uint32_t>(strtoul(message.c_str(), nullptr, 16));
        record.wParam = static_cast<uint32_t>(strtoul(wParam.c_str(), nullptr, 16));
        record.lParam = static_cast<uint32_t>(strtoul(lParam.c_str(), nullptr, 16));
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
    DWORD start = GetTickCount();
    for (;;) {
        Trace trace = ReadTrace(path);
        if (trace.records.size() + trace.events.size() >= count) return true;
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(20);
    }
}

bool WaitForEvent(const std::string& path, const std::string& text, uint32_t timeoutMs,
                  int occurrence) {
    DWORD start = GetTickCount();
    for (;;) {
        if (CountEvents(ReadTrace(path), text) >= occurrence) return true;
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(20);
    }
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

namespace {
bool Matches(const ExpectedMessage& e, const TraceRecord& r) {
    if (e.message != r.message) return false;
    if (e.flags & AnyParams) return true;
    bool both = (e.flags & (CheckWParam | CheckLParam)) == 0;
    if ((both || (e.flags & CheckWParam)) && e.wParam != r.wParam) return false;
    if ((both || (e.flags & CheckLParam)) && e.lParam != r.lParam) return false;
    return true;
}

std::string Describe(uint32_t message, uint32_t wParam, uint32_t lParam, uint32_t flags) {
    char text[96];
    bool both = (flags & (CheckWParam | CheckLParam)) == 0 && !(flags & AnyParams);
    char w[16] = "*", l[16] = "*";
    if (both || (flags & CheckWParam)) snprintf(w, sizeof(w), "%08X", wParam);
    if (both || (flags & CheckLParam)) snprintf(l, sizeof(l), "%08X", lParam);
    if (flags & AnyParams) w[0] = l[0] = '*', w[1] = l[1] = 0;
    snprintf(text, sizeof(text), "%-17s %s %s%s", MessageName(message).c_str(), w, l,
             (flags & Optional) ? " (optional)" : "");
    return text;
}
}  // namespace

bool ExpectMessages(const std::vector<TraceRecord>& actualAll, const ExpectedMessage* expectedTable,
                    const TraceFilter& filter, const char* file, int line) {
    std::vector<TraceRecord> actual;
    for (const auto& r : actualAll)
        if (!filter || filter(r)) actual.push_back(r);
    std::vector<ExpectedMessage> expected;
    for (const ExpectedMessage* e = expectedTable; e->message; ++e) expected.push_back(*e);

    // Longest common subsequence, so that one missing or extra message shows
    // up as one line instead of shifting every line after it.
    size_t n = expected.size(), m = actual.size();
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            lcs[i][j] = Matches(expected[i], actual[j]) ? lcs[i + 1][j + 1] + 1
                                                        : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::ostringstream diff;
    bool ok = true;
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && Matches(expected[i], actual[j])) {
            diff << "    " << Describe(expected[i].message, expected[i].wParam, expected[i].lParam,
                                       expected[i].flags)
                 << "   | " << Describe(actual[j].message, actual[j].wParam, actual[j].lParam, 0) << "\n";
            ++i, ++j;
        } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
            bool optional = (expected[i].flags & Optional) != 0;
            if (!optional) ok = false;
            diff << (optional ? "  ? " : "  - ")
                 << Describe(expected[i].message, expected[i].wParam, expected[i].lParam,
                             expected[i].flags)
                 << "   | " << (optional ? "(absent, optional)" : "MISSING") << "\n";
            ++i;
        } else {
            ok = false;
            diff << "  + " << std::string(37, ' ') << "   | "
                 << Describe(actual[j].message, actual[j].wParam, actual[j].lParam, 0)
                 << "  SPURIOUS (tick " << actual[j].tick << ")\n";
            ++j;
        }
    }
    if (!ok) {
        ADD_FAILURE_AT(file, line) << "messages differ (expected | received):\n" << diff.str();
    }
    return ok;
}
