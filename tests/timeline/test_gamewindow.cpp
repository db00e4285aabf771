// The client hides the window the automation plays and shows another of its
// own (a login or update window giving way to the main one): the 30-second
// tick follows it, without counting a loss, and nothing more goes to the
// hidden window.
#include "bot/client.h"
#include "bot/driver.h"
#include "fake_tray.h"
#include "timeline.h"

namespace {
const int32_t SecondWindow = 0x30EF0;
const std::string OldSuffix = " to " + std::to_string(sim::GameWindow);

// Input that went to the window hidden first.
Trace InputToHiddenWindow(int64_t from, int64_t to) {
    Trace out;
    for (const sim::Entry& e : InputsBetween(from, to))
        if (e.what.size() >= OldSuffix.size() &&
            e.what.compare(e.what.size() - OldSuffix.size(), OldSuffix.size(), OldSuffix) == 0)
            out.push_back(e);
    return out;
}

std::vector<sim::Entry> LogLinesOf(const std::string& event) {
    std::vector<sim::Entry> out;
    for (const sim::Entry& e : sim::LogLines())
        if (e.what.compare(0, event.size(), event) == 0) out.push_back(e);
    return out;
}
}  // namespace

// In a match, with the window hidden at 35 s, while the first tick's
// movement waits. Only the next tick follows: until then input goes to the
// hidden window; from the tick on it goes to the window shown, if the client
// shows one. No loss either way.
TEST_F(Timeline, HiddenGameWindowIsFollowedAtTheTickWhenTheClientShowsAnother) {
    const struct {
        const char* name;
        int32_t shown;       // the client's other window, 0 for none
        int64_t showAgain;   // the hidden window shows again then, -1 never
        bool followed;
    } rows[] = {
        {"another window shown", SecondWindow, -1, true},
        {"nothing else shown", 0, -1, false},
        {"the same window shown again before the tick", 0, 50000, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        sim::Reset();
        tray::Reset();
        tray::AddedAt(0);
        InMatchAlready();
        sim::CheckStartAt(0);
        sim::HideClientWindowAt(35000, r.shown);
        if (r.showAgain >= 0) sim::ShowClientWindowAt(r.showAgain, sim::GameWindow);
        sim::UncheckStartAt(100000);
        sim::RunUntil(100001);

        const std::vector<sim::Entry> summary = LogLinesOf("summary");
        ASSERT_EQ(summary.size(), 1u);
        EXPECT_NE(summary[0].what.find(" lost=0"), std::string::npos) << summary[0].what;
        const std::vector<sim::Entry> changed = LogLinesOf("game-window-changed");
        EXPECT_TRUE(LogLinesOf("game-lost").empty());
        EXPECT_EQ(GameProcessId, sim::GameProcess);
        EXPECT_EQ(GameMismatch, 0);
        EXPECT_TRUE(sim::TraceOf("period detect").empty()) << "no look-out: the client was never lost";
        EXPECT_EQ(sim::TraceOf("box").size(), 0u);
        for (const sim::Entry& b : tray::Balloons()) ADD_FAILURE() << "balloon " << sim::Format(b);
        if (!r.followed) {
            EXPECT_TRUE(changed.empty());
            EXPECT_EQ(GameWindowHandle, sim::GameWindow);
            continue;
        }
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_EQ(changed[0], (sim::Entry{60000, "game-window-changed pid=" + std::to_string(sim::GameProcess)}));
        EXPECT_EQ(GameWindowHandle, SecondWindow);
        EXPECT_FALSE(InputToHiddenWindow(35000, 60000).empty()) << "the hidden window is kept until the tick";
        EXPECT_TRUE(SameTrace({}, InputToHiddenWindow(60000, 100000)));
        // The tick itself plays the window shown, and so does all after it.
        const Trace after = InputsBetween(60000, 100000);
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after[0].time, 60000);
    }
    tray::Reset();
}

// A step that began in the window now hidden sends nothing more once the
// tick followed the client to its other window: it resumes after its wait
// into a screen it never saw. The next step starts from the new window.
TEST_F(Timeline, StepBegunInTheHiddenWindowEndsWhenTheTickFollows) {
    // Lobby at 2 s, its confirm at 7.3 s, then the pick's 30 s wait: the
    // pick would come at 37.3 s, after the tick at 30 s.
    sim::SetText(编辑框2, "30");
    sim::CheckStartAt(0);
    sim::HideClientWindowAt(20000, SecondWindow);
    sim::RunUntil(59000);
    ASSERT_FALSE(sim::TraceOf("L dbl 931,420").empty()) << "the lobby was not played";
    EXPECT_EQ(LogLinesOf("game-window-changed").size(), 1u);
    EXPECT_TRUE(SameTrace({}, InputsBetween(20000, 59000)));

    // Without the change the same pick lands in the window shown.
    sim::Reset();
    sim::SetText(编辑框2, "30");
    sim::CheckStartAt(0);
    sim::RunUntil(59000);
    EXPECT_FALSE(sim::TraceOf("L dbl 817,265").empty()) << "the row above shows nothing without the pick";
}
