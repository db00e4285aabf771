// The program cannot keep its own files in a folder that the archiver
// deletes behind it; the player can, by extracting the zip first.
#include "app/tempfolder.h"

#include <windows.h>

#include "gameio/runlog.h"
#include "gameio/services.h"

const char* const TemporaryFolderText =
    "请先把压缩包解压到一个文件夹，再运行其中的 aobing.exe。否则设置和日志会随临时文件夹一起丢失。";

namespace {
// Wide throughout: the temporary folder holds the user's name, which is
// often Chinese, and Windows then gives it as an 8.3 short name
// (C:\Users\8BE2~1\AppData\Local\Temp) while the program's own path is long.
std::wstring FullPath(const std::wstring& path) {
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return {};
    std::wstring full(size, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
    if (length == 0 || length >= size) return {};
    full.resize(length);
    return full;
}

std::wstring LongPath(const std::wstring& path) {
    DWORD size = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return path;
    std::wstring longer(size, L'\0');
    DWORD length = GetLongPathNameW(path.c_str(), &longer[0], size);
    if (length == 0 || length >= size) return path;
    longer.resize(length);
    return longer;
}

// Full, long, upper case, without a trailing separator (but for a root).
std::wstring Normalised(const std::wstring& path) {
    if (path.empty()) return {};
    std::wstring normal = LongPath(FullPath(path));
    while (normal.size() > 3 && normal.back() == L'\\') normal.pop_back();
    if (!normal.empty()) CharUpperBuffW(&normal[0], static_cast<DWORD>(normal.size()));
    return normal;
}

std::wstring ProgramFolder() {
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return {};
    path.resize(length);
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring TemporaryFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    DWORD length = GetTempPathW(MAX_PATH + 1, path);
    if (length == 0 || length > MAX_PATH) return {};
    return std::wstring(path, length);
}
}  // namespace

bool FolderLiesUnder(const std::wstring& folder, const std::wstring& base) {
    const std::wstring inner = Normalised(folder);
    const std::wstring outer = Normalised(base);
    if (inner.empty() || outer.empty() || inner.size() < outer.size()) return false;
    if (inner.compare(0, outer.size(), outer) != 0) return false;
    // C:\Temp2 is not inside C:\Temp.
    return inner.size() == outer.size() || outer.back() == L'\\' || inner[outer.size()] == L'\\';
}

bool RunningFromTemporaryFolder() { return FolderLiesUnder(ProgramFolder(), TemporaryFolder()); }

void WarnOfTemporaryFolder() {
    if (!RunningFromTemporaryFolder()) return;
    LogEvent("warn", "what=temp-folder");
    ShowMessage(TemporaryFolderText, 0, std::string("提示"));
}
