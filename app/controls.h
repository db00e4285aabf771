// The main window's controls: their table, their creation and their colours.
#pragma once
#include <windows.h>

#include "bot/window.h"

// Creates every control of the table in parent and routes its messages
// through procedure first (see CallControlProcedure).
void CreateControls(HWND parent, WNDPROC procedure);
// The control a window is, by its control id; ControlCount for none.
Control ControlOf(HWND window);
// The control's own procedure, for messages the caller leaves to it.
LRESULT CallControlProcedure(Control control, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool IsTimer(Control control);
// The window of a control; 0 for a timer or once the main window is gone.
int32_t ControlHandle(Control control);
// The main window is gone: its controls are no longer reachable.
void ForgetControls();
// WM_CTLCOLORSTATIC / WM_CTLCOLORBTN of the main window.
LRESULT ColourControl(HDC dc, HWND control);
