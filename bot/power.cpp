// The system's power and session notifications, as the automation takes them.
#include "bot/power.h"

#include <string>

#include "bot/client.h"
#include "bot/steps.h"
#include "bot/summary.h"
#include "bot/window.h"
#include "gameio/power.h"
#include "gameio/runlog.h"
#include "gameio/waits.h"

namespace {
bool Chosen = true;
// What the system was last asked: nothing asked reads as the system's own
// default, which is no request at all.
bool AskedAwake = false;

bool Locked = false;
bool CursorHeldByLock = false;

// From the suspend notification until the resume.
bool Asleep = false;
bool SuspendSeen = false;
uint32_t SuspendedAt = 0;
// From the resume until the settle time has passed and the game was looked
// for again.
bool Settling = false;
uint32_t SettleEndsAt = 0;

void AskAwake(bool awake) {
    if (awake == AskedAwake) return;
    AskedAwake = awake;
    // The display is left to the player's power plan: only the system is
    // kept from sleeping.
    SetExecutionState(awake ? ExecutionContinuous | ExecutionSystemRequired : ExecutionContinuous);
    LogEvent("power", std::string("what=keep-awake state=") + (awake ? "on" : "off"));
}
}  // namespace

bool KeepAwakeChosen() { return Chosen; }

void ChooseKeepAwake(bool chosen) {
    Chosen = chosen;
    KeepAwakeFollowsPlay();
}

void KeepAwakeFollowsPlay() { AskAwake(Chosen && ReadChecked(启动1) != 0); }

void KeepAwakeEnds() { AskAwake(false); }

void DesktopLockChanged(bool locked) {
    if (locked == Locked) return;
    Locked = locked;
    CursorHeldByLock = false;
    LogEvent("desktop", locked ? "what=locked" : "what=unlocked");
}

bool DesktopLocked() { return Locked; }

bool DesktopLockHoldsCursor() { return Locked && CursorHeldByLock; }

void NoteCursorHeldByLock() {
    if (Locked) CursorHeldByLock = true;
}

void PowerSuspending() {
    LogEvent("power", "what=suspend");
    // The wait in progress ends by the tick count the moment the system
    // wakes, into a client that is only just waking: the step ends here.
    EndWaitingSteps();
    Asleep = true;
    SuspendSeen = true;
    SuspendedAt = TickCount();
    Settling = false;
}

void PowerResumed() {
    // The second of the two notifications, which may come long after the
    // first (when the player first touches a PC that woke by itself).
    if (!SuspendSeen) return;
    SuspendSeen = false;
    Asleep = false;
    LogEvent("power", "what=resume slept=" + std::to_string((TickCount() - SuspendedAt) / 1000));
    CountFor(Tally::Sleeps);
    Settling = true;
    SettleEndsAt = TickCount() + SettleAfterResume;
}

bool PowerHoldsInput() {
    if (Asleep) return true;
    if (!Settling) return false;
    if (static_cast<int32_t>(TickCount() - SettleEndsAt) < 0) return true;
    Settling = false;
    LookForGameClientAgain();
    // A sleep that came between the lobby's confirm and the pick wakes on
    // the selection screen, which no tick plays: the pick is kept for the
    // view's next look, as one that a minimized game held back.
    if (ReadChecked(启动1) != 0 && GameInputAllowed() && ReadPlace(GamePlace::PickScreenFlag) == 1)
        HoldStepBack(TicketNow("pick"));
    return false;
}

uint32_t SettleLeftMilliseconds() {
    if (Asleep) return SettleAfterResume;
    if (!Settling) return 0;
    const int32_t left = static_cast<int32_t>(SettleEndsAt - TickCount());
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

int32_t SleepsCounted() { return SummaryCount(Tally::Sleeps); }

void ResetPowerState() {
    Chosen = true;
    AskedAwake = false;
    Locked = false;
    CursorHeldByLock = false;
    Asleep = false;
    SuspendSeen = false;
    SuspendedAt = 0;
    Settling = false;
    SettleEndsAt = 0;
}
