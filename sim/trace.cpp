#include "sim/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
HANDLE TraceFile = INVALID_HANDLE_VALUE;
HWND Shown = nullptr;

void WriteTrace(const char* line) {
    if (TraceFile == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(TraceFile, line, static_cast<DWORD>(strlen(line)), &written, nullptr);
}
}  // namespace

void OpenTrace(const char* path) {
    TraceFile = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
}

void CloseTrace() {
    if (TraceFile != INVALID_HANDLE_VALUE) CloseHandle(TraceFile);
    TraceFile = INVALID_HANDLE_VALUE;
}

void RepaintOnEvents(HWND window) { Shown = window; }

void Event(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    char line[320];
    snprintf(line, sizeof(line), "%lu event %s\n", GetTickCount(), text);
    WriteTrace(line);
    if (Shown) InvalidateRect(Shown, nullptr, TRUE);
}

void TraceInput(const char* window, UINT message, WPARAM wParam, LPARAM lParam, bool sent, DWORD posted,
                POINT cursor) {
    char postedText[16] = "-";
    if (!sent) snprintf(postedText, sizeof(postedText), "%lu", posted);
    char line[160];
    snprintf(line, sizeof(line), "%lu %s %04X %08X %08X %s %ld,%ld\n", GetTickCount(), window, message & 0xFFFF,
             static_cast<unsigned>(wParam & 0xFFFFFFFF), static_cast<unsigned>(lParam & 0xFFFFFFFF),
             postedText, static_cast<long>(cursor.x), static_cast<long>(cursor.y));
    WriteTrace(line);
}
