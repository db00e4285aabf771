// The rules that keep the automation's steps apart. The steps wait with the
// window's messages flowing, so a tick, a click or the stop key can run while
// one of them is suspended in a wait. Every step that waits notes what it
// began with and asks after each wait whether it may go on; every entry
// point that starts a step asks whether another one is waiting.
#pragma once
#include <cstdint>

// 1 from the start of the ultimate routine to its end: the 30-second tick
// makes no movement meanwhile, and no routine starts inside it.
extern int32_t RoutineBusy;
// 1 when the D skill may be pressed again; the D技能CD tick sets it.
extern int32_t DSkillReady;
// Set when the main window starts being destroyed; a step that resumes after
// a wait then sends nothing more and ends.
extern int32_t MainWindowClosing;

// 1 from a force walk's first real press to its second: the second press
// lands at the walk's own point, so no routine and no other walk may move
// the cursor in the gap between them.
extern int32_t WalkPressing;

// What a step began with: the client it plays, the run it belongs to, and
// the steps ended early so far.
struct StepTicket {
    int32_t client;    // GameWindowSerial() when the step began
    int32_t run;       // the stops counted when the step began
    int32_t endings;   // steps ended early: a game that did not answer, a minimized game
    const char* name;  // "lobby", "pick", "move", "ultimate", "revive"
};

// The step named becomes the one that input is sent for.
StepTicket BeginStep(const char* name = "step");
// What a step beginning now would begin with, without making it the one
// that input is sent for: for a step kept to run later.
StepTicket TicketNow(const char* name);
// True once the step must end and send nothing more: the window is closing,
// the client it began with is gone or another has been found meanwhile, the
// client's window it began with gave way to another one, the
// player stopped the automation since it began, or the game stopped
// responding to one of its inputs, or was minimized before a double click. While false, the step is again the one
// that input is sent for (a step that began inside its wait has ended).
bool StepCutShort(const StepTicket& step);
// The same without the game's silence: for what must still happen after a
// step that a hang cut short, within a run that goes on.
bool RunCutShort(const StepTicket& step);

// The current step sends nothing more: the game did not answer before one of
// its inputs, or a double click would restore the minimized game. Gives the
// step's name for the log.
const char* EndCurrentStep();
// True once the current step has been so ended.
bool CurrentStepEnded();

// The player stopped the automation: every step waiting now ends at its next
// check, and none of them resumes into a later run.
void EndWaitingSteps();

// One lobby chain at a time: a lobby step with the trial, pick and match-entry
// check it leads to, or a pick that 按钮1 started. A chain cut short counts no
// longer, so a new start is not kept waiting for it to unwind; a chain that
// begins meanwhile runs inside the old one's wait and ends before it.
bool ChainWaiting();
void BeginChain(const StepTicket& step);
void EndChain();

// A pick or match-entry check that the minimized game held back, kept to run
// again from its start once the game shows (bot/lobby.h): what it began
// with. One at a time; a later one replaces it.
void HoldStepBack(const StepTicket& step);
// False when none is held back.
bool HeldBackStep(StepTicket& step);
void ForgetHeldBackStep();

// For tests that play several runs in one process: no stop counted, no
// chain open, no step held back, no walk pressing, the window open.
void ResetStepRules();
