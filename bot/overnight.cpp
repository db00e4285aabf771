// A night's run seen from the notification area. Nothing here is told from
// the events as they happen: each tick compares what the automation and its
// client are now with what was seen and told before, so a balloon is owed by
// a change of state however deep inside a step the change came about.
#include "bot/overnight.h"

#include <cstdio>

#include "bot/client.h"
#include "bot/driver.h"
#include "bot/input.h"
#include "bot/notifyarea.h"
#include "bot/power.h"
#include "bot/responsive.h"
#include "bot/summary.h"
#include "gameio/memory.h"
#include "gameio/waits.h"

namespace {
const char* const TipPrefix = "奥冰脚本：";
const char* const Dot = " · ";

uint32_t HourLength = 3600000;
int32_t ChosenHours = 0;
uint32_t Deadline = 0;
// The driver's count of stops when the timed stop was chosen or last looked at.
int32_t StopsSeen = 0;

// The client as the last tick saw it.
bool Seen = false;
int32_t SeenSerial = 0;
int32_t SeenProcess = 0;
// A client was lost and none has been found since.
bool LossOpen = false;
// Whether the mismatched client refused to be opened, asked once a client.
int32_t DeniedAskedOf = -1;
bool DeniedClient = false;
// The clients already told of, one balloon each.
int32_t LostToldOf = 0;
int32_t MismatchToldOf = 0;
int32_t DeniedToldOf = 0;
int32_t SilenceToldOf = 0;
int32_t MinimizedToldOf = 0;  // the minimized episode last told of
std::string TipShown;
// The wake asked of the shell, by the tick count, while one is pending.
bool WakePending = false;
uint32_t WakeAt = 0;

// A game of another build and a game run as administrator both leave the
// nine places unread; only the error code of the first read tells them
// apart, and the client's own check keeps no more than the mark.
bool ClientDenied() {
    if (GameProcessId == 0 || GameMismatch == 0) return false;
    if (DeniedAskedOf != GameClientSerial()) {
        DeniedAskedOf = GameClientSerial();
        uint32_t error = 0;
        DeniedClient = !AllPlacesReadable(error) && error == AccessDeniedError;
    }
    return DeniedClient;
}

HeldBack CurrentHold() {
    // Just woken, the client found before the sleep says nothing yet.
    if (SettleLeftMilliseconds() > 0) return HeldBack::Waking;
    if (GameProcessId == 0) return HeldBack::NoGame;
    if (GameMismatch != 0) return ClientDenied() ? HeldBack::Denied : HeldBack::Mismatch;
    if (GameNotResponding()) return HeldBack::NotResponding;
    if (GameHeldMinimized()) return HeldBack::Minimized;
    if (DesktopLockHoldsCursor()) return HeldBack::Locked;
    return HeldBack::None;
}

const char* HoldWords(HeldBack hold) {
    switch (hold) {
        case HeldBack::NoGame: return "未找到游戏";
        case HeldBack::Mismatch: return "游戏版本不符";
        case HeldBack::Denied: return "游戏以管理员身份运行";
        case HeldBack::NotResponding: return "游戏未响应";
        case HeldBack::Minimized: return "游戏已最小化";
        case HeldBack::Locked: return "桌面已锁定，只按键";
        case HeldBack::Waking: return "电脑刚唤醒，稍后继续";
        case HeldBack::None: break;
    }
    return "";
}

// Counted in signed steps of the tick count, so that its wrap after 49.7
// days does not move a deadline.
bool DeadlinePassed() { return static_cast<int32_t>(TickCount() - Deadline) >= 0; }

void MeetDeadline() {
    if (ChosenHours == 0 || !DeadlinePassed()) return;
    // Cleared first: the stop below must not find it again.
    ChosenHours = 0;
    if (ReadChecked(启动1) == 0) return;
    WriteChecked(启动1, false);
    StartStop("timer");
    ShowTrayBalloon(std::string("定时停止：已挂机 ") + HoursAndMinutes(SummaryRunningMilliseconds()) +
                    "，完成 " + std::to_string(SummaryCount(Tally::Matches)) + " 局");
}

// Every stop but the deadline's own is the player's (the box, Ctrl+F12, the
// menu), and a stopped program has no stop still to come: the deadline would
// only stop a later start that the player made without it. Counted, not
// seen from the box, so that a stop and a start between two ticks count too.
void ForgetTimedStopOnPlayersStop() {
    if (StopsMade() != StopsSeen) ChosenHours = 0;
    StopsSeen = StopsMade();
}

// Milliseconds until something the view shows changes by time alone, 0 for
// never: only events change the rest, and each event ticks the view. The
// running time's minutes need no wake either: the 30-second tick, armed at
// the start together with the running time, comes at each half minute of it.
uint32_t NextChangeIn(const ViewState& state) {
    uint32_t next = 0;
    auto sooner = [&next](uint32_t in) {
        if (in > 0 && (next == 0 || in < next)) next = in;
    };
    // The tip shows the time left rounded up: it changes as the time left
    // reaches a whole minute, the last time at the deadline itself.
    if (state.timedStop) sooner((state.timedStopLeftMs - 1) % 60000 + 1);
    // The player restores the game without any event of ours.
    // Neither the player's restoring the game nor a silent game's answer
    // comes as an event of ours.
    if (state.heldBack == HeldBack::Minimized || state.heldBack == HeldBack::NotResponding)
        sooner(HeldBackLookPeriod);
    // The settle's end comes by time alone, and the game is looked for then.
    if (state.heldBack == HeldBack::Waking) sooner(SettleLeftMilliseconds());
    // The balloon is owed only while running: a wake for it while stopped
    // would come again at once, and again.
    if (state.running && state.heldBack == HeldBack::NotResponding && SilenceToldOf != GameProcessId) {
        const uint32_t silent = TickCount() - GameNotRespondingSince();
        sooner(silent > SilenceBalloonAfter ? 1 : SilenceBalloonAfter + 1 - silent);
    }
    return next;
}

// A wake already pending at or before the one needed serves (an early one
// only looks again); a needless one left pending costs one look.
void AskForWake(uint32_t in) {
    if (in == 0) return;
    const uint32_t at = TickCount() + in;
    if (WakePending && static_cast<int32_t>(at - WakeAt) >= 0) return;
    WakePending = true;
    WakeAt = at;
    WakeViewIn(in);
}

void TellClientChanges() {
    const int32_t serial = GameClientSerial();
    const int32_t process = GameProcessId;
    if (!Seen) {
        Seen = true;
        SeenSerial = serial;
        SeenProcess = process;
    }
    if (serial != SeenSerial) {
        // Each client found counts once: with a client seen, a new count
        // means that client was dropped, unless the same one was found again
        // (after the system woke).
        if (SeenProcess != 0 && process != SeenProcess) LossOpen = true;
        if (SeenProcess != 0 && process == 0 && LostToldOf != SeenProcess) {
            LostToldOf = SeenProcess;
            ShowTrayBalloon("游戏已退出，等待游戏重新启动");
        }
        // A client of another build is no game to go on with: its own
        // balloon below says why.
        // A stopped program goes on with nothing: its tooltip says so.
        if (process != 0 && LossOpen) {
            LossOpen = false;
            if (GameMismatch == 0 && ReadChecked(启动1) != 0) ShowTrayBalloon("已找到游戏，继续挂机");
        }
        SeenSerial = serial;
        SeenProcess = process;
    }
    if (process == 0) return;
    HeldBack hold = CurrentHold();
    if (hold == HeldBack::Mismatch && MismatchToldOf != process) {
        MismatchToldOf = process;
        ShowTrayBalloon("游戏版本与脚本不符，已停止操作");
    }
    if (hold == HeldBack::Denied && DeniedToldOf != process) {
        DeniedToldOf = process;
        ShowTrayBalloon("游戏以管理员身份运行，请以管理员身份运行脚本");
    }
    // A silence is news only to a player who left the program playing.
    if (hold == HeldBack::NotResponding && SilenceToldOf != process && ReadChecked(启动1) != 0 &&
        TickCount() - GameNotRespondingSince() > SilenceBalloonAfter) {
        SilenceToldOf = process;
        ShowTrayBalloon("游戏未响应");
    }
    // A match in progress plays on with keys; no new one starts until the
    // player restores the game, which is what a player away must hear.
    if (hold == HeldBack::Minimized && MinimizedToldOf != GameMinimizedEpisodes() && ReadChecked(启动1) != 0) {
        MinimizedToldOf = GameMinimizedEpisodes();
        ShowTrayBalloon("游戏已最小化，还原游戏后继续开局");
    }
}
}  // namespace

