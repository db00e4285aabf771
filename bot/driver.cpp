// The unattended loop has no thread of its own: the start box, the button and
// three timers of the main window drive it, one event at a time.
#include "bot/driver.h"

#include "bot/gamestate.h"
#include "bot/input.h"
#include "bot/lobby.h"
#include "bot/match.h"
#include "bot/power.h"
#include "bot/responsive.h"
#include "bot/steps.h"
#include "bot/summary.h"
#include "gameio/runlog.h"

namespace {
int32_t Stops = 0;
}  // namespace

void StartStop(const char* stopReason) {
    if (IsChecked(启动1)) {
        LogEvent("start");
        SummaryStarts();
        KeepAwakeFollowsPlay();
        WritePeriod(固定30秒, 30000);
        PlainPause(2000);
        // The lobby step tests the lobby itself, after its lobby wait; it
        // does nothing while a chain is waiting already.
        LobbyStep();
    } else {
        // Steps waiting now end at their next check: nothing is sent after
        // the player said stop, and none arms 自动扔R again. D技能CD keeps
        // counting the real cooldown.
        EndWaitingSteps();
        WritePeriod(固定30秒, 0);
        WritePeriod(自动扔R, 0);
        ++Stops;
        LogEvent("stop", stopReason ? std::string("reason=") + stopReason : std::string());
        SummaryStops();
        LogEvent("summary", SummaryFields());
        KeepAwakeFollowsPlay();
    }
}

int32_t StopsMade() { return Stops; }

void ThirtySecondTick() {
    // Just woken, the game may not be back yet: the settle time passes first.
    if (PowerHoldsInput()) return;
    // A client that has gone is dropped here and looked for again; one that
    // hid its window for another is played in the new one, from this tick
    // on, and steps begun in the old one end at their next check.
    FollowGameWindow();
    const StepTicket step = BeginStep("tick");
    RecheckSilentGame();
    // The selection screen is no lobby: a pick that the minimized game held
    // back is taken up here when the view's look did not see the game
    // restored first. It took the tick's time; the next tick does the rest.
    if (ResumeHeldBackPick()) return;
    if (ReadPlace(GamePlace::LobbyFlag) == 1) {
        LobbyStep();
        if (StepCutShort(step)) return;
    }
    if (ReadPlace(GamePlace::InMatchFlag) == 1 && RoutineBusy == 0) {
        MovementRoutine();
        if (StepCutShort(step)) return;
    }
    ReviveCheck();
}

void DSkillCooldownTick() { DSkillReady = 1; }

void PickButtonClicked() {
    if (PowerHoldsInput()) {
        LogEvent("skip", "what=pick reason=waking");
        return;
    }
    // In a match the pick would clear the hero, click the battlefield and
    // then leave the match over a hero it took for the wrong one.
    if (ReadPlace(GamePlace::InMatchFlag) == 1) {
        LogEvent("skip", "what=pick reason=in-match");
        return;
    }
    if (ChainWaiting()) {
        LogEvent("skip", "what=pick reason=busy");
        return;
    }
    BeginChain(BeginStep("pick"));
    PickStep();
    EndChain();
}

void AutomationExits(const std::string& reason) {
    LogEvent("exit", reason.empty() ? "" : "reason=" + reason);
    SummaryStops();
    LogEvent("summary", SummaryFields());
    // Play ends with the window, whatever the box still says.
    KeepAwakeEnds();
}
