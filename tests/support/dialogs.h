// Finding and answering message boxes of a program under test, as a person
// at the screen would.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// The first visible message box (dialog class "#32770") of a process,
// waiting up to timeoutMs; nullptr when none shows up. An empty title
// matches any box.
HWND FindMessageBox(DWORD processId, DWORD timeoutMs, const std::string& title = "");
std::string MessageBoxText(HWND box);
std::string MessageBoxTitle(HWND box);
// Waits for a box and returns its text (empty when none came); the box
// stays open. title and box, when given, receive its title and handle.
std::string WaitForMessageBox(DWORD processId, DWORD timeoutMs, std::string* title = nullptr,
                              HWND* box = nullptr);
// Answers a box as its button with this id would (IDOK by default).
void DismissMessageBox(HWND box, int button = IDOK);
// Answers it and waits until it has gone, so that the next look for a box
// does not find it again.
void AnswerMessageBox(HWND box, int button = IDOK);

// A background thread that presses OK on every message box of a process
// until stopped; returns "title|text" of each box it closed, in order.
void StartDismissingMessageBoxes(DWORD processId);
std::vector<std::string> StopDismissingMessageBoxes();
