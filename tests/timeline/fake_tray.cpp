// bot/notifyarea.h over a recorder and the simulated start box.
#include "fake_tray.h"

#include "bot/notifyarea.h"
#include "bot/overnight.h"
#include "gameio/waits.h"

namespace tray {
namespace {
std::vector<sim::Entry> TipLog;
std::vector<sim::Entry> BalloonLog;
// The wake asked for last: one asked before it was replaced, and does nothing.
int WakeSerial = 0;
int Wakes = 0;
}  // namespace

void Reset() {
    TipLog.clear();
    BalloonLog.clear();
    WakeSerial = 0;
    Wakes = 0;
    sim::AfterEachWindowEvent(nullptr);
    SetWaitObserver(nullptr);
    ResetOvernightView();
}
const std::vector<sim::Entry>& Tips() { return TipLog; }
const std::vector<sim::Entry>& Balloons() { return BalloonLog; }

void AddedAt(int64_t time) {
    sim::UserActionAt(time, "tray added", [] {
        sim::AfterEachWindowEvent([] { OvernightTick(); });
        SetWaitObserver(OvernightTick);
        OvernightTick();
    });
}

void ChooseTimedStopAt(int64_t time, int32_t hours) {
    sim::UserActionAt(time, "timed stop", [hours] {
        SetTimedStop(hours);
        OvernightTick();
    });
}

int WakesAsked() { return Wakes; }
}  // namespace tray

void ShowTrayTip(const std::string& text) { tray::TipLog.push_back({sim::Now(), text}); }
void ShowTrayBalloon(const std::string& text) { tray::BalloonLog.push_back({sim::Now(), text}); }
void WriteChecked(Control control, bool checked) { sim::SetChecked(control, checked); }

void WakeViewIn(uint32_t milliseconds) {
    const int serial = ++tray::WakeSerial;
    ++tray::Wakes;
    sim::UserActionAt(sim::Now() + (milliseconds > 0 ? milliseconds : 1), "tray wake", [serial] {
        if (serial == tray::WakeSerial) OvernightWake();
    });
}