std::string HoursAndMinutes(uint32_t milliseconds) {
    uint32_t minutes = milliseconds / 60000;
    char text[24];
    std::snprintf(text, sizeof text, "%u:%02u", minutes / 60, minutes % 60);
    return text;
}

std::string TipText(const ViewState& state) {
    std::string text = TipPrefix;
    if (!state.running) {
        text += "已停止";
    } else if (state.heldBack != HeldBack::None) {
        text += HoldWords(state.heldBack);
    } else {
        text += std::string("挂机中") + Dot + "已运行 " + HoursAndMinutes(state.runningMs) + Dot + "完成 " +
                std::to_string(state.matches) + " 局";
    }
    // Rounded up: a stop still to come never reads 0:00.
    if (state.timedStop) text += Dot + HoursAndMinutes(state.timedStopLeftMs + 59999) + " 后停止";
    return text;
}

ViewState CurrentViewState() {
    ViewState state;
    state.running = ReadChecked(启动1) != 0;
    state.heldBack = CurrentHold();
    state.runningMs = SummaryRunningMilliseconds();
    state.matches = SummaryCount(Tally::Matches);
    state.timedStop = ChosenHours != 0 && !DeadlinePassed();
    state.timedStopLeftMs = state.timedStop ? Deadline - TickCount() : 0;
    return state;
}

