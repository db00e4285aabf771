// The skin engine and the skin travel inside the program and are written
// beside it at every start. Only those very bytes are ever used: whatever
// else stands there under the same names (a library left by someone else, a
// file cut short by a full disk) is left alone, and the program runs
// without its skin, which costs the player nothing but the looks.
#include <windows.h>

#include "app/skin.h"
#include "gameio/runlog.h"
#include "gameio/services.h"
#include "resources/resource_ids.h"

namespace {
const char* const LibraryName = "jedata.dll";
const char* const SkinFileName = "1.she";

// Set once the skin is attached: only then is there anything to detach.
bool Attached = false;
// Set when the skin file on disk is the one this start wrote: only that one
// is removed at the end.
bool SkinFileWritten = false;
bool LibraryWriteFailed = false;

std::string ResourceBlock(int id) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), RT_RCDATA);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(nullptr, found);
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes) return {};
    return std::string(bytes, SizeofResource(nullptr, found));
}

std::string LibraryPath() { return CurrentDirectory() + "\\" + LibraryName; }
std::string SkinPath() { return CurrentDirectory() + "\\" + SkinFileName; }

void Attach() {
    // Loaded by its full path: a library of the same name elsewhere on the
    // search path must never be the one that runs. Our own bytes can still
    // fail to load (a system library it needs is missing, a scanner holds
    // the file): the player then loses the looks, not the program.
    using AttachFunction = int(__stdcall*)(const char*, const char*);
    uint32_t error = 0;
    auto attach = reinterpret_cast<AttachFunction>(TryBindByName(LibraryName, "SkinH_AttachEx", LibraryPath(), error));
    if (!attach) {
        LogEvent("error", "what=skin-load code=" + std::to_string(error));
        return;
    }
    attach(SkinPath().c_str(), "");
    Attached = true;
}
}  // namespace

void SkinSetUp() {
    const std::string library = ResourceBlock(IDR_SKIN_LIBRARY);
    const std::string skin = ResourceBlock(IDR_SKIN_FILE);
    // A copy of the program that is still running has the library loaded, so
    // its write fails; the bytes on disk are then the same and serve.
    LibraryWriteFailed = !WriteBytesToFile(LibraryPath(), {library});
    SkinFileWritten = WriteBytesToFile(SkinPath(), {skin});
    // Both files stay held from the comparison until the engine has loaded
    // and read them, so nothing can be swapped in between.
    const char* wrong = LibraryName;
    WhileFileHolds(LibraryPath(), library, [&] {
        wrong = SkinFileName;
        WhileFileHolds(SkinPath(), skin, [&] {
            wrong = nullptr;
            Attach();
        });
    });
    if (wrong) LogEvent("error", std::string("what=skin-file file=") + wrong);
}

void SkinCleanUp() {
    if (Attached) {
        using DetachFunction = int(__stdcall*)();
        uint32_t error = 0;
        auto detach = reinterpret_cast<DetachFunction>(TryBindByName(LibraryName, "SkinH_Detach", LibraryPath(), error));
        if (detach) detach();
        else LogEvent("error", "what=skin-load code=" + std::to_string(error));
        Attached = false;
    }
    if (SkinFileWritten) RemoveFile(SkinPath());
}

bool SkinLibraryWriteFailed() { return LibraryWriteFailed; }

void ResetSkinSetUp() {
    Attached = false;
    SkinFileWritten = false;
    LibraryWriteFailed = false;
}
