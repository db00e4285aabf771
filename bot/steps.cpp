#include "bot/steps.h"

#include "bot/client.h"

int32_t RoutineBusy = 0;
int32_t DSkillReady = 0;
int32_t MainWindowClosing = 0;

namespace {
// Counts the stops; a step that began before the last one is over.
int32_t Stops = 0;

bool ChainOpen = false;
StepTicket ChainStep = {0, 0};
}  // namespace

StepTicket BeginStep() {
    KeepGameClient();
    return {GameClientSerial(), Stops};
}

bool StepCutShort(const StepTicket& step) {
    // The steps wait with the window's messages flowing, so the window can be
    // closed under a suspended step; its controls then read as unchecked and
    // empty, and whatever the step did next would be guesswork.
    if (MainWindowClosing != 0) return true;
    if (step.run != Stops) return true;
    KeepGameClient();
    return GameClientSerial() != step.client;
}

void EndWaitingSteps() { ++Stops; }

bool ChainWaiting() { return ChainOpen && !StepCutShort(ChainStep); }

void BeginChain(const StepTicket& step) {
    ChainOpen = true;
    ChainStep = step;
}

void EndChain() { ChainOpen = false; }
