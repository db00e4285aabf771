#include <windows.h>
extern "C" __declspec(dllexport) int __stdcall SkinH_AttachEx(const char*, const char*) { return 0; }
extern "C" __declspec(dllexport) int __stdcall SkinH_Detach() { return 0; }
