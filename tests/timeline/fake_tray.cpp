// bot/notifyarea.h over a recorder and the simulated start box.
#include "fake_tray.h"

#include "bot/notifyarea.h"
#include "bot/overnight.h"

namespace tray {
namespace {
std::vector<sim::Entry> TipLog;
std::vector<sim::Entry> BalloonLog;

void TickAt(int64_t time, int64_t period) {
    sim::UserActionAt(time, "tray", [time, period] {
        // The next tick is armed first: a tick that stops the automation
        // must not end the view's own timer.
        TickAt(time + period, period);
        OvernightTick();
    });
}
}  // namespace

void Reset() {
    TipLog.clear();
    BalloonLog.clear();
    ResetOvernightView();
}
const std::vector<sim::Entry>& Tips() { return TipLog; }
const std::vector<sim::Entry>& Balloons() { return BalloonLog; }
void TickEvery(int64_t from, int64_t period) { TickAt(from, period); }
}  // namespace tray

void ShowTrayTip(const std::string& text) { tray::TipLog.push_back({sim::Now(), text}); }
void ShowTrayBalloon(const std::string& text) { tray::BalloonLog.push_back({sim::Now(), text}); }
void WriteChecked(Control control, bool checked) { sim::SetChecked(control, checked); }
