// Settings between runs: aobing.ini read once at start, rewritten on the
// occasions the main window chooses.
#include "bot/settingsstore.h"

#include "bot/addressfile.h"
#include "gameio/runlog.h"
#include "gameio/services.h"

std::string SettingsTempFileName() {
    return std::string(AddressFileName) + "." + std::to_string(OwnProcessId()) + ".tmp";
}

SettingsRead LoadSettings() {
    std::string bytes;
    // One byte over the limit tells an oversized file, refused as a whole,
    // without reading all of it.
    if (ReadBytesFromFile(AddressFileName, bytes, AddressFileLimit + 1) != FileRead::Done) bytes.clear();
    if (bytes.size() > AddressFileLimit) {
        LogEvent("error", "what=settings-load reason=too-large");
        bytes.clear();
    }
    SettingsRead read = ParseSettings(bytes);
    // The player's own spelling goes in the words: it may be anything.
    for (const SettingProblem& p : read.problems) {
        if (p.reason == "unknown-key")
            LogEvent("error", "what=settings-key", p.key);
        else
            LogEvent("error", "what=settings-value key=" + p.key + " reason=" + p.reason, p.value);
    }
    return read;
}

void SaveSettings(const SettingValues& values) {
    std::string bytes;
    // A file over the limit is read no further: the address rules reject
    // it, and a rejected file is never rewritten.
    FileRead read = ReadBytesFromFile(AddressFileName, bytes, AddressFileLimit + 1);
    if (read == FileRead::Unreadable) {
        // Whatever is there cannot be carried over into the new file.
        LogEvent("error", "what=settings-save reason=unreadable");
        return;
    }
    if (read == FileRead::Done && !ParseAddressFile(bytes).valid) {
        LogEvent("error", "what=settings-save reason=addresses-rejected");
        return;
    }
    const std::string text = RewriteSettings(bytes, values);
    if (read == FileRead::Done && text == bytes) return;
    if (const char* why = SavedTextProblem(bytes, text, values)) {
        // The player's file as it is beats one the next start refuses.
        LogEvent("error", std::string("what=settings-save reason=") + why);
        return;
    }
    const std::string temporary = SettingsTempFileName();
    uint32_t error = WriteFileToDisk(temporary, text);
    if (!error) error = MoveFileOver(temporary, AddressFileName);
    if (error) {
        RemoveFile(temporary);
        LogEvent("error", "what=settings-save code=" + std::to_string(error));
        return;
    }
    LogEvent("settings", "saved=1");
}

bool SettingsCanBeSaved() {
    std::string bytes;
    const FileRead read = ReadBytesFromFile(AddressFileName, bytes, 1);
    if (read == FileRead::Unreadable) return false;
    if (read == FileRead::Done && !FileCanBeReplaced(AddressFileName)) return false;
    return FileCanBeMade(SettingsTempFileName());
}
