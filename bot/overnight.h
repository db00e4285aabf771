// The overnight view: a player who leaves the program running for a night
// sees from the notification area whether it plays, tells it when to stop,
// and hears of what changed without opening the run log. The texts and the
// rules live here; the icon itself is the shell's (bot/notifyarea.h).
#pragma once
#include <cstdint>
#include <string>

// What holds a running automation back, strongest first; each wins over
// "挂机中", and the first that applies is the one told.
enum class HeldBack : int32_t { None, Waking, NoGame, Mismatch, Denied, NotResponding, Minimized, Locked };

struct ViewState {
    bool running = false;
    HeldBack heldBack = HeldBack::None;
    uint32_t runningMs = 0;      // since the start
    int32_t matches = 0;         // entered with the right hero since the start
    uint32_t timedStopLeftMs = 0;
    bool timedStop = false;
};

// "奥冰脚本：挂机中 · 已运行 H:MM · 完成 N 局" and its kin, GBK.
std::string TipText(const ViewState& state);
// "H:MM": whole minutes, hours not padded.
std::string HoursAndMinutes(uint32_t milliseconds);
// The state of the automation and its client now.
ViewState CurrentViewState();

// The timed stop: a deadline hours from now by the system's tick count,
// which keeps counting while the machine sleeps; 0 clears it. Not saved.
void SetTimedStop(int32_t hours);
// The hours chosen, 0 for none (不定时).
int32_t TimedStopHours();

// On every event of the main window: stops the automation at the deadline,
// shows each balloon owed once, and brings the tooltip up to date. Between
// events the view asks for a wake (WakeViewIn) only for what changes by
// time alone: the tooltip's next minute, the deadline, the silence balloon.
void OvernightTick();
// The wake asked for came: OvernightTick, with no wake pending any more.
void OvernightWake();
// While a minimized or silent game holds the automation back (the player
// restores it, or the game answers again, without any event of ours), the
// view looks this often.
const uint32_t HeldBackLookPeriod = 1000;
// A game silent for longer than this gets its balloon.
const uint32_t SilenceBalloonAfter = 60000;

// For tests: an hour of the timed stop in milliseconds (3600000 unless
// changed), and back to the start of a run with nothing told yet.
void SetTimedStopHourLength(uint32_t milliseconds);
void ResetOvernightView();
