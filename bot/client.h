// The game client's lifecycle as the automation sees it: looked for, checked
// against the nine places, lost when it ends, found again when it is back.
#pragma once
#include <cstdint>
#include <string>

#include "bot/gamestate.h"

// Image name of the game client.
extern const char* const GameImageName;
// The client found, as a pair from one client: 0 until one is found (the
// window is -1 while its process shows no window yet).
extern int32_t GameProcessId;
extern int32_t GameWindowHandle;
// 1 while the client found does not hold the nine places where the
// automation expects them: nothing is sent to it then.
extern int32_t GameMismatch;

// The places of the client found, read and written at the addresses in use.
int32_t ReadPlace(GamePlace place);
int32_t WritePlace(GamePlace place, int32_t value);
int32_t WritePlaceText(GamePlace place, const std::string& text);
// True when every one of the nine places can be read in the client: a client
// of another build holds its data elsewhere.
bool AllPlacesReadable();
// The same, and when not: the Win32 error code of the first place that
// could not be read.
bool AllPlacesReadable(uint32_t& error);

// The first look, from the main window's set-up: tells the user when the
// game is not running and keeps looking every second until it is found.
void FirstLookForGameClient();
// One tick of the one-second look-out.
void GameClientPoll();

// After the system woke: the game is looked for again as at a client's
// return (process, window, nine places), without a loss in the log or the
// summary. The client found, even the same one, counts as found again; none
// found starts the one-second look-out.
void LookForGameClientAgain();

// Counts the clients found so far: a step that began with another value
// belongs to a client that is gone.
int32_t GameClientSerial();
// Counts the windows played so far: each client found and each window that
// a client showed in place of a hidden one. A step that began with another
// value played a screen that is no longer shown.
int32_t GameWindowSerial();
// From the 30-second tick: when the window held is hidden and its process
// shows another top-level window, that one is played from now on
// ("game-window-changed pid=N"). The client is the same one: no loss.
void FollowGameWindow();
// Forgets a client whose process ended or whose window is gone, and starts
// looking again; true while a client is known. Cheap: no snapshot.
bool KeepGameClient();
// True when input may go to GameWindowHandle and writes to GameProcessId:
// the window still belongs to that process and the process holds the nine
// places. Every input and write of the automation asks first.
bool GameInputAllowed();
// After a message was posted to the client: whether it went through. A
// client that refuses it for lack of rights is named in the log, once.
bool PostWentThrough();

// For tests that play several runs in one process: back to the start of a
// run, in which a client has or has not been found already.
void ResetGameClientHistory(bool clientFound);
