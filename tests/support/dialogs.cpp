#include "support/dialogs.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "support/wait.h"

namespace {
struct BoxSearch {
    DWORD processId;
    const std::string* title;
    HWND found;
};

BOOL CALLBACK MatchBox(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<BoxSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
    char className[64] = {};
    GetClassNameA(window, className, sizeof(className));
    if (std::string(className) != "#32770") return TRUE;
    if (!search->title->empty() && MessageBoxTitle(window) != *search->title) return TRUE;
    search->found = window;
    return FALSE;
}

std::string TextOf(HWND window) {
    char text[4096] = {};
    if (window) GetWindowTextA(window, text, sizeof(text));
    return text;
}
}  // namespace

HWND FindMessageBox(DWORD processId, DWORD timeoutMs, const std::string& title) {
    BoxSearch search = {processId, &title, nullptr};
    WaitFor(
        [&] {
            EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs, nullptr);
    return search.found;
}

std::string MessageBoxText(HWND box) {
    // The message text is the static control with id 0xFFFF.
    return TextOf(box ? GetDlgItem(box, 0xFFFF) : nullptr);
}

std::string MessageBoxTitle(HWND box) { return TextOf(box); }

std::string WaitForMessageBox(DWORD processId, DWORD timeoutMs, std::string* title, HWND* box) {
    HWND found = FindMessageBox(processId, timeoutMs);
    if (box) *box = found;
    if (title) *title = MessageBoxTitle(found);
    return MessageBoxText(found);
}

void DismissMessageBox(HWND box, int button) {
    if (!box) return;
    // Posted, so that a box of this very thread is answered once its own
    // loop runs, and a box of another process cannot block the caller.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 (LPARAM)GetDlgItem(box, button));
}

void AnswerMessageBox(HWND box, int button) {
    if (!box) return;
    DismissMessageBox(box, button);
    WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, ShowBoundMs, "an answered box to go");
}

namespace {
std::atomic<bool> Dismissing{false};
std::thread Dismisser;
std::mutex SeenLock;
std::vector<std::string> Seen;
}  // namespace

void StartDismissingMessageBoxes(DWORD processId) {
    StopDismissingMessageBoxes();
    {
        std::lock_guard<std::mutex> lock(SeenLock);
        Seen.clear();
    }
    Dismissing = true;
    Dismisser = std::thread([processId] {
        HWND last = nullptr;
        while (Dismissing) {
            HWND box = FindMessageBox(processId, 0);
            if (box) {
                if (box != last) {
                    std::lock_guard<std::mutex> lock(SeenLock);
                    Seen.push_back(MessageBoxTitle(box) + "|" + MessageBoxText(box));
                }
                last = box;
                DismissMessageBox(box);
            }
            // How often it looks: a box waits at most this long for its OK.
            Sleep(100);
        }
    });
}

std::vector<std::string> StopDismissingMessageBoxes() {
    Dismissing = false;
    if (Dismisser.joinable()) Dismisser.join();
    std::lock_guard<std::mutex> lock(SeenLock);
    return Seen;
}
