// The client's windows: a top-level window of class GameSim300 with a
// 1024 x 640 client area and the title of --title, and with --children its
// child windows child1 and child2 and child1's grandchild (class
// GameSim300Child), away from every point that the automation clicks. The
// main window accepts double clicks (CS_DBLCLKS), draws the screen the game
// is on with the points that move it on, and hands its input to the game.
//
// Every key, character and mouse message that reaches one of them is traced
// (sim/trace.h). Key messages are not translated (no TranslateMessage) and
// none of them reaches DefWindowProc, so the trace holds exactly what was
// posted or input, without characters or context menus made up on the way.
#pragma once
#include <windows.h>

// The main window (hidden) and its children; nullptr when it cannot be made.
HWND CreateClientWindows(HINSTANCE instance);
// --show-after and --exit-after-ms.
void ArmWindowTimers(HWND window);
// Until the quit message.
void PumpMessages();
