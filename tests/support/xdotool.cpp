#include "support/xdotool.h"

#include <vector>

#include "support/programs.h"
#include "support/wait.h"

bool RunXdotool(const std::string& arguments, const std::string& folder, DWORD timeoutMs,
                std::string* output) {
    const std::string done = folder + "\\xdotool.done";
    const std::string printed = folder + "\\xdotool.out";
    DeleteFileA(done.c_str());
    DeleteFileA(printed.c_str());
    // The shell starts in `folder`: Wine hands a Unix program the current
    // directory it was given, in Unix form.
    std::string command = "/bin/sh -c \"xdotool " + arguments +
                          " > xdotool.out 2>&1; echo $? > xdotool.tmp; mv xdotool.tmp xdotool.done\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                        &pi)) {
        if (output) *output = "could not start /bin/sh: error " + std::to_string(GetLastError());
        return false;
    }
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);
    WaitFor([&] { return FileExists(done); }, timeoutMs, "xdotool to end");
    std::string status = ReadFileBytes(done);
    if (output) *output = FileExists(done) ? ReadFileBytes(printed) : "xdotool did not end in time";
    return status == "0\n";
}
