// The two files the program writes beside itself: a second running copy, a
// library that cannot be replaced, and the program's look with and without
// its skin.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "screen.h"
#include "shell_run.h"
#include "skin_colours.h"
#include "support/dialogs.h"

namespace {
const std::string StandIn(const char* kind) { return std::string(STAND_INS_DIR) + "/" + kind + "/jedata.dll"; }

// Answers the notice and the "not running" hint and returns the main window.
HWND ThroughNotices(DWORD pid) {
    HWND box = FindMessageBox(pid, 40000, "注意事项");
    EXPECT_NE(box, nullptr) << "no start-up notice";
    if (!box) return nullptr;
    EXPECT_EQ(MessageBoxText(box), StartupNoticeText());
    Answer(box);
    box = FindMessageBox(pid, 5000, "提示");
    EXPECT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), NotRunningText);
    Answer(box);
    HWND main = WaitForMainWindow(pid, 5000);
    printf("box after answer: exists %d visible %d; other box %p\n", IsWindow(box), IsWindowVisible(box), (void*)FindMessageBox(pid, 0));
    if (main) Repaint(main);
    return main;
}

int CountReddish(const Picture& p, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += Reddish(p.At(x, y));
    return n;
}

// A second copy started from the same directory while the first runs: the
// library it would overwrite is in use, which it shrugs off, and its own
// windows are skinned all the same.
TEST(ShellFiles, SecondCopyFromTheSameDirectoryStillSkins) {
    ProgramCopy first = CopyProgram("two-copies");
    Start(first);
    ASSERT_NE(ThroughNotices(first.proc.processId), nullptr);
    ProgramCopy second = first;
    Start(second);
    ASSERT_NE(second.proc.process, nullptr);
    HWND main = ThroughNotices(second.proc.processId);
    ASSERT_NE(main, nullptr);
    SkinColours colours = ColoursOfSkin(ReadFileBytes(SKIN_FILE_PATH));
    EXPECT_EQ(CaptureClient(main).At(3, 3), colours.background);
    EXPECT_EQ(ReadFileBytes(first.dir + "\\jedata.dll"), ReadFileBytes(JEDATA_DLL_PATH));
    EXPECT_EQ(CloseMainWindow(second), 0u);
    EXPECT_EQ(CloseMainWindow(first), 0u);
    EXPECT_FALSE(FileExists(first.dir + "\\1.she"));
}

// A jedata.dll that lacks the skin engine's functions and cannot be
// replaced: the run-time error box, then exit code -1.
TEST(ShellFiles, LibraryWithoutTheFunctionEndsTheProgramWithTheErrorBox) {
    ProgramCopy copy = CopyProgram("broken-library");
    std::string library = copy.dir + "\\jedata.dll";
    ASSERT_TRUE(CopyFileA(StandIn("broken").c_str(), library.c_str(), FALSE));
    std::string standIn = ReadFileBytes(library);
    HANDLE lock = LockAgainstWriting(library);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    Start(copy);
    HWND box = FindMessageBox(copy.proc.processId, 40000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxTitle(box), "错误");
    EXPECT_EQ(MessageBoxText(box),
              "运行时出错!\r\n\r\n错误信息：无法找到指定DLL库文件“jedata.dll”中的输出命令“SkinH_AttachEx”\r\n");
    Answer(box);
    EXPECT_EQ(WaitForExit(copy.proc, 15000), 0xFFFFFFFFu);
    KillProgram(copy.proc);
    CloseHandle(lock);
    EXPECT_EQ(ReadFileBytes(library), standIn) << "the locked file stays as it was";
}

// The same main window with the real skin and with a library that draws
// nothing (kept in place by a lock): pictures of both go to the artifacts.
TEST(ShellFiles, MainWindowWithAndWithoutSkin) {
    SkinColours colours = ColoursOfSkin(ReadFileBytes(SKIN_FILE_PATH));
    RECT advert = {12, 57, 199, 111};

    ProgramCopy plain = CopyProgram("plain-library");
    std::string library = plain.dir + "\\jedata.dll";
    ASSERT_TRUE(CopyFileA(StandIn("plain").c_str(), library.c_str(), FALSE));
    HANDLE lock = LockAgainstWriting(library);
    Start(plain);
    HWND main = ThroughNotices(plain.proc.processId);
    ASSERT_NE(main, nullptr);
    SaveBitmap(CaptureWindow(main), ArtifactsDir() + "\\main-window-unskinned.bmp");
    Picture unskinned = CaptureClient(main);
    EXPECT_EQ(unskinned.At(3, 3), GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(CountReddish(unskinned, advert), 20);
    EXPECT_EQ(CloseMainWindow(plain), 0u);
    CloseHandle(lock);

    ProgramCopy skinned = CopyProgram("skinned");
    Start(skinned);
    main = ThroughNotices(skinned.proc.processId);
    ASSERT_NE(main, nullptr);
    SaveBitmap(CaptureWindow(main), ArtifactsDir() + "\\main-window-skinned-no-game.bmp");
    Picture look = CaptureClient(main);
    EXPECT_EQ(look.At(3, 3), colours.background);
    EXPECT_GT(CountReddish(look, advert), 20);
    EXPECT_EQ(CloseMainWindow(skinned), 0u);
}
}  // namespace
