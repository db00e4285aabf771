// The shell's own events: the splash, the set-up of the main window and the
// look-out for the game client.
#include "app/events.h"

#include <string>

#include "app/skin.h"
#include "app/startwindow.h"
#include "app/state.h"
#include "app/windowlayer.h"
#include "gameio/discovery.h"
#include "gameio/services.h"
#include "gameio/waits.h"

// Made up: the maker's group number is not ours to publish.
const char* const ChatGroupNumber = "123456789";

namespace {
const char* const HintTitle = "提示";

// The game counts as found only with both its process and its window: a
// client that is still starting has a process but no window yet, and a
// window handle of -1 would leave the automation nothing to play with.
bool TakeGameIfFound() {
    int32_t window = FindProcessWindow(GameImageName);
    if (window <= 0) return false;
    uint32_t processId = FindProcessId(GameImageName, false);
    if (processId == 0) return false;
    GameWindowHandle = window;
    GameProcessId = static_cast<int32_t>(processId);
    return true;
}
}  // namespace

const char* StartupNotice() {
    static const std::string notice =
        std::string("由于你们都不看说明我直接这样提醒：\r\n") +
        "1.分辨率为 窗口 1024 X 640\r\n" +
        "2.R技能请设置为智能对他人施法\r\n" +
        "3.请不要锁定视角，否则会引起问题\r\n" +
        "4.有问题请不要在群里讨论，请直接私聊群主！\r\n" +
        "5.当勾选人物走动1无法走动时，请尝试勾选人物走动2\r\n" +
        "6.本脚本在大厅开启，开启只需勾选 自动循环挂机 或 启动自定义配置 即可\r\n" +
        "岚川300英雄交流群：" + ChatGroupNumber + " 脚本内有快速加入！\r\n" +
        "     64位系统无法使用本脚本，注意！";
    return notice.c_str();
}

void FadeWindow(int32_t direction, int32_t window) {
    if (direction == 1) {
        SetWindowAlpha(window, 0);
        // Only the start window is ever faded in.
        WriteVisible(StartWindowHandle(), true);
        for (int32_t step = 1; step <= 255; ++step) {
            SetWindowAlpha(window, step);
            TimedWait(10, WaitUnit::Milliseconds);
        }
        SetWindowAlpha(window, 255);
    } else {
        SetWindowAlpha(window, 255);
        for (int32_t step = 1; step <= 85; ++step) {
            SetWindowAlpha(window, static_cast<int32_t>(255 - 3.0 * step));
            TimedWait(10, WaitUnit::Milliseconds);
        }
    }
}

void SplashSequence() {
    FadeWindow(1, StartWindowHandle());
    PlainPause(3000);
    FadeWindow(0, StartWindowHandle());
    LoadMainWindow();
    DestroyStartWindow();
}

void MainWindowSetUp() {
    SkinSetUp();
    ShowMessage(StartupNotice(), 0, std::string("注意事项"));
    if (ProcessExists(GameImageName)) {
        // Running but still without its window: the user has nothing to do,
        // so the look-out goes on without a word.
        if (!TakeGameIfFound()) WritePeriod(判断游戏, 1000);
    } else {
        ShowMessage("游戏未运行，请运行游戏！脚本会自动初始化！", 0, std::string(HintTitle));
        WritePeriod(判断游戏, 1000);
    }
    DSkillReady = 1;
    RoutineBusy = 0;
}

void GameDetectionPoll() {
    if (!ProcessExists(GameImageName)) return;
    if (!TakeGameIfFound()) return;
    // Stopped before the box opens, so that no tick arrives while it is open.
    WritePeriod(判断游戏, 0);
    ShowMessage("脚本初始化成功！", 0, std::string(HintTitle));
}
