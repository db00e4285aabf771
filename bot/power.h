// The night as a player's PC spends it: the system sleeps when nobody
// touches it (posted input is no touch), the desktop locks, and the machine
// wakes hours later with the tick count jumped by the sleep. The shell
// hands the system's notifications here; the rules live here so that the
// automation's tests play whole nights of them.
#pragma once
#include <cstdint>

// The icon menu's item "挂机时不让电脑睡眠", kept in aobing.ini as KeepAwake.
// On by default. Changing it applies at once (KeepAwakeFollowsPlay).
bool KeepAwakeChosen();
void ChooseKeepAwake(bool chosen);
// While 启动1 is checked and the item is chosen, the system is asked to stay
// awake (never the display); otherwise the request is given back. One
// "power what=keep-awake state=on|off" line for each change; with the item
// unchecked from the start the system is never asked anything. Called at
// every start and stop, and at exit (play ends with the window).
void KeepAwakeFollowsPlay();
// The window closes: the request is given back whatever the box says.
void KeepAwakeEnds();

// The session's notifications: a locked screen, or a console or remote
// session disconnected, refuses real input. While locked no cursor move
// and no injected input is made (skip what=glide|move reason=locked); posted
// keys and clicks go on. "desktop what=locked|unlocked", once per change.
void DesktopLockChanged(bool locked);
bool DesktopLocked();
// A cursor step has been left out for the lock since it began: the tooltip
// says "桌面已锁定，只按键".
bool DesktopLockHoldsCursor();
// Called where a cursor step is left out for the lock.
void NoteCursorHeldByLock();

// The system is about to sleep: "power what=suspend", and the step waiting
// now ends as a stopped one does; nothing is queued for after the wake.
void PowerSuspending();
// The system woke (the first of the two resume notifications counts):
// "power what=resume slept=N", then 15 s in which no input goes to the game
// and no step starts, then the game is looked for again. Only a resume after
// a suspend counts: the second notification may come minutes after the
// first (at the player's first touch of a PC that woke by itself), and then
// does nothing.
void PowerResumed();
// True from a suspend until the settle time after the resume has passed.
// Once it has passed, the first call looks for the game again.
bool PowerHoldsInput();
// Milliseconds of the settle time left, 0 when none (for the view's wake);
// the whole settle time from the suspend until the resume.
uint32_t SettleLeftMilliseconds();
const uint32_t SettleAfterResume = 15000;
// Sleeps since the last start, for the summary line.
int32_t SleepsCounted();

// For tests that play several runs in one process.
void ResetPowerState();
