// Shared fixture of the timeline tests: every test starts from a fresh
// simulated platform at virtual time 0.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bot/client.h"
#include "bot/lobby.h"
#include "bot/steps.h"
#include "bot/window.h"
#include "sim.h"
#include "trace_compare.h"

using Trace = std::vector<sim::Entry>;

class Timeline : public ::testing::Test {
protected:
    void SetUp() override { sim::Reset(); }
};

inline std::string HexBytes(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out;
}

// Reads of one place at one moment.
inline int ReadsAt(uint32_t address, int64_t time) {
    int n = 0;
    for (const sim::Read& r : sim::Reads())
        if (r.address == address && r.time == time) ++n;
    return n;
}

inline int ReadsOf(uint32_t address) {
    int n = 0;
    for (const sim::Read& r : sim::Reads())
        if (r.address == address) ++n;
    return n;
}

// Trace entries that read exactly what.
inline size_t Count(const std::string& what) {
    size_t n = 0;
    for (const sim::Entry& e : sim::Trace())
        if (e.what == what) ++n;
    return n;
}

// In a match from the start, so that the first 30-second tick moves.
inline void InMatchAlready() {
    sim::SetValue(sim::LobbyFlag, 0);
    sim::SetValue(sim::InMatchFlag, 1);
}

// The first ultimate routine of a match entered while running: B at 0, the
// 8 s wait, D at 8000, the double click at 8300, the glide to 512,349 at
// GlideAt, R at 8400, F1 at 8500.
inline void EnterMatchWhileRunning() {
    InMatchAlready();
    sim::SetValue(sim::PickedHeroId, 28);
    sim::SetChecked(启动1, true);
    sim::UserActionAt(0, "entry", [] { MatchEntryCheck(); });
}
const int64_t GlideAt = 8350;

// What reaches the game: keys, clicks, writes, texts and the real cursor.
inline bool IsInput(const std::string& what) {
    for (const char* prefix : {"key ", "L ", "R ", "write ", "text ", "glide ", "cursor ", "inject "})
        if (what.compare(0, std::string(prefix).size(), prefix) == 0) return true;
    return false;
}

// Input with from <= time < to.
inline Trace InputsBetween(int64_t from, int64_t to) {
    Trace out;
    for (const sim::Entry& e : sim::TraceBetween(from, to))
        if (IsInput(e.what)) out.push_back(e);
    return out;
}

// Lines of the run log that read exactly line.
inline size_t LogCount(const std::string& line) {
    size_t n = 0;
    for (const sim::Entry& e : sim::LogLines())
        if (e.what == line) ++n;
    return n;
}

// Lines of the run log that start with prefix.
inline size_t LogCountOf(const std::string& prefix) {
    size_t n = 0;
    for (const sim::Entry& e : sim::LogLines())
        if (e.what.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}
