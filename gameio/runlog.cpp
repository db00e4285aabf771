// The run log's writer. The program runs for hours with nobody at the
// screen, and meanwhile a player may follow the log in a viewer, move it
// away or delete it: so the file is opened for one line at a time, shared
// with everyone, and whatever goes wrong costs that line and nothing else.
#include "gameio/runlog.h"

#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <cwchar>

#include "gameio/services.h"

const char* const LogFileName = "aobing.log";
const char* const RotatedLogFileName = "aobing.log.1";

namespace {
const char Utf8Bom[] = "\xEF\xBB\xBF";

// Set once the failure of a rotation has been written down, cleared when a
// rotation succeeds or the file is found below the limit again: one error
// line per failure episode, not one per line.
bool RotationFailureLogged = false;
// Whether the last line tried failed: nothing tried is no failure.
bool LastLineFailed = false;

// The log's name as the kernel takes it ("\\??\\C:\\...\\aobing.log"), made at
// start: the ordinary file calls turn a path into this form on the heap, and
// a crash may have broken the heap or hold its lock.
wchar_t CrashLogName[1024];
UNICODE_STRING CrashLogString;
OBJECT_ATTRIBUTES CrashLogAttributes;
bool CrashLogPrepared = false;

std::string InProgramFolder(const char* name) {
    std::string folder = CurrentDirectory();
    // A folder too long to name is still the current one.
    if (folder.empty()) return name;
    if (folder.back() != '\\') folder += '\\';
    return folder + name;
}

// -1 when the file is missing or cannot be looked at.
int64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Appends in one write, so that a reader never sees half a line (except
// when the disk fills up in the middle of it), and never past the hard cap.
bool AppendToFile(const std::string& path, const std::string& line) {
    // Append-only access: a second copy of the program writing to the same
    // file cannot overwrite our lines, nor we its.
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size = {};
    bool written = GetFileSizeEx(file, &size) != FALSE;
    const std::string bytes = written && size.QuadPart == 0 ? Utf8Bom + line : line;
    if (written && size.QuadPart + static_cast<int64_t>(bytes.size()) > LogHardCap) written = false;
    if (written) {
        DWORD done = 0;
        written = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                  done == bytes.size();
    }
    CloseHandle(file);
    return written;
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}
}  // namespace

std::string GbkToUtf8(const std::string& gbk) {
    if (gbk.empty()) return {};
    const int length = static_cast<int>(gbk.size());
    int wideLength = MultiByteToWideChar(936, 0, gbk.data(), length, nullptr, 0);
    std::wstring wide(wideLength > 0 ? wideLength : 0, L'\0');
    if (wideLength > 0) wideLength = MultiByteToWideChar(936, 0, gbk.data(), length, &wide[0], wideLength);
    int utf8Length = wideLength > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr,
                                                          0, nullptr, nullptr)
                                    : 0;
    if (utf8Length <= 0) {
        // Without the code page the ASCII part still reads, and the file
        // stays valid UTF-8.
        std::string ascii = gbk;
        for (char& c : ascii)
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
        return ascii;
    }
    std::string utf8(utf8Length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &utf8[0], utf8Length, nullptr, nullptr);
    return utf8;
}

std::string FormatLogLine(const LogTime& time, const std::string& event, const std::string& fields,
                          const std::string& words) {
    char stamp[64];
    snprintf(stamp, sizeof(stamp), "%04d-%02d-%02d %02d:%02d:%02d.%03d", time.year, time.month,
             time.day, time.hour, time.minute, time.second, time.milliseconds);
    std::string line = stamp;
    line += ' ';
    line += OneLine(event);
    if (!fields.empty()) line += ' ' + OneLine(fields);
    const std::string text = OneLine(GbkToUtf8(words));
    if (!text.empty()) line += ' ' + text;
    line += "\r\n";
    return line;
}

void ResetLogWriter() {
    RotationFailureLogged = false;
    LastLineFailed = false;
}

