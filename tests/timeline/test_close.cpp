// Closing the main window while a step is suspended in a wait: the step
// resumes with the window gone and must send nothing more.
#include "timeline.h"

namespace {
// What came after the close in the trace; anything there is a fault.
Trace AfterClose() {
    const Trace& all = sim::Trace();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].what == "user close") return Trace(all.begin() + i + 1, all.end());
    ADD_FAILURE() << "the window was never closed";
    return {};
}
}  // namespace

TEST_F(Timeline, CloseDuringThePickWaitEndsTheStep) {
    sim::CheckStartAt(0);
    sim::CloseMainWindowAt(15000);  // 10 s after-pick wait: 10.35 s to 20.35 s
    sim::RunUntil(400000);
    EXPECT_TRUE(SameTrace({}, AfterClose()));
    // Without the halt the entry check would read 单选框1 as unchecked, take
    // 奥特曼 for the wrong hero and leave the match.
    EXPECT_EQ(sim::ReadsAfterClose(), 0);
}

TEST_F(Timeline, CloseDuringTheUltimateWaitEndsTheRoutineAndClearsBusy) {
    sim::CheckStartAt(0);
    sim::CloseMainWindowAt(24000);  // 8 s wait of the entry's routine: 20.35 s to 28.35 s
    sim::RunUntil(400000);
    EXPECT_TRUE(SameTrace({}, AfterClose()));
    EXPECT_EQ(sim::ReadsAfterClose(), 0);
    EXPECT_EQ(RoutineBusy, 0);
    EXPECT_EQ(DSkillReady, 1);  // D never pressed
    EXPECT_TRUE(sim::TraceOf("key D").empty());
}

TEST_F(Timeline, CloseAtAnyMomentOfTwoCyclesSendsNothingAfterwards) {
    // Every half second across two cycles, with the ultimate timer both at its
    // default and at 40 s so that routines nest inside movements.
    for (const char* box : {"60", "40"}) {
        for (int64_t close = 0; close <= 300000; close += 500) {
            sim::Reset();
            sim::SetText(编辑框3, box);
            sim::ChangeAt(85000, sim::HeroLifeValue, 0);
            sim::CheckStartAt(0);
            sim::CloseMainWindowAt(close);
            sim::RunUntil(close + 200000);
            SCOPED_TRACE(std::string("box ") + box + ", closed at " + std::to_string(close));
            EXPECT_TRUE(SameTrace({}, AfterClose()));
            EXPECT_EQ(sim::ReadsAfterClose(), 0);
            EXPECT_EQ(RoutineBusy, 0);
            if (HasFailure()) return;
        }
    }
}
