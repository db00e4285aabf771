// The platform calls of the automation, played against a virtual clock and a
// scripted client. Nothing here touches the real system.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "bot/client.h"
#include "bot/input.h"
#include "bot/driver.h"
#include "bot/responsive.h"
#include "bot/steps.h"
#include "bot/summary.h"
#include "bot/match.h"
#include "bot/power.h"
#include "gameio/discovery.h"
#include "gameio/display.h"
#include "gameio/keyboard.h"
#include "gameio/memory.h"
#include "gameio/mouse.h"
#include "gameio/posting.h"
#include "gameio/power.h"
#include "gameio/runlog.h"
#include "gameio/services.h"
#include "gameio/waits.h"
#include "sim.h"

namespace sim {
namespace {

struct Timer {
    int32_t period = 0;
    int64_t next = -1;
    uint64_t armed = 0;  // order of arming, for ticks due at the same moment
};

struct Pending {
    int64_t time;
    uint64_t order;
    std::string label;
    std::function<void()> action;
};

struct ControlState {
    bool checked = false;
    std::string text;
};

int64_t Clock = 0;
int64_t Horizon = INT64_MAX;  // no tick after it inside RunUntil()
uint64_t Order = 0;
bool WindowGone = false;
size_t ReadsAtClose = 0;
std::vector<Entry> Log;
std::vector<Read> ReadLog;
std::vector<Entry> RunLog;
Timer Timers[ControlCount];
ControlState Controls[ControlCount];
std::vector<Pending> UserActions;
std::vector<Pending> GameChanges;
int32_t CursorCX = 0;
int32_t CursorCY = 0;
int64_t ChangeTime = -1;  // while a scheduled change applies: its own due time
int WaitDepth = 0;        // TimedWaits under way, one inside the other
int Deepest = 0;
bool Minimized = false;
// The windows over the game, the program's own and other programs', in
// client coordinates, top of the z-order first.
struct ScreenWindow {
    Cover rect;
    bool own;
};
std::vector<ScreenWindow> Stack;
// The player's last key or mouse input and our own last injected input, in
// virtual time; the system's last-input time is the later of the two.
const int64_t Never = -600000;
int64_t PlayerInput = Never;
int64_t OwnInjection = Never;
// What the system's tick count read when the virtual clock was at 0.
uint32_t TickBase = 0;
// TickCountMovesEachRead(): how far the tick count has run ahead of the clock.
bool TickCreeps = false;
uint32_t TickAhead = 0;
// Spans of virtual time in which the game's window answers no message.
std::vector<std::pair<int64_t, int64_t>> Silences;
// Spans in which it answers only after a while.
struct SlowSpan {
    int64_t from, to;
    uint32_t after;
};
std::vector<SlowSpan> SlowAnswers;
// Pixels that one relative move of one unit carries the cursor.
double PointerSpeed = 1.0;
// SetCursorPos and SendInput return 0 and leave the cursor where it is.
bool RealInputRefused = false;
// Where the last glide left the cursor, before anything set it.
int32_t GlideEndCX = 0;
int32_t GlideEndCY = 0;
// The thread's execution state, as SetThreadExecutionState keeps it.
uint32_t ExecutionState = ExecutionContinuous;
// The display's scale, the DPI awareness of the game's window and of the
// program as it starts, and the calling thread's awareness now.
int32_t ScalePercent = 100;
bool GameDpiAware = false;
bool ProgramDpiAware = false;
bool ThreadDpiAwareNow = false;
// What SHQueryUserNotificationState answers, the window in front, and the
// game's window on another virtual desktop.
int32_t NotificationState = 5;  // QUNS_ACCEPTS_NOTIFICATIONS
ForegroundHolder Front = ForegroundHolder::Own;
bool GameCloaked = false;

// The client.
enum class Stage { Lobby, Picking, Match };
ClientScript TheScript;
std::map<uint32_t, int32_t> Values;
std::string Name;
Stage ClientStage = Stage::Lobby;
uint64_t StageCount = 0;  // a scheduled stage change applies only if none came between
int32_t Candidate = 0;
int32_t PickAttempts = 0;
int32_t OptionWrites = 0;  // writes of LobbyOption since the lobby showed
bool RecoveryFirstClick = false;
bool LeavePointClicked = false;
// The client's process and window; 0 when none.
int32_t ClientPid = GameProcess;
int32_t ClientWindowId = GameWindow;
bool PlacesReadable = true;
uint32_t PlaceShift = 0;  // ShiftPlaces()
std::map<int32_t, int32_t> OtherOwners;  // handles that now belong to another process
std::set<int32_t> HiddenWindows;         // the client's own windows that it hid

void Record(const std::string& what) { Log.push_back({Clock, what}); }
// Real input moves the system's last-input time as the player's does.
void Injected() { OwnInjection = Clock; }

const char* PlaceLabel(uint32_t address) {
    switch (address) {
    case LobbyFlag: return "LobbyFlag";
    case LobbyBlockFlag: return "LobbyBlockFlag";
    case LobbyOption: return "LobbyOption";
    case PickScreenFlag: return "PickScreenFlag";
    case PickedHeroId: return "PickedHeroId";
    case PickConfirmFlag: return "PickConfirmFlag";
    case InMatchFlag: return "InMatchFlag";
    case HeroLifeValue: return "HeroLifeValue";
    case ExclusiveNameText: return "ExclusiveNameText";
    default: return nullptr;
    }
}

std::string PlaceText(uint32_t address) {
    const char* label = PlaceLabel(address);
    if (label) return label;
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", (unsigned)address);
    return buf;
}

// What the automation touched: the client's place, else the address asked for.
std::string AccessText(uint32_t asked) {
    const char* label = PlaceLabel(asked - PlaceShift);
    return label ? label : PlaceText(asked);
}

const char* TimerLabel(Control c) {
    switch (c) {
    case 固定30秒: return "fixed30s";
    case 自动扔R: return "autoR";
    case D技能CD: return "dCooldown";
    case 判断游戏: return "detect";
    default: return "not-a-timer";
    }
}

std::string KeyLabel(int32_t vk) {
    switch (vk) {
    case 13: return "Enter";
    case 27: return "Esc";
    case 0x70: return "F1";
    default: break;
    }
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, (char)vk);
    return "vk" + std::to_string(vk);
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out;
}

std::string PointText(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

bool IsClientWindow(int32_t window) { return window != 0 && window == ClientWindowId && !OtherOwners.count(window); }

// Windows scales the coordinates that the cursor calls and hit tests pass for
// a thread whose DPI awareness differs from the window's: a pixel of an
// unaware thread is ScalePercent/100 pixels of an aware game, and the other
// way round. The cursor is kept in the game's own pixels.
int32_t ToGamePixels(int32_t v) {
    if (ThreadDpiAwareNow == GameDpiAware) return v;
    const double factor = ThreadDpiAwareNow ? 100.0 / ScalePercent : ScalePercent / 100.0;
    return static_cast<int32_t>(std::lround(v * factor));
}
int32_t FromGamePixels(int32_t v) {
    if (ThreadDpiAwareNow == GameDpiAware) return v;
    const double factor = ThreadDpiAwareNow ? ScalePercent / 100.0 : 100.0 / ScalePercent;
    return static_cast<int32_t>(std::lround(v * factor));
}
bool IsClientProcess(uint32_t processId) { return ClientPid != 0 && processId == (uint32_t)ClientPid; }

std::string WindowSuffix(int32_t window) {
    if (IsClientWindow(window)) return "";
    return " to " + std::to_string(window);
}

// --- the client -----------------------------------------------------------

void Schedule(std::vector<Pending>& list, int64_t time, const std::string& label,
              std::function<void()> action) {
    list.push_back({time, ++Order, label, std::move(action)});
}

void ScheduleStage(int64_t delay, Stage stage);

void EnterStage(Stage stage) {
    ++StageCount;
    ClientStage = stage;
    switch (stage) {
    case Stage::Lobby:
        Values[LobbyFlag] = 1;
        Values[PickScreenFlag] = 0;
        Values[InMatchFlag] = 0;
        Values[LobbyOption] = 0;
        OptionWrites = 0;
        break;
    case Stage::Picking:
        Values[LobbyFlag] = 0;
        Values[PickScreenFlag] = 1;
        Candidate = 0;
        PickAttempts = 0;
        RecoveryFirstClick = false;
        break;
    case Stage::Match:
        Values[PickScreenFlag] = 0;
        Values[PickConfirmFlag] = 0;
        Values[InMatchFlag] = 1;
        LeavePointClicked = false;
        ScheduleStage(TheScript.matchLength, Stage::Lobby);
        break;
    }
}

// The client's own time: a change applied late (the automation read nothing
// meanwhile) still moves the client on from when it was due.
int64_t ClientNow() { return ChangeTime >= 0 ? ChangeTime : Clock; }

void ScheduleStage(int64_t delay, Stage stage) {
    uint64_t expected = StageCount;
    Schedule(GameChanges, ClientNow() + delay, "", [expected, stage] {
        if (StageCount == expected) EnterStage(stage);
    });
}

// The client runs on its own: whatever was due by now has happened, whether
// the automation was waiting or blocked.
void CatchUp() {
    for (;;) {
        auto due = std::min_element(GameChanges.begin(), GameChanges.end(),
                                    [](const Pending& a, const Pending& b) {
                                        return a.time != b.time ? a.time < b.time : a.order < b.order;
                                    });
        if (due == GameChanges.end() || due->time > Clock) return;
        Pending change = *due;
        GameChanges.erase(due);
        ChangeTime = change.time;
        change.action();
        ChangeTime = -1;
    }
}

void PickTakes() {
    Values[PickedHeroId] = Candidate;
    Values[PickConfirmFlag] = 0;
    ScheduleStage(TheScript.loadTime, Stage::Match);
}

void ClientSeesDoubleClick(int32_t x, int32_t y) {
    if (ClientStage == Stage::Lobby && x == 931 && y == 420) {
        if (Values[LobbyBlockFlag] != 1 && Values[LobbyOption] == 1)
            ScheduleStage(TheScript.confirmDelay, Stage::Picking);
    } else if (ClientStage == Stage::Picking) {
        if (x == 817 && y == 265) Candidate = 28;
        if (x == 670 && y == 198) Candidate = 16;
        if (x == 237 && y == 334) Candidate = TheScript.randomHeroes[0];
        if (x == 241 && y == 204) Candidate = TheScript.randomHeroes[1];
        if (x == 385 && y == 195) Candidate = TheScript.randomHeroes[2];
        if (x == 745 && y == 418 && Candidate != 0) {
            if (++PickAttempts > TheScript.failedPicks) {
                PickTakes();
            } else {
                Values[PickConfirmFlag] = TheScript.confirmFlag;
            }
        }
    } else if (ClientStage == Stage::Match && x == 509 && y == 385) {
        LeavePointClicked = true;
    }
}

void ClientSeesClick(int32_t x, int32_t y) {
    if (ClientStage != Stage::Picking || Values[PickConfirmFlag] != 1) return;
    if (x == 426 && y == 429) RecoveryFirstClick = true;
    if (x == 749 && y == 409 && RecoveryFirstClick) PickTakes();
}

void ClientSeesKey(int32_t vk) {
    if (vk == 'F' && Values[HeroLifeValue] == 0) Values[HeroLifeValue] = TheScript.aliveLife;
    if (vk == 13 && ClientStage == Stage::Match && LeavePointClicked) ScheduleStage(1000, Stage::Lobby);
}

// --- the message loop -----------------------------------------------------

std::function<void()> WindowEventHook;
void (*WaitObserver)() = nullptr;

void WindowEventHandled() {
    if (WindowEventHook) WindowEventHook();
}

bool IsTimer(Control c) { return c == 固定30秒 || c == 自动扔R || c == D技能CD || c == 判断游戏; }

void RunTick(Control c) {
    Timer& t = Timers[c];
    // The next tick keeps the phase; ticks missed while blocked are lost.
    while (t.next <= Clock) t.next += t.period;
    Record(std::string("tick ") + TimerLabel(c));
    switch (c) {
    case 固定30秒: ThirtySecondTick(); break;
    case 自动扔R: AutoUltimateTick(); break;
    case D技能CD: DSkillCooldownTick(); break;
    case 判断游戏: GameClientPoll(); break;
    default: break;
    }
    WindowEventHandled();
}

// Handles every tick and user action due by limit (or already overdue),
// earliest first; each may wait in turn and so run others nested.
void Dispatch(int64_t limit) {
    while (!WindowGone) {
        int64_t bound = std::min(std::max(limit, Clock), Horizon);
        int best = -1;
        for (int c = 0; c < ControlCount; ++c) {
            const Timer& t = Timers[c];
            if (t.period <= 0 || t.next > bound) continue;
            if (best < 0 || t.next < Timers[best].next ||
                (t.next == Timers[best].next && t.armed < Timers[best].armed))
                best = c;
        }
        auto user = UserActions.end();
        for (auto it = UserActions.begin(); it != UserActions.end(); ++it) {
            if (it->time > bound) continue;
            if (user == UserActions.end() || it->time < user->time ||
                (it->time == user->time && it->order < user->order))
                user = it;
        }
        bool takeUser = user != UserActions.end() &&
                        (best < 0 || user->time < Timers[best].next ||
                         (user->time == Timers[best].next && user->order < Timers[best].armed));
        if (takeUser) {
            Pending action = *user;
            UserActions.erase(user);
            Clock = std::max(Clock, action.time);
            Record("user " + action.label);
            action.action();
        } else if (best >= 0) {
            Clock = std::max(Clock, Timers[best].next);
            RunTick(static_cast<Control>(best));
        } else {
            return;
        }
    }
}

int64_t UnitMilliseconds(int32_t count, WaitUnit unit) {
    switch (unit) {
    case WaitUnit::Milliseconds: return count;
    case WaitUnit::Microseconds: return count / 1000;
    case WaitUnit::Seconds: return int64_t(count) * 1000;
    case WaitUnit::Minutes: return int64_t(count) * 60000;
    case WaitUnit::Hours: return int64_t(count) * 3600000;
    case WaitUnit::Days: return int64_t(count) * 86400000;
    }
    return int64_t(count) * static_cast<int32_t>(unit);
}

}  // namespace

void ResetRights();  // with the client that runs with more rights, at the end

bool operator==(const Entry& a, const Entry& b) { return a.time == b.time && a.what == b.what; }

std::string Format(const Entry& e) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%6lld.%03lld  ", (long long)(e.time / 1000), (long long)(e.time % 1000));
    return buf + e.what;
}

