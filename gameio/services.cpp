// Start-up directory, message boxes, files and window transparency: thin
// layers over the platform whose details the callers rely on.
#include "gameio/services.h"

#include <windows.h>

#include <algorithm>

void ApplyStartupDirectory() {
    char path[260] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    if (length == 0 || length >= sizeof(path)) return;
    std::string full(path, length);
    size_t slash = full.rfind('\\');
    if (slash == std::string::npos) return;
    std::string directory = full.substr(0, slash);
    // "C:\aobing.exe" leaves "C:", which would mean the drive's current
    // directory rather than its root.
    if (directory.size() == 2 && directory[1] == ':') directory += '\\';
    if (directory.empty()) return;
    SetCurrentDirectoryA(directory.c_str());
}

std::string CurrentDirectory() {
    char buffer[260] = {};
    DWORD length = GetCurrentDirectoryA(sizeof(buffer), buffer);
    if (length == 0 || length >= sizeof(buffer)) return {};
    return std::string(buffer, length);
}

int32_t MapMessageBoxAnswer(int32_t answer) {
    switch (answer) {
        case IDOK: return 0;
        case IDCANCEL: return 1;
        case IDABORT: return 2;
        case IDRETRY: return 3;
        case IDIGNORE: return 4;
        case IDYES: return 5;
        case IDNO: return 6;
        default: return 0;
    }
}

int32_t ShowMessage(const std::string& text, uint32_t style,
                    const std::optional<std::string>& title) {
    if (!(style & MB_SYSTEMMODAL)) style |= MB_TASKMODAL;
    const std::string caption = title ? *title : std::string("信息：");
    return MapMessageBoxAnswer(MessageBoxA(nullptr, text.c_str(), caption.c_str(), style));
}

bool WriteBytesToFile(const std::string& fileName, const std::vector<std::string>& buffers) {
    if (fileName.empty()) return false;
    HANDLE file = CreateFileA(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = true;
    for (const std::string& buffer : buffers) {
        size_t offset = 0;
        while (written && offset < buffer.size()) {
            DWORD chunk = static_cast<DWORD>(std::min<size_t>(buffer.size() - offset, 1u << 30));
            DWORD done = 0;
            if (!WriteFile(file, buffer.data() + offset, chunk, &done, nullptr) || done == 0)
                written = false;
            offset += done;
        }
    }
    if (!CloseHandle(file)) written = false;
    return written;
}

namespace {
bool IsNotFound(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }
}  // namespace

FileRead ReadBytesFromFile(const std::string& fileName, std::string& bytes, size_t atMost) {
    bytes.clear();
    DWORD attributes = GetFileAttributesA(fileName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return IsNotFound(GetLastError()) ? FileRead::Missing : FileRead::Unreadable;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileRead::Unreadable;
    // Shared for writing: an editor that holds the file open must not keep
    // the program from reading what it last saved.
    HANDLE file = CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return IsNotFound(GetLastError()) ? FileRead::Missing : FileRead::Unreadable;
    bool read = true;
    char chunk[4096];
    while (bytes.size() < atMost) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(sizeof(chunk), atMost - bytes.size()));
        if (!ReadFile(file, chunk, want, &got, nullptr)) {
            read = false;
            break;
        }
        if (got == 0) break;
        bytes.append(chunk, got);
    }
    CloseHandle(file);
    if (!read) bytes.clear();
    return read ? FileRead::Done : FileRead::Unreadable;
}

namespace {
// A failure must never read as success, whatever the last error says.
DWORD FailureCode() {
    DWORD error = GetLastError();
    return error ? error : ERROR_GEN_FAILURE;
}
}  // namespace

uint32_t WriteFileToDisk(const std::string& fileName, const std::string& bytes) {
    HANDLE file = CreateFileA(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FailureCode();
    DWORD error = 0;
    size_t offset = 0;
    while (!error && offset < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - offset, 1u << 30));
        DWORD done = 0;
        if (!WriteFile(file, bytes.data() + offset, chunk, &done, nullptr)) error = FailureCode();
        else if (done == 0) error = ERROR_WRITE_FAULT;
        offset += done;
    }
    // On the disk before it can replace anything: a rename that lands
    // before the data would leave an empty file after a power cut.
    if (!error && !FlushFileBuffers(file)) error = FailureCode();
    if (!CloseHandle(file) && !error) error = FailureCode();
    return error;
}

uint32_t MoveFileOver(const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return FailureCode();
}

bool WhileFileHolds(const std::string& fileName, const std::string& bytes,
                    const std::function<void()>& use) {
    // Read sharing only: whoever would swap the file between the comparison
    // and use() is refused until the handle is closed.
    HANDLE file = CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // One byte more than expected, so that a longer file is told apart
    // without reading all of it.
    std::string found;
    bool same = true;
    char chunk[4096];
    while (same && found.size() <= bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(sizeof(chunk), bytes.size() + 1 - found.size()));
        if (!ReadFile(file, chunk, want, &got, nullptr)) same = false;
        else if (got == 0) break;
        else found.append(chunk, got);
    }
    same = same && found == bytes;
    if (same) use();
    CloseHandle(file);
    return same;
}

bool FileCanBeReplaced(const std::string& fileName) {
    // The access a replace needs; sharing everything, so that the try
    // itself keeps nobody else out.
    HANDLE file = CreateFileA(fileName.c_str(), GENERIC_WRITE | DELETE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool FileCanBeMade(const std::string& fileName) {
    HANDLE file = CreateFileA(fileName.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

uint32_t OwnProcessId() { return GetCurrentProcessId(); }

bool RemoveFile(const std::string& fileName) {
    return DeleteFileA(fileName.c_str()) != FALSE;
}

bool SetWindowAlpha(int32_t window, std::optional<int32_t> alpha) {
    int32_t level = alpha.value_or(255);
    if (level < 0 || level > 255) level = 255;
    // The Windows 9x family has no layered windows.
    if (GetVersion() & 0x80000000u) return false;
    HWND handle = (HWND)(intptr_t)window;
    SetWindowLongA(handle, GWL_EXSTYLE, WS_EX_LAYERED);
    typedef BOOL(WINAPI * SetLayeredFn)(HWND, COLORREF, BYTE, DWORD);
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (!user32) return false;
    auto setLayered = reinterpret_cast<SetLayeredFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetLayeredWindowAttributes")));
    if (!setLayered) return false;
    return setLayered(handle, 0, static_cast<BYTE>(level), LWA_ALPHA) != FALSE;
}
