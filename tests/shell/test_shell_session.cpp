// The end of a Windows session reaching the program as a whole: Windows
// asks every top-level window, then tells it the session ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "shell_run.h"
#include "support/dialogs.h"

TEST(ShellSession, LogoffSavesWritesTheLastLinesAndEndsTheProgram) {
    ProgramCopy copy = CopyProgram("session-end");
    Start(copy);
    ASSERT_NE(copy.proc.process, nullptr);
    for (const char* title : {"注意事项", "提示"}) {
        HWND box = FindMessageBox(copy.proc.processId, ShowBoundMs, title);
        ASSERT_NE(box, nullptr) << title;
        Answer(box);
    }
    HWND main = WaitForMainWindow(copy.proc.processId);
    ASSERT_NE(main, nullptr);
    // Sent, as Windows sends them; each waits for the program's answer.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &answer));
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE)) << "the program never holds up a logoff";
    EXPECT_TRUE(SendMessageTimeoutA(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &answer));
    DWORD code = WaitForExit(copy.proc, ShowBoundMs);
    if (code == STILL_ACTIVE) KillProgram(copy.proc);
    else CloseProgram(copy.proc);
    EXPECT_EQ(code, 0u);

    const std::string log = ReadFileBytes(copy.dir + "\\aobing.log");
    const size_t exit = log.find(" exit reason=session-end\r\n");
    ASSERT_NE(exit, std::string::npos) << log;
    EXPECT_NE(log.find(" summary matches=0 ", exit), std::string::npos) << log;
    EXPECT_EQ(log.find(" exit", exit + 1), std::string::npos) << "one exit line: " << log;
    EXPECT_NE(ReadFileBytes(copy.dir + "\\aobing.ini").find("[settings]\r\nHero=1\r\n"), std::string::npos);
    EXPECT_FALSE(FileExists(copy.dir + "\\1.she")) << "cleaned up as a close does";
}
