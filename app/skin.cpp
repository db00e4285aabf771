// The skin engine and the skin travel inside the program and are written
// beside it at every start; the engine is loaded from that very file.
#include <windows.h>

#include "app/skin.h"
#include "gameio/services.h"
#include "resources/resource_ids.h"

namespace {
const char* const LibraryName = "jedata.dll";

std::string ResourceBlock(int id) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), RT_RCDATA);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(nullptr, found);
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes) return {};
    return std::string(bytes, SizeofResource(nullptr, found));
}

std::string LibraryPath() { return CurrentDirectory() + "\\" + LibraryName; }
std::string SkinPath() { return CurrentDirectory() + "\\1.she"; }
}  // namespace

void SkinSetUp() {
    // A copy of the program that is still running holds the library open; the
    // write then fails and the file on disk serves.
    WriteBytesToFile(LibraryPath(), {ResourceBlock(IDR_SKIN_LIBRARY)});
    WriteBytesToFile(SkinPath(), {ResourceBlock(IDR_SKIN_FILE)});
    // Loaded by its full path: a library of the same name elsewhere on the
    // search path must never be the one that runs.
    using AttachFunction = int(__stdcall*)(const char*, const char*);
    auto attach = reinterpret_cast<AttachFunction>(BindByName(LibraryName, "SkinH_AttachEx", LibraryPath()));
    attach(SkinPath().c_str(), "");
}

void SkinCleanUp() {
    using DetachFunction = int(__stdcall*)();
    auto detach = reinterpret_cast<DetachFunction>(BindByName(LibraryName, "SkinH_Detach", LibraryPath()));
    detach();
    RemoveFile(SkinPath());
}
