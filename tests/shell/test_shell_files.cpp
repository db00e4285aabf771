// The two files the program writes beside itself: a second running copy,
// files under their names that are not the program's own, and the
// program's look with and without its skin.
#include <windows.h>

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <cstring>
#include <string>
#include <vector>

#include "gameio/services.h"
#include "support/screen.h"
#include "shell_run.h"
#include "skin_colours.h"
#include "support/dialogs.h"

namespace {
const std::string StandIn(const char* kind) { return std::string(STAND_INS_DIR) + "/" + kind + "/jedata.dll"; }

// Answers the notice and the "not running" hint and returns the main window.
HWND ThroughNotices(DWORD pid) {
    HWND box = FindMessageBox(pid, ShowBoundMs, "注意事项");
    EXPECT_NE(box, nullptr) << "no start-up notice";
    if (!box) return nullptr;
    EXPECT_EQ(MessageBoxText(box), StartupNoticeText());
    Answer(box);
    box = FindMessageBox(pid, ShowBoundMs, "提示");
    EXPECT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), NotRunningText);
    Answer(box);
    return WaitForMainWindow(pid, ShowBoundMs);
}

FILETIME LastWriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

std::string CharUpperString(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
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
    Picture look = MainWindowDrawn(main);
    SaveBitmap(CaptureWindow(main), ArtifactsDir() + "\\main-window-skinned-no-game.bmp");
    EXPECT_EQ(look.At(3, 3), colours.background);
    EXPECT_GT(CountReddish(look, AdvertArea), 20);
    EXPECT_EQ(ReadFileBytes(library), ReadFileBytes(JEDATA_DLL_PATH));
    FILETIME after = LastWriteTime(library);
    EXPECT_EQ(CompareFileTime(&written, &after), 0) << "the library in use was not replaced";
    EXPECT_EQ(CloseMainWindow(second), 0u);
    EXPECT_EQ(CloseMainWindow(first), 0u);
    EXPECT_FALSE(FileExists(first.dir + "\\1.she"));
}

// The paths of the modules a process has loaded, upper case.
std::vector<std::string> LoadedModules(DWORD processId) {
    std::vector<std::string> paths;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE) return paths;
    MODULEENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
        paths.push_back(CharUpperString(entry.szExePath));
    CloseHandle(snapshot);
    return paths;
}

bool HasLoaded(DWORD processId, const std::string& path) {
    for (const std::string& loaded : LoadedModules(processId))
        if (loaded == CharUpperString(path)) return true;
    return false;
}

// Our skin with another background, its check sum made good again: a skin
// file the engine would take, and whose colour would show.
std::string SkinOfAnotherColour() {
    std::string bytes = ReadFileBytes(SKIN_FILE_PATH);
    if (bytes.size() != 76) return bytes;
    const COLORREF green = RGB(0, 128, 0);
    memcpy(&bytes[16], &green, 4);
    uint32_t sum = 0x811C9DC5u;
    for (int i = 0; i < 72; ++i) sum = (sum ^ (unsigned char)bytes[i]) * 0x01000193u;
    memcpy(&bytes[72], &sum, 4);
    return bytes;
}

// The program's own library seen running in its process: without this, a
// module list that comes back empty would pass every test of absence below.
TEST(ShellFiles, OwnLibraryIsLoadedFromBesideTheProgram) {
    ProgramCopy copy = CopyProgram("own-library");
    Start(copy);
    ASSERT_NE(ThroughNotices(copy.proc.processId), nullptr);
    EXPECT_TRUE(HasLoaded(copy.proc.processId, copy.dir + "\\jedata.dll"));
    EXPECT_EQ(ReadFileBytes(copy.dir + "\\aobing.log").find("skin-file"), std::string::npos);
    EXPECT_EQ(CloseMainWindow(copy), 0u);
}

// A file under one of the two names that is not the program's own and
// cannot be replaced (held open by another process, which is how a file is
// kept from the program here, where Wine ignores a read-only mode): it is
// never loaded or handed to the engine. No box: the program comes up
// unskinned, says why in its log, and ends normally.
TEST(ShellFiles, ForeignSkinFilesAreNeverUsed) {
    const std::string ours = ReadFileBytes(JEDATA_DLL_PATH);
    const struct {
        const char* name;
        const char* file;
        std::string bytes;
    } cases[] = {
        {"a library of another maker, without the engine's functions", "jedata.dll",
         ReadFileBytes(StandIn("broken"))},
        {"a library of another maker that would attach", "jedata.dll", ReadFileBytes(StandIn("plain"))},
        {"our library cut short, as a full disk leaves it", "jedata.dll", ours.substr(0, ours.size() / 2)},
        {"a skin of another colour", "1.she", SkinOfAnotherColour()},
    };
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.size(), 2u);
        ProgramCopy copy = CopyProgram("foreign-file-" + std::to_string(serial++));
        const std::string path = copy.dir + "\\" + c.file;
        ASSERT_TRUE(WriteBytesToFile(path, {c.bytes}));
        HANDLE lock = LockAgainstWriting(path);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        Start(copy);
        HWND main = ThroughNotices(copy.proc.processId);
        ASSERT_NE(main, nullptr) << "the program comes up all the same";
        Picture look = MainWindowDrawn(main);
        EXPECT_EQ(look.At(3, 3), GetSysColor(COLOR_BTNFACE)) << "unskinned";
        EXPECT_FALSE(HasLoaded(copy.proc.processId, copy.dir + "\\jedata.dll"));
        EXPECT_NE(ReadFileBytes(copy.dir + "\\aobing.log").find(std::string(" error what=skin-file file=") + c.file),
                  std::string::npos);
        EXPECT_TRUE(NoBoxFor(copy.proc.processId, 500));
        EXPECT_EQ(CloseMainWindow(copy), 0u);
        CloseHandle(lock);
        EXPECT_EQ(ReadFileBytes(path), c.bytes) << "left as it was";
    }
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
    Picture unskinned = MainWindowDrawn(main);
    SaveBitmap(CaptureWindow(main), ArtifactsDir() + "\\main-window-unskinned.bmp");
    EXPECT_EQ(unskinned.At(3, 3), GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(CountReddish(unskinned, AdvertArea), 20);
    EXPECT_EQ(CloseMainWindow(plain), 0u);
    CloseHandle(lock);

}
}  // namespace
