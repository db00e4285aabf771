// The two windows of the program, the main window's controls, and the property
// interface through which the rest of the program reads options and drives
// the timers.
#pragma once
#include <cstdint>
#include <string>

// The main window's controls, in creation order.
enum Control : int32_t {
    D技能CD,
    强力移动,
    单选框2,
    单选框1,
    自动扔R,
    固定30秒,
    判断游戏,
    选择框9,
    自动领取专属,
    选择框7,
    选择框6,
    重生技能,
    选择框4,
    标签5,
    编辑框3,
    选择框3,
    标签4,
    编辑框2,
    选择框2,
    标签2,
    编辑框1,
    选择框1,
    按钮1,
    标签8,
    标签3,
    启动1,
    组合框1,
    标签1,
    ControlCount
};

extern const char* const MainWindowTitle;

// Properties. Reading a control of a window that no longer exists gives
// unchecked / empty; writing to it does nothing.
int32_t ReadChecked(Control control);
std::string ReadText(Control control);
int32_t ReadPeriod(Control control);
// As the program sets them, not as a click would: no bound operation runs,
// and a radio box leaves the other one alone.
void WriteChecked(Control control, bool checked);
void WriteText(Control control, const std::string& text);
// Timer rule: below 0 counts as 0; the same value again changes nothing; a
// different value restarts the timer with its first tick one period later.
void WritePeriod(Control control, int32_t period);
void WriteVisible(int32_t window, bool visible);

// Main window lifecycle (the start window's is in app/startwindow.h).
void LoadMainWindow();
int32_t MainWindowHandle();
int32_t ControlHandle(Control control);
// Registers the classes of both windows; call once before loading a window.
bool RegisterWindowClasses();
bool RegisterMainWindowClass();

// Called with the control whenever a timer tick or a click reaches its bound
// operation (before it runs, and even with events off); nullptr for none.
void SetControlEventObserver(void (*observer)(Control control));
