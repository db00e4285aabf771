// The client's command line. An unknown option, an unknown place in --set,
// and a malformed --place-offset, --hang or --minimize are refused: a line
// on stderr (or a box when there is none) and exit 2. The other numbers are
// read leniently (atoi).
//
//   --trace=<path>          the trace, see sim/trace.h
//   --title=<text>          the main window's title (300英雄)
//   --hidden                the main window stays hidden
//   --show-after=<ms>       hidden, then shown after that many ms
//   --children              child windows child1, child2 and grandchild
//   --state=lobby|pick|match  the screen to start on (lobby)
//   --set=<Place>=<int>     a place's start value, after --state; repeatable
//   --force-hero=<id>       the hero that every pick gives
//   --load-ms=<ms>          loading after a pick (3000)
//   --match-ms=<ms>         a match's length (120000)
//   --death-ms=<ms>         the hero dies that long into a match (0: never)
//   --exit-after-ms=<ms>    the client ends itself (0: never)
//   --place-offset=<hex>    see sim/places.h
//   --hide-places           see sim/places.h
//   --hang=<when>,<ms>      the client stops pumping its messages for <ms>
//                           (at least 1); repeatable up to 8 times, each
//                           happens once (sim/mishaps.h)
//   --minimize=<when>       the main window is minimized, once; given at
//                           most once (sim/mishaps.h)
//   --swap-window=<when>    a second main window shows and the first is
//                           hidden, once; given at most once (sim/mishaps.h)
// <when> for --hang: <ms> after start (decimal), or dbl:<x>:<y>, right after
// the main window handled a left double click at that client point (within
// 3 px, as the game's points). <when> for --minimize: <ms> after start,
// pick: as soon as PickScreenFlag is 1, or match: as soon as InMatchFlag is 1;
// for --swap-window: <ms> after start, or match.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

enum class When { Never, AfterStart, DoubleClick, OnPickScreen, InMatch };

struct Trigger {
    When when = When::Never;
    UINT ms = 0;   // AfterStart
    int x = 0, y = 0;  // DoubleClick
};

struct HangOption {
    Trigger trigger;
    UINT ms = 0;
};
const int MaxHangs = 8;

struct PlaceSetting {
    int place;
    int32_t value;
};

struct ClientOptions {
    const char* tracePath = nullptr;
    const char* title = "300英雄";
    bool hidden = false;
    UINT showAfterMs = 0;
    bool children = false;
    const char* startState = "lobby";
    std::vector<PlaceSetting> settings;  // in the order given
    int forceHero = 0;
    UINT loadMs = 3000;
    UINT matchMs = 120000;
    UINT deathMs = 0;
    UINT exitAfterMs = 0;
    bool hidePlaces = false;
    HangOption hangs[MaxHangs];
    int hangCount = 0;
    Trigger minimize;
    Trigger swapWindow;
};
extern ClientOptions Options;

// The options that say where the places are, read before anything touches
// them; then all the others. Each writes the problem and returns false when
// the command line is refused.
bool ParsePlaceOptions(int argc, char** argv, char* problem, size_t size);
bool ParseOptions(int argc, char** argv, char* problem, size_t size);
