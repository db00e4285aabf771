// What happens to a real client and what the automation must live with, on
// demand: a hang and a minimized window (--hang and --minimize, see
// sim/options.h).
//
// A hang: the client's one thread sleeps inside its window procedure for
// the given time and so pumps no messages. A message sent to its window
// (SendMessageTimeout) gets no answer until the hang ends, and posted input
// piles up in the queue and is handled, in order, after it; its trace lines
// then show a handled tick well after their posted tick (sim/trace.h). The
// trace holds "hang begins" and "hang ends" around the sleep. A hang after a
// double click begins right after the main window handled that click: its
// trace line and the game's events for it come first. Each --hang happens
// once.
//
// Minimized: ShowWindow(SW_MINIMIZE) on the main window, then the event
// "minimized", once. For --minimize=match, InMatchFlag is looked at every
// 50 ms from the start, so that a match begun in any way (a pick,
// --state=match, a write from another process) counts; for --minimize=pick,
// PickScreenFlag, the same way. Posted input still
// reaches the minimized window's procedure, is traced and moves the game on,
// as with the real client. Like an ordinary window it is restored by a
// double click (DefWindowProc does that) or by the player; the trace then
// holds "restored".
#pragma once
#include <windows.h>

// Starts the timers of the mishaps that come at a time.
void ArmMishaps(HWND window);
// After the main window handled an input message.
void AfterMainInput(UINT message, LPARAM lParam);
// True when the timer was one of the mishaps'.
bool OnMishapTimer(UINT_PTR id);
// The main window's WM_SIZE: a minimized window restored writes "restored".
void OnSizeChange(WPARAM kind);
