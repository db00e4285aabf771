// Players leave the program running for hours while the client comes and
// goes: it starts late, crashes, is started again, or is patched so that its
// data no longer sits at the nine places. The automation keeps one client at
// a time and drops it the moment its window is gone.
#include "bot/client.h"

#include <cstdio>
#include <string>

#include "bot/gamestate.h"
#include "bot/summary.h"
#include "bot/window.h"
#include "gameio/discovery.h"
#include "gameio/display.h"
#include "gameio/memory.h"
#include "gameio/posting.h"
#include "gameio/runlog.h"
#include "gameio/services.h"

const char* const GameImageName = "300.exe";
int32_t GameProcessId = 0;
int32_t GameWindowHandle = 0;
int32_t GameMismatch = 0;

namespace {
const char* const HintTitle = "提示";
const int32_t PollPeriod = 1000;

int32_t Serial = 0;
// Windows followed within a client (FollowGameWindow).
int32_t WindowChanges = 0;
bool FoundOnce = false;
// The client last told that it does not match, so each is told once.
int32_t MismatchToldTo = 0;
// Likewise for a client that runs with more rights than the program.
int32_t DeniedToldTo = 0;
// The client whose refusal of a posted message is in the log already.
int32_t RefusalLoggedFor = 0;

// The process is the window's owner: with two clients running, the first
// process in the snapshot need not be the one whose window is on top, and a
// pair from two clients would send input to one and read the other.
bool TakeGameClientIfFound() {
    int32_t window = FindProcessWindow(GameImageName);
    if (window <= 0) return false;
    uint32_t processId = WindowProcessId(window);
    if (processId == 0) return false;
    GameWindowHandle = window;
    GameProcessId = static_cast<int32_t>(processId);
    GameMismatch = 0;
    FoundOnce = true;
    ++Serial;
    // A scaled display is where the cursor and the game may disagree: the
    // game's DPI and awareness tell, in a player's log, which case it was.
    const WindowScaling scaling = WindowDpi(window);
    char fields[96];
    std::snprintf(fields, sizeof fields, "pid=%u window=%08X dpi=%d aware=%d", static_cast<unsigned>(processId),
                  static_cast<unsigned>(window), static_cast<int>(scaling.dpi), scaling.aware ? 1 : 0);
    LogEvent("game-found", fields);
    return true;
}

// Marked before the box opens: ticks run while it is open, and none of them
// may act on this client.
void CheckClientBuild() {
    uint32_t error = 0;
    GameMismatch = AllPlacesReadable(error) ? 0 : 1;
    if (GameMismatch == 0) return;
    const std::string fields = "pid=" + std::to_string(GameProcessId) + " code=" + std::to_string(error);
    // A game started as administrator cannot be opened at all: no patch
    // helps there, so the player is told what does.
    if (error == AccessDeniedError) {
        LogEvent("game-denied", fields);
        if (DeniedToldTo == GameProcessId) return;
        DeniedToldTo = GameProcessId;
        ShowMessage("游戏以管理员身份运行，脚本无法读取游戏数据。请以管理员身份运行脚本！", 0, std::string(HintTitle));
        return;
    }
    LogEvent("game-mismatch", fields);
    if (MismatchToldTo == GameProcessId) return;
    MismatchToldTo = GameProcessId;
    ShowMessage("游戏版本与脚本不符，无法读取游戏数据，脚本不会操作游戏！", 0, std::string(HintTitle));
}

void ForgetGameClient() {
    LogEvent("game-lost", "pid=" + std::to_string(GameProcessId));
    CountFor(Tally::Losses);
    GameProcessId = 0;
    GameWindowHandle = 0;
    GameMismatch = 0;
    ++Serial;
    WritePeriod(判断游戏, PollPeriod);
}
}  // namespace

void FirstLookForGameClient() {
    if (!ProcessExists(GameImageName)) {
        ShowMessage("游戏未运行，请运行游戏！脚本会自动初始化！", 0, std::string(HintTitle));
        WritePeriod(判断游戏, PollPeriod);
        return;
    }
    // Running but still without its window: the user has nothing to do, so
    // the look-out goes on without a word.
    if (!TakeGameClientIfFound()) {
        WritePeriod(判断游戏, PollPeriod);
        return;
    }
    CheckClientBuild();
}

