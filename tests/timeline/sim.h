// A simulated platform for the automation: a virtual clock, the main window's
// controls and timers, a scripted game client, and a trace of everything the
// automation does to the game, stamped with virtual time.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bot/window.h"
#include "gameio/display.h"

namespace sim {

// What the platform hands out as the game's process and window.
const int32_t GameProcess = 4242;
const int32_t GameWindow = 0x10AB0;

// The client's places, by address (kept apart from the automation's own table
// so that a wrong address text shows up as a wrong behaviour).
const uint32_t LobbyFlag = 0x017997B4;
const uint32_t LobbyBlockFlag = 0x019C4DEC;
const uint32_t LobbyOption = 0x017A59D4;
const uint32_t PickScreenFlag = 0x01700AA4;
const uint32_t PickedHeroId = 0x01765B3C;
const uint32_t PickConfirmFlag = 0x01130854;
const uint32_t InMatchFlag = 0x01118BBC;
const uint32_t HeroLifeValue = 0x01146CF4;
const uint32_t ExclusiveNameText = 0x012B2A6C;

struct Entry {
    int64_t time;  // virtual milliseconds since Reset()
    std::string what;
};
bool operator==(const Entry& a, const Entry& b);
std::string Format(const Entry& e);

// Back to time 0: controls as the window creates them, timers stopped, the
// flags as the main window's set-up leaves them, the generator at its start,
// the game found, the client in its lobby, and an empty trace.
void Reset();
int64_t Now();

// Everything sent to the game, period writes, ticks and user actions.
const std::vector<Entry>& Trace();
// Entries with from <= time < to.
std::vector<Entry> TraceBetween(int64_t from, int64_t to);
// Entries whose text starts with prefix.
std::vector<Entry> TraceOf(const std::string& prefix);
struct Read {
    int64_t time;
    uint32_t address;
    int32_t value;
};
const std::vector<Read>& Reads();
// Reads made after the window's close was handled; -1 when it was not closed.
int ReadsAfterClose();

// The main window's controls.
void SetChecked(Control control, bool checked);
void SetText(Control control, const std::string& text);
int32_t Period(Control control);
// Virtual time of a running timer's next tick, -1 when stopped.
int64_t NextTick(Control control);

// User actions: window messages, handled at the top of the loop or inside a
// TimedWait, never inside a PlainPause.
void CheckStartAt(int64_t time);    // checks 启动1 and runs StartStop
void UncheckStartAt(int64_t time);  // unchecks 启动1 and runs StartStop
void ClickPickButtonAt(int64_t time);
// Ctrl+F12: toggles 启动1 and runs StartStop, as the stop key does.
void PressStopKeyAt(int64_t time);
// The window's destruction: MainWindowClosing is set before anything else,
// the timers die with the window, controls read as unchecked and empty.
void CloseMainWindowAt(int64_t time);
void UserActionAt(int64_t time, const std::string& label, std::function<void()> action);
// Runs after each event of the main window (a timer's tick, a click, the stop
// key), nested ones too, as the shell updates its notification-area view
// after each; nothing when empty. Reset() empties it.
void AfterEachWindowEvent(std::function<void()> hook);

// The message loop until the clock reaches time. Ticks due after time do not
// run, even inside a wait that lasts beyond it.
void RunUntil(int64_t time);

// The scripted client. Its values move on by rules that react to the
// automation's input and by changes scheduled at virtual times.
struct ClientScript {
    int64_t confirmDelay = 2000;   // lobby confirm click -> selection screen
    int64_t loadTime = 5000;       // pick -> match running
    int64_t matchLength = 100000;  // match running -> back in the lobby
    int32_t failedPicks = 0;       // pick clicks that do not take
    int32_t confirmFlag = 0;       // PickConfirmFlag after a pick that did not take
    int32_t randomHeroes[3] = {5, 16, 28};  // heroes behind the three random points
    int32_t optionRefusals = 0;    // writes of LobbyOption that the client undoes
    int32_t aliveLife = 100;       // HeroLifeValue of a living hero (and after F)
};
ClientScript& Script();
// The client shows its selection screen now, as after a lobby's confirm.
void ShowSelectionScreen();
// Direct access to a place, as if the client changed it now.
void SetValue(uint32_t address, int32_t value);
int32_t Value(uint32_t address);
void ChangeAt(int64_t time, uint32_t address, int32_t value);
std::string NameText();  // bytes last written at ExclusiveNameText

// The client's process and window as the platform shows them. At Reset() the
// client GameProcess runs with its window GameWindow and has been found.
// A client that ends takes its window with it; one that starts is in its
// lobby (window 0: its process runs but its window does not show yet).
void EndClientAt(int64_t time);
void StartClientAt(int64_t time, int32_t process, int32_t window);
void ShowClientWindowAt(int64_t time, int32_t window);
// The handle now names a window of another process.
void GiveWindowAt(int64_t time, int32_t window, int32_t process);
// A client of another build: the nine places cannot be read.
void SetPlacesReadable(bool readable);
// A patched client: its places sit offset bytes on from the addresses above.
// Accesses of the automation land offset bytes back (Reads() keeps the
// address asked for); SetValue(), Value() and ChangeAt() keep naming the
// places by the addresses above.
void ShiftPlaces(uint32_t offset);
int32_t ClientProcess();
int32_t ClientWindow();
// The client hides the window it shows: the hidden window stays its own
// (WindowProcessId names the client), is no longer visible, and what is
// posted to it is traced " to <window>". With window, the client shows that
// top-level window of its own instead; with 0, it shows none until
// ShowClientWindowAt().
void HideClientWindowAt(int64_t time, int32_t window = 0);

// Lines of the run log, "<event>" or "<event> <fields>", with their time.
const std::vector<Entry>& LogLines();
// The events alone, in order.
std::vector<std::string> LogEvents();
// The cursor, in client coordinates of the game window.
int32_t CursorX();
// The most TimedWaits that were ever under way at once, one inside another.
int DeepestWait();
int32_t CursorY();
// The cursor put there without any input (where it stood before the run).
void PlaceCursor(int32_t x, int32_t y);
// The game window as real input would find it: its client area is 1024 x
// 640; it may be minimized, or other programs' windows may lie over it.
void SetGameMinimized(bool minimized);
void MinimizeGameAt(int64_t time);
// Restored by the player, as the game's own change: it may come inside a
// plain pause.
void RestoreGameAt(int64_t time);
// The windows over the game, the program's own and other programs', lie in
// one z-order: each shown goes on top of those before it.
// Covered whole (or uncovered whole) by another program's window on top;
// uncovering takes every other program's window away.
void SetGameCovered(bool covered);
void CoverGameAt(int64_t time, bool covered);
// Another program's window over part of the game, on top, in client
// coordinates: left <= x < right, top <= y < bottom.
struct Cover {
    int32_t left, top, right, bottom;
};
void CoverGameRect(const Cover& cover);
// The program's own windows. At Reset() the main window (218 x 390) stands
// where it opens, centred on a 1920 x 1080 screen, over a game centred there
// too, as players keep it: over the game's middle, and nothing else is there.
const Cover MainWindowAtOpening = {403, 125, 621, 515};
void ShowOwnWindow(const Cover& window);  // a box, the splash: on top
void ClearOwnWindows();                   // the main window moved off the game
// The program's windows come above every other program's, keeping their own
// order, as the main window does when the player opens it from the icon:
// another program's window shown before this then lies below ours.
void RaiseOwnWindows();
// The client was restored from minimized (by a double click posted to it).
bool GameRestored();
// The player presses a key, or moves the mouse (the cursor, in the game's
// client coordinates, ends at x, y).
// The system's tick count at virtual time 0 (a machine up for weeks).
void SetTickBase(uint32_t base);
// Each read of the tick count from now on gives 1 ms more than the one
// before, even at one virtual moment, as the real count moves on while the
// program runs between two reads.
void TickCountMovesEachRead(bool moves);
// stampedAhead: the system's stamp of it lies that many ms after the
// moment it came (the tick read just before the stamp).
void PlayerInputAt(int64_t time, int64_t stampedAhead = 0);
void PlayerMovesCursorAt(int64_t time, int32_t x, int32_t y);
// The game's window answers no message from..to (virtual ms): each question
// then takes its whole time-out and is traced as "no answer".
void HangGameBetween(int64_t from, int64_t to);
// A question asked from..to is answered only after that many ms (the asker
// held meanwhile); one whose time-out is no longer gets no answer.
void AnswerSlowlyBetween(int64_t from, int64_t to, uint32_t after);

// --- the program's folder (aobing.ini and the settings saved in it) -------
// Not touched by Reset(): tests of files call ResetFiles() themselves.
void ResetFiles();
// Name -> bytes; a name that is not there is a missing file.
std::map<std::string, std::string>& Files();
// Something by that name is there but cannot be read.
void SetUnreadable(const std::string& name, bool unreadable);
// The program dies during its n-th change of a file (1 = the first): a write
// leaves half its bytes, a move or removal does not happen, and nothing after
// it changes any file. 0: no cut.
void CutFileChangeAt(int n);
// Every change of that kind ("write" or "move") fails with this Win32 code.
void FailFileChangesWith(uint32_t code, const std::string& kind);
// Changes asked for, in order, cut or not: "write NAME", "move FROM TO",
// "remove NAME".
const std::vector<std::string>& FileChanges();
// The id OwnProcessId() gives (ResetFiles() sets 1000): a second copy of
// the program is the same code with another id.
void SetOwnProcessId(uint32_t id);
// Runs action once, right after the n-th change of a file has happened (as
// another program would, between two steps of the program's own).
void AfterFileChange(int n, std::function<void()> action);

// --- a client that runs with more rights than the program ---
// Opening the client's process is refused with access denied (its places
// cannot be read either), as for a game started as administrator.
void DenyAccess(bool denied);
// Every message posted from now on is refused with this Win32 error code;
// 0 lets them through again. What the trace shows stays as it was.
void RefusePosts(uint32_t code);

// --- the night as a player's PC spends it ---
// Pixels that one relative move of one unit carries the cursor (the pointer
// speed): 1 at Reset(), as under Wine.
void SetPointerSpeed(double pixelsPerUnit);
// Where the last glide's moves left the cursor, before it was set.
int32_t GlideEndX();
int32_t GlideEndY();
// SetCursorPos and SendInput return 0 from now on and the cursor stays, as on
// a locked or disconnected desktop; refused attempts are traced as "refused
// glide|cursor|inject ...".
void RefuseRealInput(bool refused);
void RefuseRealInputAt(int64_t time, bool refused);
// The session's notification, handled as a window event (the view ticks).
void LockDesktopAt(int64_t time, bool locked);
// The system sleeps at from and wakes at to: the suspend notification as a
// window event at from, then nothing at all (no tick, no message) while the
// clock and the tick count jump to to, then the resume notification (traced
// "resume"), then every timer that fell due meanwhile ticks once.
void SleepBetween(int64_t from, int64_t to);
// A resume notification alone, as the second of the two comes.
void ResumeAt(int64_t time);
// SetThreadExecutionState's calls show in the trace as "power 0x80000001".

// --- a player's screen ---
// One screen at percent of 96 DPI (100 at Reset()), with the game's window
// and the program each DPI-aware or not (neither at Reset()). The game's
// client area stays 1024 x 640 of its own pixels, where CursorX() and
// CursorY() and the covers lie; the cursor calls and hit tests scale the
// client points they pass by the calling thread's awareness now, as Windows
// does, and posted points they never scale.
void SetDisplayScale(int32_t percent);
void SetDpiAwareness(bool game, bool program);
// The calling thread's awareness now: the program's own, unless it took on
// the game's.
bool ThreadDpiAware();
// SHQueryUserNotificationState's answer (5, QUNS_ACCEPTS_NOTIFICATIONS, at
// Reset()), and whose window is in front (the program's at Reset()).
void SetNotificationState(int32_t state);
void NotificationStateAt(int64_t time, int32_t state);
void SetForeground(ForegroundHolder holder);
// The game's window on another virtual desktop.
void SetGameCloaked(bool cloaked);
void CloakGameAt(int64_t time, bool cloaked);

}  // namespace sim
