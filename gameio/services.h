// Small services used across the program: start-up directory, message boxes,
// files, text to integer, random integers, window transparency.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

// Makes the directory of the program's own executable the current one.
void ApplyStartupDirectory();
std::string CurrentDirectory();

// Returns the button code: IDOK 0, IDCANCEL 1, IDABORT 2, IDRETRY 3,
// IDIGNORE 4, IDYES 5, IDNO 6, anything else 0.
int32_t ShowMessage(const std::string& text, uint32_t style = 0,
                    const std::optional<std::string>& title = std::nullopt);
int32_t MapMessageBoxAnswer(int32_t answer);

bool WriteBytesToFile(const std::string& fileName,
                      const std::vector<std::string>& buffers);
bool RemoveFile(const std::string& fileName);
// Reads a whole file, or its first atMost bytes when it is longer. Missing:
// nothing by that name; Unreadable: something is there but its bytes cannot
// be had (a directory, a file locked against reading, a read error); bytes
// then stay empty.
enum class FileRead : int32_t { Done, Missing, Unreadable };
FileRead ReadBytesFromFile(const std::string& fileName, std::string& bytes,
                           size_t atMost = static_cast<size_t>(-1));
// Runs use() while the file holds exactly these bytes, with the file held
// open so that nobody can write, rename or delete it until use() returns.
// False, and use() not run, when the bytes differ or the file cannot be
// opened or read. At most one byte more than expected is read.
bool WhileFileHolds(const std::string& fileName, const std::string& bytes,
                    const std::function<void()>& use);

// The two halves of replacing a file so that a crash leaves the old bytes or
// the new ones, never a mix: the new bytes go to a file of their own beside
// it and reach the disk first, then that file takes the old one's name in one
// step. Each gives 0 when done, else the Win32 error code.
uint32_t WriteFileToDisk(const std::string& fileName, const std::string& bytes);
uint32_t MoveFileOver(const std::string& from, const std::string& to);

// Tries without changing anything. FileCanBeReplaced: the file is there
// and could be opened to be written over or replaced. FileCanBeMade: a new
// file by that name could be made (none is left behind).
bool FileCanBeReplaced(const std::string& fileName);
bool FileCanBeMade(const std::string& fileName);

// This process's id, as the platform numbers it.
uint32_t OwnProcessId();

// Pure text and number services (gameio/numbers.cpp, no platform calls).
int32_t TextToInt(const std::string& text);
int32_t RandomInt(std::optional<int32_t> lower = std::nullopt,
                  std::optional<int32_t> upper = std::nullopt);
// The generator's state, for tests that need to start it over.
uint32_t RandomState();
void SetRandomState(uint32_t state);

// Text built in a caller's buffer, for code that must not touch the heap
// (the crash filter's lines). What does not fit is cut; the text stays
// zero-terminated.
struct FixedText {
    char* out;
    size_t size;
    size_t used;
};
FixedText FixedTextIn(char* buffer, size_t size);
void AppendText(FixedText& text, const char* more);
// Decimal, with zeros in front up to width digits ('-' before them).
void AppendDecimal(FixedText& text, int64_t value, int32_t width = 0);
// Upper-case hexadecimal, with zeros in front up to width digits.
void AppendHex(FixedText& text, uint64_t value, int32_t width);

bool SetWindowAlpha(int32_t window, std::optional<int32_t> alpha = std::nullopt);

// Binds a function of a library by name at its first call. The library's
// dependencies come from the system folder only, where the system allows
// choosing (Windows 8 on, Windows 7 with its update). When the library
// cannot be loaded or lacks the export, shows the run-time error box and ends
// the process with exit code -1. `libraryPath` is what gets loaded (a full
// path where the search order must not decide); `libraryName` is what the
// error box names.
void* BindByName(const std::string& libraryName, const std::string& function,
                 const std::string& libraryPath = "");
// The same without the box: nullptr, and the Win32 error code in error, when
// the library cannot be loaded or lacks the export; a later call tries again.
void* TryBindByName(const std::string& libraryName, const std::string& function,
                    const std::string& libraryPath, uint32_t& error);
// The text of the run-time error box for a library and function.
std::string RuntimeErrorText(const std::string& libraryName, const std::string& function);