void GameClientPoll() {
    if (!ProcessExists(GameImageName)) return;
    bool firstClient = !FoundOnce;
    if (!TakeGameClientIfFound()) return;
    // Stopped before any box opens, so that no tick arrives while it is open.
    WritePeriod(判断游戏, 0);
    CheckClientBuild();
    // A client found again after a loss is taken without a word: the user
    // may be away, and the automation goes on by itself.
    if (firstClient && GameMismatch == 0) ShowMessage("脚本初始化成功！", 0, std::string(HintTitle));
}

void LookForGameClientAgain() {
    // A look-out already running goes on as it would have.
    if (GameProcessId == 0) {
        GameClientPoll();
        return;
    }
    // The client may have ended, or been started again, while the system
    // slept, and the window handle kept may name another window by now.
    GameProcessId = 0;
    GameWindowHandle = 0;
    GameMismatch = 0;
    if (ProcessExists(GameImageName) && TakeGameClientIfFound()) {
        CheckClientBuild();
        return;
    }
    ++Serial;
    WritePeriod(判断游戏, PollPeriod);
}

namespace {
uint32_t GameProcess() { return static_cast<uint32_t>(GameProcessId); }
}  // namespace

int32_t ReadPlace(GamePlace place) { return ReadGameInt(GameProcess(), PlaceAddress(place)); }

int32_t WritePlace(GamePlace place, int32_t value) {
    return WriteGameInt(GameProcess(), PlaceAddress(place), value);
}

int32_t WritePlaceText(GamePlace place, const std::string& text) {
    return WriteGameText(GameProcess(), PlaceAddress(place), text);
}

bool AllPlacesReadable() {
    uint32_t error = 0;
    return AllPlacesReadable(error);
}

bool AllPlacesReadable(uint32_t& error) {
    error = 0;
    for (int32_t i = 0; i < PlaceCount; ++i)
        if (!GameAddressReadable(GameProcess(), PlaceAddress(static_cast<GamePlace>(i)), error)) return false;
    return true;
}

int32_t GameClientSerial() { return Serial; }

int32_t GameWindowSerial() { return Serial + WindowChanges; }

// A client that hides a login or update window and shows its main window
// would otherwise get a night of input posted into a window nobody sees:
// the post succeeds, the hidden window answers, and nothing is logged. A
// hidden window with nothing else shown (the client minimized to the tray,
// say) is kept: there is nothing better to play.
void FollowGameWindow() {
    if (!KeepGameClient() || WindowVisible(GameWindowHandle)) return;
    const int32_t window = VisibleProcessWindow(static_cast<uint32_t>(GameProcessId));
    if (window <= 0 || window == GameWindowHandle) return;
    GameWindowHandle = window;
    ++WindowChanges;
    LogEvent("game-window-changed", "pid=" + std::to_string(GameProcessId));
}

bool KeepGameClient() {
    if (GameProcessId == 0) return false;
    if (WindowProcessId(GameWindowHandle) == static_cast<uint32_t>(GameProcessId)) return true;
    ForgetGameClient();
    return false;
}

bool GameInputAllowed() { return KeepGameClient() && GameMismatch == 0; }

bool PostWentThrough() {
    const uint32_t refusal = PostRefusal();
    if (refusal == AccessDeniedError && RefusalLoggedFor != GameProcessId) {
        RefusalLoggedFor = GameProcessId;
        LogEvent("error", "what=input-refused pid=" + std::to_string(GameProcessId) + " code=" +
                              std::to_string(refusal));
    }
    return refusal == 0;
}

void ResetGameClientHistory(bool clientFound) {
    Serial = 0;
    WindowChanges = 0;
    FoundOnce = clientFound;
    MismatchToldTo = 0;
    DeniedToldTo = 0;
    RefusalLoggedFor = 0;
}
