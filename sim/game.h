// The game: its screens and the rules that move it on.
//
// Screens follow the places, which are the truth (the automation and --set
// may change them at any time):
//   match     InMatchFlag == 1
//   pick      PickScreenFlag == 1
//   lobby     LobbyFlag == 1
//   loading   none of them (after a pick, until the match is loaded)
//
// Rules (points are client points of the main window, hit when within 3 px
// in x and y):
//   lobby   left double click (WM_LBUTTONDBLCLK) at (931,420) while
//           LobbyOption == 1: LobbyFlag = 0, PickScreenFlag = 1.
//   pick    double click at (817,265) or (241,204) selects 28, at (670,198)
//           or (385,195) selects 16, at (237,334) selects 5. A double click
//           at (745,418) with a hero selected picks it: PickedHeroId = that
//           hero (or --force-hero), PickScreenFlag = 0, and load-ms later
//           InMatchFlag = 1, HeroLifeValue = 100. While PickConfirmFlag == 1
//           the pick stays unfinished until left button presses at (426,429)
//           and then (749,409).
//   match   key presses B, D, R, F1, S, F are "cast" events; F while
//           HeroLifeValue == 0 revives (HeroLifeValue = 100). A right button
//           press is a move order. Esc, then a double click at (509,385),
//           then Enter leaves the match. After match-ms the match ends.
//           death-ms after the start HeroLifeValue becomes 0.
//   leaving or ending a match: InMatchFlag = 0, PickedHeroId = 0,
//           LobbyFlag = 1.
#pragma once
#include <windows.h>

#include <cstddef>

// The places as --state and --set say, before the window exists.
void SetStartState();
// The game runs its timers on this window from now on.
void BeginGame(HWND window);

const char* ScreenName();
// A line that says where the game is, for the window to show.
void DescribeGame(char* text, size_t size);

// An input message that reached the main window.
bool IsNear(LPARAM lParam, int x, int y);
void OnGameInput(UINT message, WPARAM wParam, LPARAM lParam);
// True when the timer was one of the game's.
bool OnGameTimer(UINT_PTR id);
