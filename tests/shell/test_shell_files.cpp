// The two files the program writes beside itself: a second running copy, a
// library that cannot be replaced, and the program's look with and without
// its skin.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/screen.h"
#include "shell_run.h"
#include "skin_colours.h"
#include "support/dialogs.h"

namespace {
// 标签3, the red advert, in the main window's client area.
const RECT Advert = {12, 57, 199, 111};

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
    if (main) Repaint(main);
    return main;
}

FILETIME LastWriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

int CountReddish(const Picture& p, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += Reddish(p.At(x, y));
    return n;
}

// A second copy started from the same directory while the first runs: the
// library it would overwrite is in use, which it shrugs off, and its own
// windows are skinned all the same (its picture goes to the artifacts).
TEST(ShellFiles, SecondCopyFromTheSameDirectoryStillSkins) {
    ProgramCopy first = CopyProgram("two-copies");
    Start(first);
    ASSERT_NE(ThroughNotices(first.proc.processId), nullptr);
    std::string library = first.dir + "\\jedata.dll";
    FILETIME written = LastWriteTime(library);
    ProgramCopy second = first;
    Start(second);
    ASSERT_NE(second.proc.process, nullptr);
    HWND main = ThroughNotices(second.proc.processId);
    ASSERT_NE(main, nullptr);
    SkinColours colours = ColoursOfSkin(ReadFileBytes(SKIN_FILE_PATH));
    SaveBitmap(CaptureWindow(main), ArtifactsDir() + "\\main-window-skinned-no-game.bmp");
    Picture look = CaptureClient(main);
    EXPECT_EQ(look.At(3, 3), colours.background);
    EXPECT_GT(CountReddish(look, Advert), 20);
    EXPECT_EQ(ReadFileBytes(library), ReadFileBytes(JEDATA_DLL_PATH));
    FILETIME after = LastWriteTime(library);
    EXPECT_EQ(CompareFileTime(&written, &after), 0) << "the library in use was not replaced";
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

// With a library that draws nothing (kept in place by a lock) the main
// window keeps its own look; its picture goes beside the skinned ones.
TEST(ShellFiles, MainWindowWithoutSkin) {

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
    EXPECT_GT(CountReddish(unskinned, Advert), 20);
    EXPECT_EQ(CloseMainWindow(plain), 0u);
    CloseHandle(lock);

}
}  // namespace
