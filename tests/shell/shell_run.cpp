#include "shell_run.h"

#include <tlhelp32.h>

#include "app/mainwindow.h"
#include "app/setup.h"
#include "support/dialogs.h"
#include "support/screen.h"
#include "support/wait.h"
#include "skin_colours.h"

const char* const NotRunningText = "游戏未运行，请运行游戏！脚本会自动初始化！";
const char* const FoundText = "脚本初始化成功！";

std::string StartupNoticeText() {
    return std::string("由于你们都不看说明我直接这样提醒：\r\n"
                       "1.分辨率为 窗口 1024 X 640\r\n"
                       "2.R技能请设置为智能对他人施法\r\n"
                       "3.请不要锁定视角，否则会引起问题\r\n"
                       "4.有问题请不要在群里讨论，请直接私聊群主！\r\n"
                       "5.当勾选人物走动1无法走动时，请尝试勾选人物走动2\r\n"
                       "6.本脚本在大厅开启，开启只需勾选 自动循环挂机 或 启动自定义配置 即可\r\n"
                       "岚川300英雄交流群：") +
           ChatGroupNumber + " 脚本内有快速加入！\r\n" + "     64位系统无法使用本脚本，注意！";
}

ProgramCopy CopyProgram(const std::string& name) {
    ProgramCopy copy;
    copy.dir = MakeScratchDir(name);
    copy.exe = CopyProgramTo(copy.dir);
    return copy;
}

void Start(ProgramCopy& copy) { copy.proc = StartProgram(copy.exe, "", copy.dir); }

HWND WaitForMainWindow(DWORD processId, DWORD timeoutMs) {
    return WaitForWindow(processId, MainWindowTitle, timeoutMs);
}

void Answer(HWND box) { AnswerMessageBox(box); }

int CountReddish(const Picture& picture, const RECT& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom && y < picture.height; ++y)
        for (int x = area.left; x < area.right && x < picture.width; ++x) n += Reddish(picture.At(x, y));
    return n;
}

Picture MainWindowDrawn(HWND main) {
    return CaptureClientShowing(main, [](const Picture& p) { return CountReddish(p, AdvertArea) > 20; });
}

bool NoBoxFor(DWORD processId, DWORD ms) { return FindMessageBox(processId, ms) == nullptr; }

DWORD CloseMainWindow(ProgramCopy& copy) {
    HWND main = WaitForMainWindow(copy.proc.processId, 1000);
    if (main) PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD code = WaitForExit(copy.proc, ShowBoundMs);
    if (code == STILL_ACTIVE) KillProgram(copy.proc);
    else CloseProgram(copy.proc);
    return code;
}

HANDLE LockAgainstWriting(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

std::vector<std::string> ModulesNamed(DWORD processId, const std::string& name) {
    auto upper = [](std::string text) {
        CharUpperBuffA(&text[0], static_cast<DWORD>(text.size()));
        return text;
    };
    std::vector<std::string> paths;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE) return paths;
    MODULEENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
        if (upper(entry.szModule) == upper(name)) paths.push_back(upper(entry.szExePath));
    CloseHandle(snapshot);
    return paths;
}

COLORREF MainWindowCorner(HWND main) {
    const Picture drawn = MainWindowDrawn(main);
    return drawn.pixels.empty() ? CLR_INVALID : drawn.At(3, 3);
}
