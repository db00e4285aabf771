// The shell's own events: the splash, the set-up of the main window and the
// look-out for the game client.
#include "app/events.h"

#include <string>

#include "app/settings.h"
#include "app/skin.h"
#include "app/startwindow.h"
#include "app/state.h"
#include "app/windowlayer.h"
#include "bot/client.h"
#include "gameio/services.h"
#include "gameio/waits.h"

// Made up: the maker's group number is not ours to publish.
const char* const ChatGroupNumber = "123456789";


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
    // The window first shows with the player's settings, not the defaults.
    ApplySavedSettings();
    ShowMessage(StartupNotice(), 0, std::string("注意事项"));
    FirstLookForGameClient();
    DSkillReady = 1;
    RoutineBusy = 0;
}

void GameDetectionPoll() { GameClientPoll(); }
