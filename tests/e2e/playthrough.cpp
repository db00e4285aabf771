#include "e2e/playthrough.h"

#include <algorithm>
#include <cstdio>

#include "app/mainwindow.h"
#include "gameio/services.h"
#include "support/dialogs.h"
#include "support/trace.h"
#include "support/screen.h"
#include "support/wait.h"

namespace {
struct ControlSpot {
    const char* className;
    int left, top;
    HWND found;
};

BOOL CALLBACK MatchControl(HWND child, LPARAM parameter) {
    auto* spot = reinterpret_cast<ControlSpot*>(parameter);
    char className[32] = {};
    GetClassNameA(child, className, sizeof(className));
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    if (lstrcmpiA(className, spot->className) == 0 && r.left == spot->left && r.top == spot->top) {
        spot->found = child;
        return FALSE;
    }
    return TRUE;
}

std::string Seconds(DWORD from, DWORD tick) {
    char text[32];
    snprintf(text, sizeof(text), "%7.1f", static_cast<double>(static_cast<int32_t>(tick - from)) / 1000.0);
    return text;
}
}  // namespace

void TypeText(HWND edit, const std::string& text) {
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_CLEAR, 0, 0);
    for (unsigned char c : text) SendMessageA(edit, WM_CHAR, c, 1);
}

HWND FindControl(HWND mainWindow, const char* className, int left, int top) {
    ControlSpot spot = {className, left, top, nullptr};
    EnumChildWindows(mainWindow, MatchControl, reinterpret_cast<LPARAM>(&spot));
    return spot.found;
}

void Note(Playthrough& run, const std::string& what) {
    run.notes.push_back(std::to_string(GetTickCount()) + " " + what);
}

bool StartPlaythrough(Playthrough& run, const PlaythroughOptions& options) {
    run.sim = StartGameSim(options.simArgs);
    if (!run.sim.window) {
        Note(run, "the simulated client did not come up");
        return false;
    }
    Note(run, "simulated client started");
    run.programDir = options.programDir.empty() ? MakeScratchDir("playthrough") : options.programDir;
    std::string exe = CopyProgramTo(run.programDir);
    if (!options.program.empty() && !CopyFileA(options.program.c_str(), exe.c_str(), FALSE)) {
        Note(run, "the program could not be copied in");
        return false;
    }
    if (options.addressFile) {
        if (!WriteBytesToFile(run.programDir + "\\aobing.ini", {*options.addressFile})) {
            Note(run, "aobing.ini could not be written");
            return false;
        }
        Note(run, "put aobing.ini beside the program");
    }
    run.program = options.wineDebug.empty()
                      ? StartProgram(exe, "", run.programDir)
                      : StartProgramWithWineMessages("aobing.exe", run.programDir, options.wineDebug,
                                                     "wine-messages.txt");
    if (!run.program.process) {
        Note(run, "aobing.exe did not start");
        return false;
    }
    Note(run, "aobing.exe started");
    // Boxes that come before the start-up notice (a bad aobing.ini) are
    // answered and kept for the test to look at.
    for (;;) {
        std::string title;
        HWND box = nullptr;
        std::string text = WaitForMessageBox(run.program.processId, ShowBoundMs, &title, &box);
        if (!box) {
            Note(run, "no start-up notice came");
            return false;
        }
        bool notice = title == "注意事项";
        Note(run, (notice ? "notice \"" : "box \"") + title + "\" answered");
        if (notice) {
            DismissMessageBox(box);
            break;
        }
        run.boxesBeforeNotice.push_back(title + "|" + text);
        AnswerMessageBox(box);
        if (run.boxesBeforeNotice.size() > 3) {
            Note(run, "no start-up notice among the boxes");
            return false;
        }
    }
    run.mainWindow = WaitForWindow(run.program.processId, MainWindowTitle, ShowBoundMs);
    if (!run.mainWindow) {
        Note(run, "the main window did not show");
        return false;
    }
    HWND lobbyWait = FindControl(run.mainWindow, "Edit", 105, 152);
    HWND pickWait = FindControl(run.mainWindow, "Edit", 105, 177);
    HWND ultimate = FindControl(run.mainWindow, "Edit", 105, 201);
    HWND iceGirl = FindControl(run.mainWindow, "Button", 108, 320);
    HWND startBox = FindControl(run.mainWindow, "Button", 30, 40);
    if (!lobbyWait || !pickWait || !ultimate || !iceGirl || !startBox) {
        Note(run, "a control of the main window is missing");
        return false;
    }
    if (options.typeWaits) {
        TypeText(lobbyWait, options.lobbyWait);
        TypeText(pickWait, options.pickWait);
        if (!options.ultimatePeriod.empty()) TypeText(ultimate, options.ultimatePeriod);
        Note(run, "typed \"" + options.lobbyWait + "\" and \"" + options.pickWait + "\" into the wait boxes");
    }
    if (options.iceGirl) {
        SendMessageA(iceGirl, BM_CLICK, 0, 0);
        Note(run, "chose 冰女挂机");
    }
    if (options.start) {
        // Posted: checking the box blocks the program for two seconds.
        PostMessageA(startBox, BM_CLICK, 0, 0);
        run.startTick = GetTickCount();
        Note(run, "checked the start box");
    }
    return true;
}

