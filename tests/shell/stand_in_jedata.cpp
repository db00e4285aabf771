// Stand-ins for jedata.dll that tests lock in place of the program's own:
// one that draws nothing (PLAIN_SKIN, the windows keep their own look) and
// one that lacks the skin engine's functions altogether.
#include <windows.h>

#ifdef PLAIN_SKIN
extern "C" __declspec(dllexport) int __stdcall SkinH_AttachEx(const char*, const char*) { return 1; }
extern "C" __declspec(dllexport) int __stdcall SkinH_Detach() { return 1; }
#else
extern "C" __declspec(dllexport) int __stdcall SkinH_Attach() { return 1; }
#endif

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
