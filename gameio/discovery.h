// Finding the game client's process and window from the process snapshot and
// the top-level window list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ProcessRecord {
    uint32_t parentProcessId = 0;
    uint32_t processId = 0;
    std::string imageName;
    std::string imagePath;
};

struct WindowRecord {
    int32_t window = 0;
    uint32_t processId = 0;
    uint32_t threadId = 0;
    std::string className;
    std::string title;
};

bool ProcessExists(const std::string& imageName);
uint32_t FindProcessId(const std::string& imageName, bool caseSensitive = false);
// -1 when no window passes, 0 when all three filters are empty.
int32_t FindProcessWindow(const std::string& imageName = "",
                          const std::string& className = "",
                          const std::string& titleFilter = "");
int32_t ListProcesses(std::vector<ProcessRecord>& list, bool includeImagePaths = false);
std::string ProcessImagePath(uint32_t processId);
int32_t ListVisibleWindows(std::vector<WindowRecord>& list);
void ReleaseWindowCollection();
// The process that owns a window; 0 for anything that is not a window now
// (0, -1, a destroyed handle).
uint32_t WindowProcessId(int32_t window);
// Whether the window shows now: false for a hidden window and for anything
// that is not a window. A minimized window still shows.
bool WindowVisible(int32_t window);
// The first visible top-level window of the process, in z-order, by the same
// rule as FindProcessWindow; -1 when it shows none.
int32_t VisibleProcessWindow(uint32_t processId);

// Text rules of the search, exposed for tests.
std::string LowerAscii(const std::string& text);
// Byte offset of the first match that starts on a character boundary, or -1.
int32_t FindOnCharacterBoundary(const std::string& haystack, const std::string& needle);
