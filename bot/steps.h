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

// What a step began with: the client it plays and the run it belongs to.
struct StepTicket {
    int32_t client;  // GameClientSerial() when the step began
    int32_t run;     // the stops counted when the step began
};

StepTicket BeginStep();
// True once the step must end and send nothing more: the window is closing,
// the client it began with is gone or another has been found meanwhile, or
// the player stopped the automation since it began.
bool StepCutShort(const StepTicket& step);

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
