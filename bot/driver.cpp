// The unattended loop has no thread of its own: the start box, the button and
// three timers of the main window drive it, one event at a time.
#include "bot/driver.h"

#include "bot/gamestate.h"
#include "bot/input.h"
#include "bot/lobby.h"
#include "bot/match.h"
#include "bot/summary.h"
#include "gameio/runlog.h"

void StartStop() {
    if (IsChecked(启动1)) {
        LogEvent("start");
        SummaryStarts();
        WritePeriod(固定30秒, 30000);
        PlainPause(2000);
        // The lobby step tests the lobby itself, after its lobby wait.
        LobbyStep();
    } else {
        // D技能CD keeps counting the real cooldown, and a step suspended in a
        // wait is left to finish: it may stand between two clicks of a pick.
        WritePeriod(固定30秒, 0);
        WritePeriod(自动扔R, 0);
        LogEvent("stop");
        SummaryStops();
        LogEvent("summary", SummaryFields());
    }
}

void ThirtySecondTick() {
    // A client that has gone is dropped here and looked for again.
    const int32_t client = ClientOfStep();
    if (ReadPlace(GamePlace::LobbyFlag) == 1) {
        LobbyStep();
        if (StepCutShort(client)) return;
    }
    if (ReadPlace(GamePlace::InMatchFlag) == 1 && RoutineBusy == 0) {
        MovementRoutine();
        if (StepCutShort(client)) return;
    }
    ReviveCheck();
}

void DSkillCooldownTick() { DSkillReady = 1; }

void PickButtonClicked() { PickStep(); }

void AutomationExits() {
    LogEvent("exit");
    SummaryStops();
    LogEvent("summary", SummaryFields());
}
