#include "bot/responsive.h"

#include <string>

#include "bot/client.h"
#include "bot/steps.h"
#include "gameio/posting.h"
#include "gameio/runlog.h"
#include "gameio/waits.h"

namespace {
// A responsive game answers in a few milliseconds. The system's own
// not-responding test waits 5 s, long enough for a lobby step's clicks to
// pile up, and the question holds our own window while it is asked.
const uint32_t AnswerTimeout = 500;

// The client in a silent episode, 0 when none, and since when.
int32_t SilentClient = 0;
uint32_t SilentSince = 0;

std::string PidField(int32_t processId) { return "pid=" + std::to_string(processId); }
}  // namespace

namespace {
bool GameAnswers() {
    if (!WindowAnswers(GameWindowHandle, AnswerTimeout)) return false;
    if (SilentClient != 0 && SilentClient == GameProcessId) LogEvent("game-responding", PidField(SilentClient));
    SilentClient = 0;
    return true;
}
}  // namespace

bool GameTakesInput() {
    if (CurrentStepEnded()) return false;
    if (GameAnswers()) return true;
    if (SilentClient != GameProcessId) {
        SilentClient = GameProcessId;
        SilentSince = TickCount();
        LogEvent("game-not-responding", PidField(SilentClient));
    }
    LogEvent("skip", std::string("what=") + EndCurrentStep() + " reason=not-responding");
    return false;
}

void RecheckSilentGame() {
    if (GameNotResponding() && GameInputAllowed()) GameAnswers();
}

bool GameNotResponding() { return SilentClient != 0 && SilentClient == GameProcessId; }

uint32_t GameNotRespondingSince() { return GameNotResponding() ? SilentSince : 0; }

void ResetGameSilence() {
    SilentClient = 0;
    SilentSince = 0;
}