void Reset() {
    Clock = 0;
    Horizon = INT64_MAX;
    Order = 0;
    WindowGone = false;
    Log.clear();
    ReadLog.clear();
    RunLog.clear();
    SummaryStarts();
    SummaryStops();
    for (Timer& t : Timers) t = Timer{};
    for (ControlState& c : Controls) c = ControlState{};
    for (Control c : {单选框1, 选择框1, 选择框2, 选择框3, 选择框4, 选择框6, 重生技能}) Controls[c].checked = true;
    Controls[编辑框1].text = "5";
    Controls[编辑框2].text = "3";
    Controls[编辑框3].text = "60";
    UserActions.clear();
    WindowEventHook = nullptr;
    WaitObserver = nullptr;
    GameChanges.clear();
    CursorCX = CursorCY = 0;
    ChangeTime = -1;
    WaitDepth = Deepest = 0;
    Minimized = false;
    Stack.assign(1, ScreenWindow{MainWindowAtOpening, true});
    PlayerInput = OwnInjection = Never;
    TickBase = 0;
    TickCreeps = false;
    TickAhead = 0;
    Silences.clear();
    SlowAnswers.clear();
    PointerSpeed = 1.0;
    RealInputRefused = false;
    GlideEndCX = GlideEndCY = 0;
    ExecutionState = ExecutionContinuous;
    ScalePercent = 100;
    GameDpiAware = ProgramDpiAware = ThreadDpiAwareNow = false;
    NotificationState = 5;
    Front = ForegroundHolder::Own;
    GameCloaked = false;
    ResetPowerState();
    // The rules between steps start over too: a test run alone and in the
    // whole binary takes the same path.
    ResetStepRules();
    ResetGameSilence();
    ResetMinimizedHold();
    DSkillReady = 1;
    RoutineBusy = 0;
    GameProcessId = GameProcess;
    GameWindowHandle = GameWindow;
    GameMismatch = 0;
    ResetGameClientHistory(true);
    ClientPid = GameProcess;
    ClientWindowId = GameWindow;
    PlacesReadable = true;
    PlaceShift = 0;
    OtherOwners.clear();
    HiddenWindows.clear();
    SetRandomState(1);
    TheScript = ClientScript{};
    Values.clear();
    for (uint32_t a : {LobbyFlag, LobbyBlockFlag, LobbyOption, PickScreenFlag, PickedHeroId,
                       PickConfirmFlag, InMatchFlag, HeroLifeValue})
        Values[a] = 0;
    Name.clear();
    StageCount = 0;
    EnterStage(Stage::Lobby);
    Values[HeroLifeValue] = TheScript.aliveLife;
    ResetRights();
}

