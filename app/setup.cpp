// The main window's set-up and the look-out for the game client.
#include "app/setup.h"

#include <string>

#include "app/folderwrite.h"
#include "app/settings.h"
#include "app/skin.h"
#include "app/tempfolder.h"
#include "bot/client.h"
#include "bot/steps.h"
#include "gameio/services.h"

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

void MainWindowSetUp() {
    SkinSetUp();
    // The window first shows with the player's settings, not the defaults.
    ApplySavedSettings();
    ShowMessage(StartupNotice(), 0, std::string("注意事项"));
    // After the notice, whose advice comes first, and before the look for
    // the game: the player who reads it closes the program and extracts the
    // zip before doing anything else.
    WarnOfTemporaryFolder();
    // A folder that takes nothing: it plays on unskinned.
    WarnOfUnwritableFolder();
    FirstLookForGameClient();
    DSkillReady = 1;
    RoutineBusy = 0;
}

void GameDetectionPoll() { GameClientPoll(); }
