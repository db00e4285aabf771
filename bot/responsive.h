// Whether the game takes its input now. A client that hangs (a loading stall,
// a freeze) stops taking its messages; what is posted meanwhile piles up in
// its queue and runs all at once when it recovers, on whatever screen it then
// shows. So every input of a step first asks the game, and a step that meets
// the silence sends nothing more.
#pragma once
#include <cstdint>

// True when the game's window answered just now, within half a second, and
// the current step has not met its silence. Otherwise the current step ends
// as a cut-short one does, with one "skip what=<step> reason=not-responding"
// line; the first silence of an episode writes "game-not-responding pid=N",
// the first answer after it "game-responding pid=N".
bool GameTakesInput();
// Asks a game in such an episode again, without any step: an answer ends the
// episode ("game-responding pid=N") even when no step has input to send.
void RecheckSilentGame();
// True while the client found is in such an episode, and the tick count at
// which the episode began.
bool GameNotResponding();
uint32_t GameNotRespondingSince();
// For tests that play several runs in one process.
void ResetGameSilence();
