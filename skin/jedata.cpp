// jedata.dll: the skin engine. SkinH_AttachEx reads a skin file and from then
// on draws every window of the calling thread in its colours; SkinH_Detach
// gives the windows their own look back.
#include <windows.h>

#include <cstdlib>

#include "paint.h"
#include "skinned.h"

namespace {
HINSTANCE Module;
HHOOK CreationHook;
bool Attached;

void RedrawTopLevel(HWND* windows, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (IsWindow(windows[i]) && !(GetWindowLongPtrA(windows[i], GWL_STYLE) & WS_CHILD))
            RedrawWindow(windows[i], nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// New windows are skinned as they are created, before they first paint.
LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (message->message == WM_CREATE) SkinWindow(message->hwnd);
    }
    return CallNextHookEx(CreationHook, code, wParam, lParam);
}

BOOL CALLBACK SkinChild(HWND window, LPARAM) {
    SkinWindow(window);
    return TRUE;
}

BOOL CALLBACK SkinTopLevel(HWND window, LPARAM) {
    SkinWindow(window);
    EnumChildWindows(window, SkinChild, 0);
    return TRUE;
}
}  // namespace

extern "C" __declspec(dllexport) int __stdcall SkinH_Detach() {
    if (!Attached) return 0;
    if (CreationHook) UnhookWindowsHookEx(CreationHook);
    CreationHook = nullptr;
    size_t count = 0;
    HWND* windows = TakeSkinned(count);
    for (size_t i = 0; i < count; ++i) UnskinWindow(windows[i]);
    RedrawTopLevel(windows, count);
    free(windows);
    DeleteTools();
    Attached = false;
    return 1;
}

extern "C" __declspec(dllexport) int __stdcall SkinH_AttachEx(const char* skinPath, const char* password) {
    (void)password;  // our skins carry no password
    SkinH_Detach();
    Skin skin;
    if (!ReadSkinFile(skinPath, skin)) return 0;
    CreateTools(skin);
    Attached = true;
    CreationHook = SetWindowsHookExA(WH_CALLWNDPROC, WatchCreation, Module, GetCurrentThreadId());
    EnumThreadWindows(GetCurrentThreadId(), SkinTopLevel, 0);
    size_t count = 0;
    HWND* windows = CopySkinned(count);
    RedrawTopLevel(windows, count);
    free(windows);
    return 1;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        Module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
