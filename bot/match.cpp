// What the automation does while a match runs. The routines are entered from
// timer ticks and wait with the window's messages flowing, so other ticks can
// run inside them. RoutineBusy keeps one ultimate routine out of another and
// the movement out of a routine; bot/steps.h ends them all at a stop.
#include "bot/match.h"

#include "bot/gamestate.h"
#include "bot/input.h"
#include "bot/power.h"
#include "bot/summary.h"
#include "gameio/runlog.h"
#include "gameio/services.h"

namespace {
const int32_t DCooldownMilliseconds = 135100;

// Input meant for a match stays in it: a match can end inside any wait, and
// a key then lands in the lobby (F or R there is no revive and no ultimate,
// and may be some other command of the lobby's).
bool MatchGoesOn(const char* what) {
    if (ReadPlace(GamePlace::InMatchFlag) == 1) return true;
    LogEvent("skip", std::string("what=") + what + " reason=match-over");
    return false;
}

// Set on every way out once the routine has begun, so the flag never claims a
// routine that no longer runs.
bool AbandonRoutine(const StepTicket& step) {
    if (!StepCutShort(step)) return false;
    RoutineBusy = 0;
    return true;
}
}  // namespace

void UltimateRoutine() {
    // A walk's second press must land at the walk's point, not at ours.
    if (WalkPressing == 1) {
        LogEvent("skip", "what=ultimate reason=busy");
        return;
    }
    // A short 自动扔R period would otherwise start the routine inside its own
    // 8 s wait, press B each time and never reach R.
    if (RoutineBusy == 1) return;
    const StepTicket step = BeginStep("ultimate");
    if (ReadPlace(GamePlace::PickedHeroId) != HeroUltraman &&
        ReadPlace(GamePlace::PickedHeroId) != HeroIceGirl) {
        return;
    }
    RoutineBusy = 1;
    PressKey(KeyB);
    WaitSeconds(8);
    if (AbandonRoutine(step)) return;
    bool withD = false;
    if (!MatchGoesOn("ultimate")) {
        RoutineBusy = 0;
        return;
    }
    if (DSkillReady == 1) {
        withD = PressKey(KeyD);
        // A D that did not reach the game (it did not answer, or is gone)
        // leaves the skill ready for the next routine. Only the first write
        // starts the timer; later ones keep its phase.
        if (withD) {
            WritePeriod(D技能CD, DCooldownMilliseconds);
            DSkillReady = 0;
        }
        PlainPause(300);
    }
    if (withD && !MatchGoesOn("ultimate")) {
        RoutineBusy = 0;
        return;
    }
    // A minimized game stays minimized: the double click would restore it,
    // and the glide would only walk the player's pointer. The keys go.
    if (!GameMinimized("glide")) {
        LeftDoubleClickAt(931, 550);
        PlainPause(50);
        // R is cast at the cursor (smart casting), so the real cursor goes
        // there, when the player's hand is off the mouse; R is posted either
        // way.
        if (CursorMayGoTo("glide", 512, 349)) GlideCursorTo("glide", 512, 349);
    }
    PlainPause(50);
    bool cast = false;
    if (MatchGoesOn("ultimate")) {
        cast = PressKey(KeyR);
        PlainPause(100);
        if (MatchGoesOn("ultimate")) PressKey(KeyF1);
    }
    RoutineBusy = 0;
    if (cast) {
        LogEvent("ultimate", withD ? "d=1" : "d=0");
        CountFor(Tally::Ultimates);
    }
}

void AutoUltimateTick() {
    if (PowerHoldsInput()) return;
    if (ReadPlace(GamePlace::InMatchFlag) != 1) return;
    if (IsChecked(选择框7)) return;
    UltimateRoutine();
}

void MovementRoutine() {
    if (WalkPressing == 1) {
        LogEvent("skip", "what=move reason=busy");
        return;
    }
    const StepTicket step = BeginStep("move");
    bool force = IsChecked(强力移动);
    int32_t r = RandomInt(0, 1);
    PressKey(KeyB);
    WaitSeconds(8);
    if (StepCutShort(step) || !MatchGoesOn("move")) return;
    int32_t x = r == 1 ? 850 : 1006;
    int32_t y = r == 1 ? 476 : 627;
    bool sent = false;
    if (force) {
        // The real cursor and button act on whatever is in front: with the
        // game covered or minimized the order is not given at all.
        if (GameShowsAt("move", 850, 476)) {
            // A cursor that the system refuses to move stands elsewhere: the
            // presses would land there.
            const bool placed = GlideCursorTo("move", 850, 476);
            PlainPause(10);
            if (r == 1) {
                if (placed) sent = InjectedDoubleClick(MouseButton::Right, 850, 476, step);
                if (StepCutShort(step)) return;
            } else {
                sent = RightClickAt(x, y);
            }
        }
    } else {
        sent = RightClickAt(x, y);
    }
    if (sent) {
        LogEvent("move", std::string(force ? "mode=force" : "mode=post") + " point=" + std::to_string(x) + "," +
                             std::to_string(y));
    }
    WaitSeconds(5);
    if (StepCutShort(step) || !MatchGoesOn("move")) return;
    PressKey(KeyS);
}

void ReviveCheck() {
    if (!IsChecked(重生技能)) return;
    BeginStep("revive");
    if (ReadPlace(GamePlace::HeroLifeValue) != 0) return;
    // The check runs on every 30 s tick, in the lobby too.
    if (MatchGoesOn("revive") && PressKey(KeyF)) {
        LogEvent("revive");
        CountFor(Tally::Revives);
    }
}
