// A player who starts the program from a folder that takes no files would
// otherwise lose the skin, every setting and the log without a word.
#include "app/folderwrite.h"

#include <string>

#include "bot/settingsstore.h"
#include "gameio/runlog.h"
#include "gameio/services.h"

const char* const UnwritableFolderText =
    "程序所在的文件夹无法写入，皮肤、设置和运行日志都无法保存。请把 aobing.exe 放到可以写入的文件夹（例如桌面）再"
    "运行。";

bool NothingCanBeWrittenBeside() {
    // The skin set-up writes the library at every start; a library that
    // is older than this process was not written by it.
    if (FileWrittenThisRun("jedata.dll")) return false;
    if (LastLogLineWritten()) return false;
    return !SettingsCanBeSaved();
}

void WarnOfUnwritableFolder() {
    if (NothingCanBeWrittenBeside()) ShowMessage(UnwritableFolderText, 0, std::string("提示"));
}