void LogEvent(const std::string& event, const std::string& fields, const std::string& words) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const LogTime time = {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond,
                          now.wMilliseconds};
    std::string bytes = FormatLogLine(time, event, fields, words);
    const std::string path = InProgramFolder(LogFileName);
    bool announcesFailure = false;
    if (FileSize(path) >= LogRotationSize) {
        if (MoveFileExA(path.c_str(), InProgramFolder(RotatedLogFileName).c_str(),
                        MOVEFILE_REPLACE_EXISTING)) {
            RotationFailureLogged = false;
        } else if (!RotationFailureLogged) {
            // A viewer holding either file without delete sharing blocks the
            // rotation until it lets go. Until then the lines go on into the
            // current file, up to the hard cap and then no further, and each
            // line tries the rotation again.
            bytes = FormatLogLine(time, "error", "what=log-rotation", "") + bytes;
            announcesFailure = true;
        }
    } else {
        RotationFailureLogged = false;
    }
    const bool written = AppendToFile(path, bytes);
    LastLineFailed = !written;
    if (written && announcesFailure) RotationFailureLogged = true;
}

bool LastLogLineFailed() { return LastLineFailed; }

void LogEventInPlace(const char* event, const char* fields) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Room for the byte order mark in front, should the file be new.
    char buffer[3 + 384];
    FixedText line = FixedTextIn(buffer + 3, sizeof(buffer) - 3 - 2);
    AppendDecimal(line, now.wYear, 4);
    AppendText(line, "-");
    AppendDecimal(line, now.wMonth, 2);
    AppendText(line, "-");
    AppendDecimal(line, now.wDay, 2);
    AppendText(line, " ");
    AppendDecimal(line, now.wHour, 2);
    AppendText(line, ":");
    AppendDecimal(line, now.wMinute, 2);
    AppendText(line, ":");
    AppendDecimal(line, now.wSecond, 2);
    AppendText(line, ".");
    AppendDecimal(line, now.wMilliseconds, 3);
    AppendText(line, " ");
    AppendText(line, event);
    if (fields && *fields) {
        AppendText(line, " ");
        AppendText(line, fields);
    }
    // The two bytes kept back above: a cut line still ends its line.
    line.size += 2;
    AppendText(line, "\r\n");

    HANDLE file = INVALID_HANDLE_VALUE;
    const DWORD access = FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    if (CrashLogPrepared) {
        // The kernel's own call: no path to convert, nothing to load.
        IO_STATUS_BLOCK status = {};
        if (NtCreateFile(&file, access, &CrashLogAttributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL, sharing,
                         FILE_OPEN_IF, FILE_NON_DIRECTORY_FILE | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0) < 0)
            file = INVALID_HANDLE_VALUE;
    } else {
        file = CreateFileA(LogFileName, access, sharing, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE || file == nullptr) return;
    LARGE_INTEGER size = {};
    if (GetFileSizeEx(file, &size)) {
        const char* start = buffer + 3;
        DWORD length = static_cast<DWORD>(line.used);
        if (size.QuadPart == 0) {
            start = buffer;
            length += 3;
            buffer[0] = Utf8Bom[0];
            buffer[1] = Utf8Bom[1];
            buffer[2] = Utf8Bom[2];
        }
        DWORD done = 0;
        if (size.QuadPart + length <= LogHardCap) WriteFile(file, start, length, &done, nullptr);
    }
    CloseHandle(file);
}

void PrepareLogInPlace() {
    CrashLogPrepared = false;
    wchar_t name[16] = {};
    for (size_t i = 0; LogFileName[i] && i + 1 < sizeof name / sizeof name[0]; ++i) name[i] = LogFileName[i];
    wchar_t full[sizeof CrashLogName / sizeof CrashLogName[0] - 8];
    const DWORD length = GetFullPathNameW(name, sizeof full / sizeof full[0], full, nullptr);
    if (length == 0 || length >= sizeof full / sizeof full[0]) return;
    // C:\... becomes \??\C:\..., \\server\share\... \??\UNC\server\share\..., and
    // a path already in the \\?\ form keeps its rest.
    const wchar_t* rest = full;
    const wchar_t* prefix = L"\\??\\";
    if (!wcsncmp(full, L"\\\\?\\", 4)) {
        rest = full + 4;
    } else if (!wcsncmp(full, L"\\\\", 2)) {
        rest = full + 2;
        prefix = L"\\??\\UNC\\";
    }
    const size_t used = wcslen(prefix) + wcslen(rest);
    if (used >= sizeof CrashLogName / sizeof CrashLogName[0]) return;
    wcscpy(CrashLogName, prefix);
    wcscat(CrashLogName, rest);
    CrashLogString.Buffer = CrashLogName;
    CrashLogString.Length = static_cast<USHORT>(used * sizeof(wchar_t));
    CrashLogString.MaximumLength = static_cast<USHORT>(sizeof CrashLogName);
    InitializeObjectAttributes(&CrashLogAttributes, &CrashLogString, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
    CrashLogPrepared = true;
}
