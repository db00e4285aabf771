// From the lobby into a match with the hero chosen in the window. Every test
// reads the client afresh: its state moves on while the steps wait.
#include "bot/lobby.h"

#include "bot/gamestate.h"
#include "bot/input.h"
#include "bot/match.h"
#include "bot/power.h"
#include "bot/summary.h"
#include "gameio/runlog.h"
#include "gameio/services.h"

namespace {
const int32_t PickPointX = 745;
const int32_t PickPointY = 418;

int32_t WantedHero() { return IsChecked(单选框1) ? HeroUltraman : HeroIceGirl; }

std::string HeroField(int32_t hero) { return "hero=" + std::to_string(hero); }

// The 自动扔R period for N seconds in 编辑框3, formed in floating point. A
// value out of range becomes the integer-indefinite value, as the processor's
// truncating conversion gives it, and so stops the timer like any negative.
int32_t UltimatePeriod(int32_t seconds) {
    double period = seconds * 1000.0 - 5000.0;
    if (!(period > -2147483649.0 && period < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(period);
}

// The lobby step proper, inside its chain.
void LobbyChain() {
    const StepTicket step = BeginStep("lobby");
    // The trial ends on a double click: not begun at all on a minimized game.
    if (IsChecked(自动领取专属) && DoubleClickLeavesGameAlone()) ExclusiveTrialStep();
    WaitSeconds(NumberInBox(编辑框1));
    if (StepCutShort(step)) return;
    if (ReadPlace(GamePlace::LobbyFlag) != 1) return;
    if (ReadPlace(GamePlace::LobbyBlockFlag) == 1) return;
    bool sent = LeftDoubleClickAt(543, 51);
    PlainPause(100);
    WriteToGame(GamePlace::LobbyOption, 1);
    PlainPause(100);
    // The client may put the option back; a second write settles it.
    if (ReadPlace(GamePlace::LobbyOption) != 1) WriteToGame(GamePlace::LobbyOption, 1);
    PlainPause(100);
    if (LeftDoubleClickAt(931, 420) && sent) LogEvent("lobby");
    WaitSeconds(NumberInBox(编辑框2));
    if (StepCutShort(step)) return;
    PickStep();
}
}  // namespace

// A lobby wait as long as the 30-second tick, or longer, would otherwise let
// each tick start another lobby step inside the waiting one, none of them
// ever reaching its click.
void LobbyStep() {
    if (PowerHoldsInput() || ChainWaiting()) return;
    BeginChain(BeginStep("lobby"));
    LobbyChain();
    EndChain();
}

void ExclusiveTrialStep() {
    bool sent = LeftClickAt(907, 95);
    PlainPause(10);
    LeftClickAt(344, 93);
    PlainPause(10);
    WriteTextToGame(GamePlace::ExclusiveNameText,
                    IsChecked(单选框1) ? ExclusiveNameUltraman : ExclusiveNameIceGirl);
    PlainPause(100);
    LeftClickAt(96, 300);
    PlainPause(10);
    PressKey(KeyEnter);
    PlainPause(10);
    PressKey(KeyEsc);
    PlainPause(100);
    LeftDoubleClickAt(509, 93);
    PlainPause(10);
    RightClickAt(92, 210);
    PlainPause(10);
    if (PressKey(KeyEsc) && sent) LogEvent("trial");
}

void PickStep() {
    const StepTicket step = BeginStep("pick");
    // A 0 read after the pick then means that nothing was picked this time.
    WriteToGame(GamePlace::PickedHeroId, 0);
    if (ReadPlace(GamePlace::PickScreenFlag) != 1) {
        WaitSeconds(3);
        if (StepCutShort(step)) return;
    }
    int32_t hero = WantedHero();
    bool clicked = hero == HeroUltraman ? LeftDoubleClickAt(817, 265) : LeftDoubleClickAt(670, 198);
    if (clicked) LogEvent("pick", HeroField(hero));
    PlainPause(50);
    LeftDoubleClickAt(PickPointX, PickPointY);
    WaitSeconds(10);
    if (StepCutShort(step)) return;
    if (ReadPlace(GamePlace::PickedHeroId) != 0) {
        MatchEntryCheck();
        return;
    }
    if (ReadPlace(GamePlace::PickConfirmFlag) == 1) {
        bool first = LeftClickAt(426, 429);
        PlainPause(10);
        if (LeftClickAt(749, 409) && first) LogEvent("pick-confirm");
    } else {
        RandomPick();
        PlainPause(100);
    }
    // A game that hung on the second attempt is not checked for its hero.
    if (StepCutShort(step)) return;
    MatchEntryCheck();
}

void RandomPick() {
    struct { int32_t x, y; } const points[] = {{237, 334}, {241, 204}, {385, 195}};
    int32_t r = RandomInt(0, 2);
    if (LeftDoubleClickAt(points[r].x, points[r].y)) LogEvent("pick-random", "point=" + std::to_string(r));
    PlainPause(50);
    LeftDoubleClickAt(PickPointX, PickPointY);
}

void MatchEntryCheck() {
    const StepTicket step = BeginStep("pick");
    // A match still loading is left to the timer ticks.
    if (ReadPlace(GamePlace::InMatchFlag) != 1) return;
    int32_t loaded = ReadPlace(GamePlace::PickedHeroId);
    if (loaded == WantedHero()) {
        LogEvent("match", HeroField(loaded));
        CountFor(Tally::Matches);
        UltimateRoutine();
        // A first ultimate that the game's silence cut short still leaves
        // the match to 自动扔R.
        if (RunCutShort(step)) return;
        // 按钮1 picks while stopped, too; the stopped program stays stopped.
        if (!IsChecked(启动1)) {
            LogEvent("skip", "what=auto-r reason=stopped");
            return;
        }
        WritePeriod(自动扔R, UltimatePeriod(NumberInBox(编辑框3)));
        return;
    }
    // Leaving takes a double click: not begun on a minimized game.
    if (DoubleClickLeavesGameAlone()) {
        bool sent = PressKey(KeyEsc);
        PlainPause(50);
        LeftDoubleClickAt(509, 385);
        PlainPause(50);
        if (PressKey(KeyEnter) && sent) {
            LogEvent("wrong-hero", HeroField(loaded));
            CountFor(Tally::WrongHeroes);
        }
    }
    WritePeriod(自动扔R, 0);
}
