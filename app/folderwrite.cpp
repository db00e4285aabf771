// A player who starts the program from a folder that takes no files would
// otherwise lose the skin, every setting and the log without a word.
#include "app/folderwrite.h"

#include <string>

#include "app/skin.h"
#include "bot/settingsstore.h"
#include "gameio/runlog.h"
#include "gameio/services.h"

const char* const UnwritableFolderText =
    "程序所在的文件夹无法写入，皮肤、设置和运行日志都无法保存。请把 aobing.exe 放到可以写入的文件夹（例如桌面）再"
    "运行。";

bool NothingCanBeWrittenBeside() {
    // Each file counts only once a write of it failed: a write not tried
    // (no log line yet) says nothing about the folder, and a file that
    // another program wrote meanwhile says nothing about our writes.
    if (!SkinLibraryWriteFailed()) return false;
    if (!LastLogLineFailed()) return false;
    return !SettingsCanBeSaved();
}

void WarnOfUnwritableFolder() {
    if (NothingCanBeWrittenBeside()) ShowMessage(UnwritableFolderText, 0, std::string("提示"));
}
