// A library of another maker that a stranger leaves beside the program under
// the name comctl32.dll. It offers the three functions that the skin engine
// takes from the system's COMCTL32, each failing, so that if it were ever
// loaded in place of the system's the windows would stay unskinned, besides
// showing up in the process's module list.
#include <windows.h>

typedef LRESULT(CALLBACK* SubclassProcedure)(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

extern "C" __declspec(dllexport) BOOL WINAPI SetWindowSubclass(HWND, SubclassProcedure, UINT_PTR, DWORD_PTR) {
    return FALSE;
}
extern "C" __declspec(dllexport) BOOL WINAPI RemoveWindowSubclass(HWND, SubclassProcedure, UINT_PTR) {
    return FALSE;
}
extern "C" __declspec(dllexport) LRESULT WINAPI DefSubclassProc(HWND window, UINT message, WPARAM wParam,
                                                               LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