void SetTimedStop(int32_t hours) {
    ChosenHours = hours > 0 ? hours : 0;
    StopsSeen = StopsMade();
    Deadline = TickCount() + static_cast<uint32_t>(ChosenHours) * HourLength;
}

int32_t TimedStopHours() { return ChosenHours; }

void OvernightTick() {
    MeetDeadline();
    // The settle's end: the game is looked for again now, not at the next
    // step, so that the tip says what was found.
    PowerHoldsInput();
    // A silent game is asked again here, stopped or not: the steps and the
    // 30 s tick ask only while running, and a start would otherwise show
    // an old silence for up to 30 s.
    RecheckSilentGame();
    ForgetTimedStopOnPlayersStop();
    TellClientChanges();
    const ViewState state = CurrentViewState();
    AskForWake(NextChangeIn(state));
    std::string tip = TipText(state);
    if (tip == TipShown) return;
    TipShown = tip;
    ShowTrayTip(tip);
}

void OvernightWake() {
    WakePending = false;
    OvernightTick();
}

void SetTimedStopHourLength(uint32_t milliseconds) { HourLength = milliseconds; }

void ResetOvernightView() {
    HourLength = 3600000;
    ChosenHours = 0;
    Deadline = 0;
    StopsSeen = StopsMade();
    Seen = false;
    SeenSerial = SeenProcess = 0;
    LossOpen = false;
    DeniedAskedOf = -1;
    DeniedClient = false;
    LostToldOf = MismatchToldOf = DeniedToldOf = SilenceToldOf = MinimizedToldOf = 0;
    TipShown.clear();
    WakePending = false;
    WakeAt = 0;
}
