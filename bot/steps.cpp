#include "bot/steps.h"

#include "bot/client.h"

int32_t RoutineBusy = 0;
int32_t DSkillReady = 0;
int32_t MainWindowClosing = 0;
int32_t WalkPressing = 0;

namespace {
// Counts the stops; a step that began before the last one is over.
int32_t Stops = 0;
// Counts the steps ended early (the game did not answer an input, or was
// minimized before a double click).
int32_t Endings = 0;
// The step that input is sent for now.
StepTicket Current = {0, 0, 0, "step"};

bool ChainOpen = false;
StepTicket ChainStep = {0, 0, 0, "step"};

bool Held = false;
StepTicket HeldStep = {0, 0, 0, "step"};
}  // namespace

StepTicket BeginStep(const char* name) {
    KeepGameClient();
    Current = TicketNow(name);
    return Current;
}

StepTicket TicketNow(const char* name) { return {GameWindowSerial(), Stops, Endings, name}; }

bool RunCutShort(const StepTicket& step) {
    // The steps wait with the window's messages flowing, so the window can be
    // closed under a suspended step; its controls then read as unchecked and
    // empty, and whatever the step did next would be guesswork.
    if (MainWindowClosing != 0) return true;
    if (step.run != Stops) return true;
    KeepGameClient();
    return GameWindowSerial() != step.client;
}

bool StepCutShort(const StepTicket& step) {
    // Input that a hung game did not take is not sent later either: it would
    // land on whatever screen the game shows when it recovers. A step that a
    // minimized game held back starts again, from its start, once the game
    // shows (a lobby step at a later tick, a pick as soon as it is seen).
    if (RunCutShort(step) || step.endings != Endings) return true;
    Current = step;
    return false;
}

const char* EndCurrentStep() {
    ++Endings;
    return Current.name;
}

bool CurrentStepEnded() { return Current.endings != Endings; }

void EndWaitingSteps() { ++Stops; }

bool ChainWaiting() { return ChainOpen && !StepCutShort(ChainStep); }

void BeginChain(const StepTicket& step) {
    ChainOpen = true;
    ChainStep = step;
}

void EndChain() { ChainOpen = false; }

void HoldStepBack(const StepTicket& step) {
    Held = true;
    HeldStep = step;
}

bool HeldBackStep(StepTicket& step) {
    if (Held) step = HeldStep;
    return Held;
}

void ForgetHeldBackStep() { Held = false; }

void ResetStepRules() {
    Stops = 0;
    Endings = 0;
    Current = {0, 0, 0, "step"};
    ChainOpen = false;
    ChainStep = Current;
    Held = false;
    HeldStep = Current;
    WalkPressing = 0;
    MainWindowClosing = 0;
}