int64_t Now() { return Clock; }
const std::vector<Entry>& Trace() { return Log; }

std::vector<Entry> TraceBetween(int64_t from, int64_t to) {
    std::vector<Entry> out;
    for (const Entry& e : Log)
        if (e.time >= from && e.time < to) out.push_back(e);
    return out;
}

std::vector<Entry> TraceOf(const std::string& prefix) {
    std::vector<Entry> out;
    for (const Entry& e : Log)
        if (e.what.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
    return out;
}

const std::vector<Read>& Reads() { return ReadLog; }
int ReadsAfterClose() { return WindowGone ? int(ReadLog.size() - ReadsAtClose) : -1; }

void SetChecked(Control control, bool checked) { Controls[control].checked = checked; }
void SetText(Control control, const std::string& text) { Controls[control].text = text; }
int32_t Period(Control control) { return Timers[control].period; }
int64_t NextTick(Control control) { return Timers[control].period > 0 ? Timers[control].next : -1; }

void AfterEachWindowEvent(std::function<void()> hook) { WindowEventHook = std::move(hook); }

void UserActionAt(int64_t time, const std::string& label, std::function<void()> action) {
    Schedule(UserActions, time, label, std::move(action));
}

void CheckStartAt(int64_t time) {
    UserActionAt(time, "check start", [] {
        Controls[启动1].checked = true;
        StartStop();
        WindowEventHandled();
    });
}

void UncheckStartAt(int64_t time) {
    UserActionAt(time, "uncheck start", [] {
        Controls[启动1].checked = false;
        StartStop();
        WindowEventHandled();
    });
}

void PressStopKeyAt(int64_t time) {
    UserActionAt(time, "stop key", [] {
        Controls[启动1].checked = !Controls[启动1].checked;
        StartStop();
        WindowEventHandled();
    });
}

void ClickPickButtonAt(int64_t time) {
    UserActionAt(time, "pick button", [] {
        PickButtonClicked();
        WindowEventHandled();
    });
}

void CloseMainWindowAt(int64_t time) {
    UserActionAt(time, "close", [] {
        MainWindowClosing = 1;
        WindowGone = true;
        ReadsAtClose = ReadLog.size();
        for (Timer& t : Timers) t = Timer{};
        UserActions.clear();
    });
}

void RunUntil(int64_t time) {
    Horizon = time;
    Dispatch(time);
    Clock = std::max(Clock, time);
    Horizon = INT64_MAX;
}

ClientScript& Script() { return TheScript; }

void ShowSelectionScreen() {
    CatchUp();
    EnterStage(Stage::Picking);
}

void SetValue(uint32_t address, int32_t value) {
    CatchUp();
    Values[address] = value;
}

int32_t Value(uint32_t address) {
    CatchUp();
    auto it = Values.find(address);
    return it == Values.end() ? -1 : it->second;
}

void ChangeAt(int64_t time, uint32_t address, int32_t value) {
    Schedule(GameChanges, time, "", [address, value] { Values[address] = value; });
}

std::string NameText() { return Name; }

void EndClientAt(int64_t time) {
    Schedule(GameChanges, time, "", [] {
        ClientPid = 0;
        ClientWindowId = 0;
        HiddenWindows.clear();
        ++StageCount;  // whatever the client had planned dies with it
    });
}

void StartClientAt(int64_t time, int32_t process, int32_t window) {
    Schedule(GameChanges, time, "", [process, window] {
        ClientPid = process;
        ClientWindowId = window;
        OtherOwners.erase(window);
        Values[PickedHeroId] = 0;
        Values[PickConfirmFlag] = 0;
        Values[HeroLifeValue] = TheScript.aliveLife;
        EnterStage(Stage::Lobby);
    });
}

void ShowClientWindowAt(int64_t time, int32_t window) {
    Schedule(GameChanges, time, "", [window] {
        ClientWindowId = window;
        HiddenWindows.erase(window);
    });
}

void HideClientWindowAt(int64_t time, int32_t window) {
    Schedule(GameChanges, time, "", [window] {
        if (ClientWindowId != 0) HiddenWindows.insert(ClientWindowId);
        ClientWindowId = window;
        HiddenWindows.erase(window);
    });
}

void GiveWindowAt(int64_t time, int32_t window, int32_t process) {
    Schedule(GameChanges, time, "", [window, process] { OtherOwners[window] = process; });
}

void SetPlacesReadable(bool readable) { PlacesReadable = readable; }
void ShiftPlaces(uint32_t offset) { PlaceShift = offset; }

const std::vector<Entry>& LogLines() { return RunLog; }

std::vector<std::string> LogEvents() {
    std::vector<std::string> events;
    for (const Entry& e : RunLog) events.push_back(e.what.substr(0, e.what.find(' ')));
    return events;
}

int32_t ClientProcess() { CatchUp(); return ClientPid; }
int32_t ClientWindow() { CatchUp(); return ClientWindowId; }
int32_t CursorX() { return CursorCX; }
int DeepestWait() { return Deepest; }
void SetGameMinimized(bool minimized) { Minimized = minimized; }
void MinimizeGameAt(int64_t time) {
    Schedule(GameChanges, time, "", [] { Minimized = true; });
}
void RestoreGameAt(int64_t time) {
    Schedule(GameChanges, time, "", [] { Minimized = false; });
}
namespace {
void OnTop(const Cover& rect, bool own) { Stack.insert(Stack.begin(), ScreenWindow{rect, own}); }
void TakeAway(bool own) {
    Stack.erase(std::remove_if(Stack.begin(), Stack.end(), [own](const ScreenWindow& w) { return w.own == own; }),
                Stack.end());
}
}  // namespace

void SetGameCovered(bool covered) {
    TakeAway(false);
    if (covered) OnTop({-10000, -10000, 10000, 10000}, false);
}
void CoverGameAt(int64_t time, bool covered) {
    Schedule(GameChanges, time, "", [covered] { SetGameCovered(covered); });
}
void CoverGameRect(const Cover& cover) { OnTop(cover, false); }
void ShowOwnWindow(const Cover& window) { OnTop(window, true); }
void ClearOwnWindows() { TakeAway(true); }
void RaiseOwnWindows() {
    std::stable_partition(Stack.begin(), Stack.end(), [](const ScreenWindow& w) { return w.own; });
}
bool GameRestored() { return !TraceOf("restored").empty(); }
void SetTickBase(uint32_t base) { TickBase = base; }
void TickCountMovesEachRead(bool moves) { TickCreeps = moves; }

void PlayerInputAt(int64_t time, int64_t stampedAhead) {
    Schedule(GameChanges, time, "", [time, stampedAhead] { PlayerInput = std::max(PlayerInput, time + stampedAhead); });
}
void PlayerMovesCursorAt(int64_t time, int32_t x, int32_t y) {
    Schedule(GameChanges, time, "", [time, x, y] {
        PlayerInput = std::max(PlayerInput, time);
        CursorCX = x;
        CursorCY = y;
    });
}
void PlaceCursor(int32_t x, int32_t y) {
    CursorCX = x;
    CursorCY = y;
}
void HangGameBetween(int64_t from, int64_t to) { Silences.push_back({from, to}); }
void AnswerSlowlyBetween(int64_t from, int64_t to, uint32_t after) { SlowAnswers.push_back({from, to, after}); }
int32_t CursorY() { return CursorCY; }

}  // namespace sim