bool AwaitGameEvent(Playthrough& run, const std::string& text, DWORD timeoutMs, int occurrence) {
    bool seen = WaitForEvent(run.sim.tracePath, text, timeoutMs, occurrence);
    if (!seen) Note(run, "gave up waiting for \"" + text + "\"");
    return seen;
}

bool AwaitProgramLog(Playthrough& run, const std::string& text, DWORD timeoutMs) {
    const std::string path = run.programDir + "\\aobing.log";
    bool seen = WaitFor([&] { return ReadFileBytes(path).find(text) != std::string::npos; }, timeoutMs, nullptr);
    if (!seen) Note(run, "gave up waiting for \"" + text + "\" in the log");
    return seen;
}

void SaveScreen(Playthrough& run, const std::string& name) {
    std::string path = ArtifactsDir() + "\\" + name + ".bmp";
    if (SaveBitmap(CaptureWindow(GetDesktopWindow()), path)) Note(run, "screenshot " + name + ".bmp");
}

DWORD CloseProgramWindow(Playthrough& run, DWORD timeoutMs) {
    if (!run.mainWindow) return STILL_ACTIVE;
    Note(run, "closed the main window");
    PostMessageA(run.mainWindow, WM_CLOSE, 0, 0);
    DWORD code = WaitForExit(run.program, timeoutMs);
    if (code != STILL_ACTIVE) Note(run, "aobing.exe exited with code " + std::to_string(static_cast<int32_t>(code)));
    return code;
}

void EndPlaythrough(Playthrough& run) {
    if (run.program.process) {
        if (WaitForExit(run.program, 0) == STILL_ACTIVE) KillProgram(run.program);
        else CloseProgram(run.program);
    }
    StopGameSim(run.sim);
}

std::string PlaythroughSummary(const Playthrough& run) {
    std::vector<std::pair<DWORD, std::string>> lines;
    Trace trace = ReadTrace(run.sim.tracePath);
    for (const auto& e : trace.events) lines.push_back({e.tick, "game: " + e.text});
    for (const auto& n : run.notes) {
        size_t space = n.find(' ');
        lines.push_back({static_cast<DWORD>(std::stoul(n.substr(0, space))), "driver: " + n.substr(space + 1)});
    }
    std::stable_sort(lines.begin(), lines.end(), [&](const auto& a, const auto& b) {
        return static_cast<int32_t>(a.first - b.first) < 0;
    });
    DWORD origin = run.startTick ? run.startTick : (lines.empty() ? 0 : lines.front().first);
    std::string out;
    for (const auto& l : lines) out += Seconds(origin, l.first) + " s  " + l.second + "\n";
    return out;
}

int StartBoxState(HWND mainWindow) {
    HWND box = FindWindowExA(mainWindow, nullptr, "Button", "点击这里一键启动挂机");
    if (!box) return -1;
    return static_cast<int>(SendMessageA(box, BM_GETCHECK, 0, 0));
}

bool AwaitStartBox(HWND mainWindow, int state, DWORD timeoutMs) {
    return WaitFor([&] { return StartBoxState(mainWindow) == state; }, timeoutMs, "the start box's state");
}