using namespace sim;

// --- gameio/memory.h --------------------------------------------------------

uint32_t AddressFromHexText(const std::string& text) {
    return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

int32_t ReadGameInt(uint32_t processId, uint32_t asked) {
    CatchUp();
    const uint32_t address = asked - PlaceShift;
    int32_t value = -1;
    auto it = Values.find(address);
    if (IsClientProcess(processId) && PlacesReadable && it != Values.end()) value = it->second;
    ReadLog.push_back({Clock, asked, value});
    return value;
}

int32_t WriteGameInt(uint32_t processId, uint32_t asked, int32_t value) {
    CatchUp();
    const uint32_t address = asked - PlaceShift;
    Record("write " + AccessText(asked) + " " + std::to_string(value) +
           (IsClientProcess(processId) ? "" : " pid " + std::to_string(processId)));
    if (!IsClientProcess(processId) || !PlacesReadable || Values.find(address) == Values.end()) return 0;
    if (address == LobbyOption && OptionWrites++ < TheScript.optionRefusals) return 1;
    Values[address] = value;
    return 1;
}

int32_t WriteGameText(uint32_t processId, uint32_t asked, const std::string& text) {
    CatchUp();
    const uint32_t address = asked - PlaceShift;
    Record("text " + AccessText(asked) + " " + Hex(text) +
           (IsClientProcess(processId) ? "" : " pid " + std::to_string(processId)));
    if (!IsClientProcess(processId) || !PlacesReadable || address != ExclusiveNameText) return 0;
    Name = text;
    return 1;
}

bool GameAddressReadable(uint32_t processId, uint32_t address) {
    CatchUp();
    return IsClientProcess(processId) && PlacesReadable && PlaceLabel(address - PlaceShift) != nullptr;
}

// --- gameio/discovery.h -----------------------------------------------------

bool ProcessExists(const std::string& imageName) {
    CatchUp();
    return ClientPid != 0 && imageName == GameImageName;
}

int32_t FindProcessWindow(const std::string& imageName, const std::string&, const std::string&) {
    CatchUp();
    if (imageName != GameImageName || ClientPid == 0 || !IsClientWindow(ClientWindowId)) return -1;
    return ClientWindowId;
}

uint32_t WindowProcessId(int32_t window) {
    CatchUp();
    auto other = OtherOwners.find(window);
    if (other != OtherOwners.end()) return (uint32_t)other->second;
    if (ClientPid != 0 && HiddenWindows.count(window)) return (uint32_t)ClientPid;
    return IsClientWindow(window) ? (uint32_t)ClientPid : 0;
}

bool WindowVisible(int32_t window) {
    CatchUp();
    return IsClientWindow(window);
}

int32_t VisibleProcessWindow(uint32_t processId) {
    CatchUp();
    if (!IsClientProcess(processId) || !IsClientWindow(ClientWindowId)) return -1;
    return ClientWindowId;
}

// --- gameio/services.h ------------------------------------------------------

int32_t ShowMessage(const std::string& text, uint32_t, const std::optional<std::string>& title) {
    Record("box " + title.value_or("") + " " + text);
    return 0;
}

// --- gameio/keyboard.h ------------------------------------------------------

void PostKey(int32_t window, int32_t virtualKey, KeyPostMode mode, bool toDescendants) {
    CatchUp();
    std::string what = "key " + KeyLabel(virtualKey);
    if (mode != KeyPostMode::PressAndRelease) what += " mode " + std::to_string((int)mode);
    if (toDescendants) what += " +descendants";
    Record(what + WindowSuffix(window));
    if (IsClientWindow(window) && mode == KeyPostMode::PressAndRelease) ClientSeesKey(virtualKey);
}

// --- gameio/mouse.h ---------------------------------------------------------

void PostMouse(int32_t window, std::optional<int32_t> x, std::optional<int32_t> y,
               MouseButton button, MouseAction action) {
    CatchUp();
    const char* b = button == MouseButton::Left ? "L" : button == MouseButton::Right ? "R" : "other";
    const char* a = action == MouseAction::Click ? "click" : action == MouseAction::DoubleClick ? "dbl" : "other";
    std::string at = x && y ? PointText(*x, *y) : "at-cursor";
    Record(std::string(b) + " " + a + " " + at + WindowSuffix(window));
    // The client hands what it does not handle to DefWindowProc, as an
    // ordinary window does, which restores a minimized window on a double
    // click.
    if (IsClientWindow(window) && Minimized && action == MouseAction::DoubleClick) {
        Minimized = false;
        Record("restored");
    }
    if (!IsClientWindow(window) || !x || !y || button != MouseButton::Left) return;
    if (action == MouseAction::DoubleClick) ClientSeesDoubleClick(*x, *y);
    if (action == MouseAction::Click) ClientSeesClick(*x, *y);
}

// The cursor is kept in the game's client coordinates; a glide towards
// another window's point would end elsewhere. Each one-unit move carries the
// cursor PointerSpeed pixels, the fractions kept as the system keeps them,
// and a leg ends once the cursor reaches or passes its target, or after the
// real code's bound of moves.
bool StepCursorTo(int32_t window, int32_t x, int32_t y) {
    if (RealInputRefused) {
        Record("refused glide " + PointText(x, y) + WindowSuffix(window));
        return false;
    }
    Record("glide " + PointText(x, y) + WindowSuffix(window));
    Injected();
    if (!IsClientWindow(window)) return true;
    auto leg = [](int32_t& at, int32_t target) {
        if (at == target) return;
        const int32_t from = at;
        const int32_t step = target < from ? -1 : 1;
        for (int moves = 0; moves <= 10000; ++moves) {
            at = from + step * static_cast<int32_t>((moves + 1) * PointerSpeed + 1e-9);
            if (step < 0 ? at <= target : at >= target) return;
        }
    };
    leg(CursorCX, ToGamePixels(x));
    leg(CursorCY, ToGamePixels(y));
    GlideEndCX = CursorCX;
    GlideEndCY = CursorCY;
    return true;
}

bool SetCursorToClient(int32_t window, int32_t x, int32_t y) {
    if (RealInputRefused) {
        Record("refused cursor " + PointText(x, y) + WindowSuffix(window));
        return false;
    }
    Record("cursor " + PointText(x, y) + WindowSuffix(window));
    Injected();
    if (!IsClientWindow(window)) return true;
    CursorCX = ToGamePixels(x);
    CursorCY = ToGamePixels(y);
    return true;
}

uint32_t DoubleClickTime() { return 500; }

bool WindowMinimized(int32_t window) {
    CatchUp();
    return IsClientWindow(window) && Minimized;
}

namespace {
bool Inside(const Cover& c, int32_t x, int32_t y) { return x >= c.left && x < c.right && y >= c.top && y < c.bottom; }

// Whether the game shows at its client point (x, y): its client area is
// 1024 x 640, and the windows a test stacked over it lie in their z-order.
// Looking beneath ours passes over the program's own windows there, as if
// they were gone, down to the first that is not ours.
bool GameShownAt(int32_t window, int32_t x, int32_t y, bool beneathOwn) {
    CatchUp();
    if (!IsClientWindow(window) || Minimized) return false;
    for (const ScreenWindow& w : Stack) {
        if (!Inside(w.rect, x, y)) continue;
        if (!w.own || !beneathOwn) return false;
    }
    return x >= 0 && y >= 0 && x < 1024 && y < 640;
}

bool GameWindowAt(int32_t window, int32_t x, int32_t y) { return GameShownAt(window, x, y, false); }
}  // namespace

bool WindowShowsAt(int32_t window, int32_t x, int32_t y) {
    return GameWindowAt(window, ToGamePixels(x), ToGamePixels(y));
}

bool GameShowsBeneathOwnWindowsAt(int32_t window, int32_t x, int32_t y) {
    return GameShownAt(window, ToGamePixels(x), ToGamePixels(y), true);
}

bool WindowUnderCursor(int32_t window) { return GameWindowAt(window, CursorCX, CursorCY); }

bool CursorStandsAt(int32_t window, int32_t x, int32_t y) {
    CatchUp();
    return IsClientWindow(window) && FromGamePixels(CursorCX) == x && FromGamePixels(CursorCY) == y;
}

uint32_t LastInputTick() {
    CatchUp();
    return TickBase + static_cast<uint32_t>(std::max(PlayerInput, OwnInjection));
}

// As the program's own stamp: 0 until it first injects.
uint32_t LastInjectionTick() { return OwnInjection == Never ? 0 : TickBase + static_cast<uint32_t>(OwnInjection); }

// A window that does not answer holds the asker for the whole time-out, as
// the real question blocks the thread.
bool WindowAnswers(int32_t window, uint32_t timeout) {
    CatchUp();
    for (const auto& span : Silences) {
        if (Clock >= span.first && Clock < span.second) {
            Record("no answer");
            Clock += timeout;
            return false;
        }
    }
    for (const SlowSpan& span : SlowAnswers) {
        if (Clock < span.from || Clock >= span.to) continue;
        if (span.after >= timeout) {
            Record("no answer");
            Clock += timeout;
            return false;
        }
        Clock += span.after;
        CatchUp();
        break;
    }
    // A hidden window answers as a shown one does.
    return IsClientWindow(window) || (ClientPid != 0 && HiddenWindows.count(window));
}

// As the real one: the hold blocks, the gap of a double click lets messages
// flow; a press refused ends the click, its release not sent.
bool ClickMouse(MouseButton button, MouseAction action, std::optional<int32_t> hold) {
    int32_t holdMs = hold.value_or(50);
    const char* b = button == MouseButton::Left ? "L" : button == MouseButton::Right ? "R" : "other";
    auto event = [&](const char* edge) {
        if (RealInputRefused) {
            Record(std::string("refused inject ") + b + " " + edge);
            return false;
        }
        Record(std::string("inject ") + b + " " + edge + " at " + PointText(CursorCX, CursorCY));
        Injected();
        return true;
    };
    auto click = [&] {
        if (!event("down")) return false;
        PlainPause(holdMs);
        return event("up");
    };
    if (action == MouseAction::Press) return event("down");
    if (action == MouseAction::Release) return event("up");
    if (!click()) return false;
    if (action != MouseAction::DoubleClick) return true;
    TimedWait(500, WaitUnit::Milliseconds);
    return click();
}

// --- gameio/waits.h ---------------------------------------------------------

void SetWaitObserver(void (*observer)()) { WaitObserver = observer; }

void TimedWait(int32_t count, WaitUnit unit) {
    if (count < 1 || WindowGone) return;
    if (WaitObserver) WaitObserver();
    int64_t deadline = Clock + UnitMilliseconds(count, unit);
    Deepest = std::max(Deepest, ++WaitDepth);
    Dispatch(deadline);
    --WaitDepth;
    // Once the window is gone the wait gives up at once.
    if (!WindowGone) Clock = std::max(Clock, deadline);
}

void PlainPause(int32_t milliseconds) {
    if (milliseconds > 0) Clock += milliseconds;
}

uint32_t TickCount() {
    if (TickCreeps) ++TickAhead;
    return TickBase + static_cast<uint32_t>(Clock) + TickAhead;
}

// --- gameio/runlog.h --------------------------------------------------------

void LogEvent(const std::string& event, const std::string& fields, const std::string& words) {
    std::string line = event;
    if (!fields.empty()) line += " " + fields;
    if (!words.empty()) line += " " + words;
    RunLog.push_back({Clock, line});
}

// --- bot/window.h ------------------------------------------------------------

int32_t ReadChecked(Control control) {
    if (WindowGone || control < 0 || control >= ControlCount) return 0;
    return Controls[control].checked ? 1 : 0;
}

std::string ReadText(Control control) {
    if (WindowGone || control < 0 || control >= ControlCount) return {};
    return Controls[control].text;
}

int32_t ReadPeriod(Control control) {
    if (WindowGone || control < 0 || control >= ControlCount) return 0;
    return Timers[control].period;
}

void WritePeriod(Control control, int32_t period) {
    Record(std::string("period ") + TimerLabel(control) + " " + std::to_string(period));
    if (WindowGone || !IsTimer(control)) return;
    if (period < 0) period = 0;
    Timer& t = Timers[control];
    if (period == t.period) return;
    t.period = period;
    t.next = period > 0 ? Clock + period : -1;
    t.armed = ++Order;
}

// --- the program's folder: gameio/services.h files --------------------------
// A folder of named byte strings, for the settings saved in aobing.ini.

namespace sim {
namespace {
std::map<std::string, std::string> FolderFiles;
std::map<std::string, bool> UnreadableFiles;
std::vector<std::string> Changes;
int CutAt = 0;
uint32_t FailCode = 0;
std::string FailKind;
uint32_t ProcessId = 1000;
int HookAt = 0;
std::function<void()> Hook;

// Runs the hook that waits for the change just counted.
void AfterChange() {
    if (HookAt <= 0 || static_cast<int>(Changes.size()) != HookAt) return;
    HookAt = 0;
    std::function<void()> action = std::move(Hook);
    Hook = nullptr;
    action();
}

enum class Change { Go, Cut, Dead };
// Counts the change; says whether it happens, is the one cut, or comes
// after the program died.
Change NextChange(const std::string& what) {
    Changes.push_back(what);
    if (CutAt <= 0 || static_cast<int>(Changes.size()) < CutAt) return Change::Go;
    return static_cast<int>(Changes.size()) == CutAt ? Change::Cut : Change::Dead;
}
}  // namespace

void ResetFiles() {
    FolderFiles.clear();
    UnreadableFiles.clear();
    Changes.clear();
    CutAt = 0;
    FailCode = 0;
    FailKind.clear();
    ProcessId = 1000;
    HookAt = 0;
    Hook = nullptr;
}
void SetOwnProcessId(uint32_t id) { ProcessId = id; }
void AfterFileChange(int n, std::function<void()> action) {
    HookAt = n;
    Hook = std::move(action);
}
std::map<std::string, std::string>& Files() { return FolderFiles; }
void SetUnreadable(const std::string& name, bool unreadable) { UnreadableFiles[name] = unreadable; }
void CutFileChangeAt(int n) { CutAt = n; }
void FailFileChangesWith(uint32_t code, const std::string& kind) {
    FailCode = code;
    FailKind = kind;
}
uint32_t FailureOf(const std::string& kind) { return kind == FailKind ? FailCode : 0; }
const std::vector<std::string>& FileChanges() { return Changes; }
}  // namespace sim

FileRead ReadBytesFromFile(const std::string& fileName, std::string& bytes, size_t atMost) {
    bytes.clear();
    if (UnreadableFiles[fileName]) return FileRead::Unreadable;
    auto it = FolderFiles.find(fileName);
    if (it == FolderFiles.end()) return FileRead::Missing;
    bytes = it->second.substr(0, atMost);
    return FileRead::Done;
}

uint32_t WriteFileToDisk(const std::string& fileName, const std::string& bytes) {
    Change change = NextChange("write " + fileName);
    if (change == Change::Dead) return 0;
    if (change == Change::Cut) {
        FolderFiles[fileName] = bytes.substr(0, bytes.size() / 2);
        return 0;
    }
    if (uint32_t code = FailureOf("write")) return code;
    FolderFiles[fileName] = bytes;
    AfterChange();
    return 0;
}

uint32_t MoveFileOver(const std::string& from, const std::string& to) {
    if (NextChange("move " + from + " " + to) != Change::Go) return 0;
    if (uint32_t code = FailureOf("move")) return code;
    auto it = FolderFiles.find(from);
    if (it == FolderFiles.end()) return 2;  // ERROR_FILE_NOT_FOUND
    FolderFiles[to] = it->second;
    FolderFiles.erase(it);
    AfterChange();
    return 0;
}

bool RemoveFile(const std::string& fileName) {
    if (NextChange("remove " + fileName) != Change::Go) return false;
    bool removed = FolderFiles.erase(fileName) > 0;
    AfterChange();
    return removed;
}

uint32_t OwnProcessId() { return ProcessId; }

// The tries change nothing and are no changes: a folder whose writes or
// moves fail refuses them too.
bool FileCanBeReplaced(const std::string& fileName) {
    return !FailureOf("move") && !UnreadableFiles[fileName] && FolderFiles.count(fileName) > 0;
}
bool FileCanBeMade(const std::string& fileName) { return !FailureOf("write") && !UnreadableFiles[fileName]; }

// --- a client that runs with more rights than the program -----------------

namespace sim {
namespace {
bool AccessDenied = false;
uint32_t PostRefusalCode = 0;
}  // namespace

void ResetRights() {
    AccessDenied = false;
    PostRefusalCode = 0;
}

void DenyAccess(bool denied) {
    AccessDenied = denied;
    SetPlacesReadable(!denied);
}

void RefusePosts(uint32_t code) { PostRefusalCode = code; }
}  // namespace sim

// gameio/memory.h: the codes Windows gives. A process id that names no
// process cannot be opened (ERROR_INVALID_PARAMETER); a place outside the
// client's memory cannot be read (ERROR_PARTIAL_COPY).
bool GameAddressReadable(uint32_t processId, uint32_t address, uint32_t& error) {
    error = 0;
    if (!IsClientProcess(processId)) error = 87;
    else if (sim::AccessDenied) error = AccessDeniedError;
    else if (!GameAddressReadable(processId, address)) error = 299;
    return error == 0;
}

// gameio/posting.h
uint32_t PostRefusal() { return sim::PostRefusalCode; }

// gameio/power.h: each request in the trace, the previous state returned.
uint32_t SetExecutionState(uint32_t flags) {
    char text[32];
    std::snprintf(text, sizeof text, "power 0x%08X", static_cast<unsigned>(flags));
    sim::Record(text);
    const uint32_t previous = sim::ExecutionState;
    sim::ExecutionState = flags;
    return previous;
}

// --- the night: the pointer, the locked desktop, the system's sleep --------

namespace sim {
void SetPointerSpeed(double pixelsPerUnit) { PointerSpeed = pixelsPerUnit; }
int32_t GlideEndX() { return GlideEndCX; }
int32_t GlideEndY() { return GlideEndCY; }
void RefuseRealInput(bool refused) { RealInputRefused = refused; }
void RefuseRealInputAt(int64_t time, bool refused) {
    Schedule(GameChanges, time, "", [refused] { RealInputRefused = refused; });
}

void LockDesktopAt(int64_t time, bool locked) {
    UserActionAt(time, locked ? "lock" : "unlock", [locked] {
        DesktopLockChanged(locked);
        WindowEventHandled();
    });
}

void SleepBetween(int64_t from, int64_t to) {
    UserActionAt(from, "suspend", [to] {
        PowerSuspending();
        WindowEventHandled();
        // Asleep, the machine runs nothing: no tick, no message. The tick
        // count has moved on by the sleep's length when it wakes, and each
        // timer that fell due meanwhile ticks once, after the resume that the
        // system sends first.
        Clock = std::max(Clock, to);
        Record("resume");
        PowerResumed();
        WindowEventHandled();
    });
}

void ResumeAt(int64_t time) {
    UserActionAt(time, "resume", [] {
        PowerResumed();
        WindowEventHandled();
    });
}
}  // namespace sim

// --- a player's screen: its scale, a program that holds it, desktops -------

namespace sim {
void SetDisplayScale(int32_t percent) { ScalePercent = percent; }
void SetDpiAwareness(bool game, bool program) {
    GameDpiAware = game;
    ProgramDpiAware = program;
    ThreadDpiAwareNow = program;
}
bool ThreadDpiAware() { return ThreadDpiAwareNow; }
void SetNotificationState(int32_t state) { NotificationState = state; }
void NotificationStateAt(int64_t time, int32_t state) {
    Schedule(GameChanges, time, "", [state] { NotificationState = state; });
}
void SetForeground(ForegroundHolder holder) { Front = holder; }
void SetGameCloaked(bool cloaked) { GameCloaked = cloaked; }
void CloakGameAt(int64_t time, bool cloaked) {
    Schedule(GameChanges, time, "", [cloaked] { GameCloaked = cloaked; });
}
}  // namespace sim

// The previous context as 1 (unaware) or 2 (aware); 0 for a window that is
// not the client's, as the real call gives for no window.
DpiContext TakeOnWindowDpi(int32_t window) {
    CatchUp();
    if (!IsClientWindow(window)) return 0;
    const DpiContext previous = ThreadDpiAwareNow ? 2 : 1;
    ThreadDpiAwareNow = GameDpiAware;
    return previous;
}

void RestoreThreadDpi(DpiContext previous) {
    if (previous != 0) ThreadDpiAwareNow = previous == 2;
}

// As GetDpiForWindow answers: 96 for an unaware window, whatever the scale.
WindowScaling WindowDpi(int32_t window) {
    CatchUp();
    WindowScaling scaling;
    if (!IsClientWindow(window)) return scaling;
    scaling.aware = GameDpiAware;
    if (GameDpiAware) scaling.dpi = 96 * ScalePercent / 100;
    return scaling;
}

int32_t UserNotificationState() {
    CatchUp();
    return NotificationState;
}

ForegroundHolder ForegroundWindowHolder(int32_t game) {
    CatchUp();
    if (Front == ForegroundHolder::Game && !IsClientWindow(game)) return ForegroundHolder::Other;
    return Front;
}

bool WindowCloaked(int32_t window) {
    CatchUp();
    return IsClientWindow(window) && GameCloaked;
}
