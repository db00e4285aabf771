#include "sim/game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/options.h"
#include "sim/places.h"
#include "sim/timers.h"
#include "sim/trace.h"

namespace {

HWND GameWindow = nullptr;

// Game progress that is not in memory.
int SelectedHero = 0;
int ConfirmClicks = 0;     // recovery clicks seen for an unfinished pick
bool PickPending = false;  // pick made while PickConfirmFlag == 1
int LeaveStage = 0;        // 1 after Esc, 2 after the leave double click
int RCount = 0;
DWORD MatchStartTick = 0;

void BeginMatch() {
    MatchStartTick = GetTickCount();
    RCount = 0;
    LeaveStage = 0;
    SetTimer(GameWindow, MatchEndTimer, Options.matchMs, nullptr);
    if (Options.deathMs) SetTimer(GameWindow, DeathTimer, Options.deathMs, nullptr);
    SetTimer(GameWindow, RepaintTimer, 1000, nullptr);
}

void EndMatch(const char* how) {
    KillTimer(GameWindow, MatchEndTimer);
    KillTimer(GameWindow, DeathTimer);
    KillTimer(GameWindow, RepaintTimer);
    Value(InMatchFlag) = 0;
    Value(PickedHeroId) = 0;
    Value(LobbyFlag) = 1;
    LeaveStage = 0;
    if (how) Event("%s", how);
    Event("state lobby");
}

void CompletePick() {
    int hero = Options.forceHero ? Options.forceHero : SelectedHero;
    Value(PickedHeroId) = hero;
    Value(PickScreenFlag) = 0;
    PickPending = false;
    ConfirmClicks = 0;
    SelectedHero = 0;
    Event("picked %d", hero);
    Event("state loading");
    SetTimer(GameWindow, LoadTimer, Options.loadMs, nullptr);
}

void OnLobbyInput(UINT message, LPARAM lParam) {
    if (message == WM_LBUTTONDBLCLK && IsNear(lParam, 931, 420) && Value(LobbyOption) == 1) {
        Value(LobbyFlag) = 0;
        Value(PickScreenFlag) = 1;
        SelectedHero = 0;
        Event("state pick");
    }
}

void OnPickInput(UINT message, LPARAM lParam) {
    if (message == WM_LBUTTONDBLCLK) {
        static const struct { int x, y, hero; } portraits[] = {
            {817, 265, 28}, {670, 198, 16}, {237, 334, 5}, {241, 204, 28}, {385, 195, 16}};
        for (const auto& p : portraits) {
            if (IsNear(lParam, p.x, p.y)) {
                SelectedHero = p.hero;
                Event("selected %d", p.hero);
                return;
            }
        }
        if (IsNear(lParam, 745, 418) && SelectedHero) {
            if (Value(PickConfirmFlag) == 1) {
                PickPending = true;
                ConfirmClicks = 0;
                Event("pick unfinished");
            } else {
                CompletePick();
            }
        }
    } else if (message == WM_LBUTTONDOWN && PickPending) {
        if (ConfirmClicks == 0 && IsNear(lParam, 426, 429)) {
            ConfirmClicks = 1;
        } else if (ConfirmClicks == 1 && IsNear(lParam, 749, 409)) {
            CompletePick();
        }
    }
}

void OnMatchInput(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) {
        switch (wParam) {
        case 'B': Event("cast B"); break;
        case 'D': Event("cast D"); break;
        case 'R': ++RCount; Event("cast R"); break;
        case 'S': Event("cast S"); break;
        case VK_F1: Event("cast F1"); break;
        case 'F':
            if (Value(HeroLifeValue) == 0) {
                Value(HeroLifeValue) = 100;
                Event("revive");
            } else {
                Event("cast F");
            }
            break;
        case VK_ESCAPE: LeaveStage = 1; break;
        case VK_RETURN:
            if (LeaveStage == 2) EndMatch("left-match");
            break;
        }
    } else if (message == WM_LBUTTONDBLCLK && LeaveStage == 1 && IsNear(lParam, 509, 385)) {
        LeaveStage = 2;
    } else if (message == WM_RBUTTONDOWN) {
        Event("move %d %d", static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    }
}

}  // namespace

void SetStartState() {
    Value(LobbyFlag) = 1;
    Value(LobbyOption) = 0;
    if (strcmp(Options.startState, "pick") == 0) {
        Value(LobbyFlag) = 0;
        Value(PickScreenFlag) = 1;
    } else if (strcmp(Options.startState, "match") == 0) {
        Value(LobbyFlag) = 0;
        Value(InMatchFlag) = 1;
        Value(HeroLifeValue) = 100;
        Value(PickedHeroId) = Options.forceHero ? Options.forceHero : 28;
    }
    for (const PlaceSetting& s : Options.settings) Value(s.place) = s.value;
}

void BeginGame(HWND window) {
    GameWindow = window;
    Event("state %s", ScreenName());
    if (Value(InMatchFlag) == 1) BeginMatch();
}

const char* ScreenName() {
    if (Value(InMatchFlag) == 1) return "match";
    if (Value(PickScreenFlag) == 1) return "pick";
    if (Value(LobbyFlag) == 1) return "lobby";
    return "loading";
}

void DescribeGame(char* text, size_t size) {
    const char* screen = ScreenName();
    if (strcmp(screen, "match") == 0) {
        DWORD seconds = (GetTickCount() - MatchStartTick) / 1000;
        snprintf(text, size, "比赛中  英雄 %d  R %d 次  生命 %d  时间 %lu:%02lu",
                 static_cast<int>(Value(PickedHeroId)), RCount, static_cast<int>(Value(HeroLifeValue)),
                 seconds / 60, seconds % 60);
    } else if (strcmp(screen, "pick") == 0) {
        snprintf(text, size, "选择英雄  已选 %d", SelectedHero);
    } else if (strcmp(screen, "lobby") == 0) {
        snprintf(text, size, "大厅  选项 %d  阻止 %d", static_cast<int>(Value(LobbyOption)),
                 static_cast<int>(Value(LobbyBlockFlag)));
    } else {
        snprintf(text, size, "载入中  英雄 %d", static_cast<int>(Value(PickedHeroId)));
    }
}

bool IsNear(LPARAM lParam, int x, int y) {
    int px = static_cast<short>(LOWORD(lParam)), py = static_cast<short>(HIWORD(lParam));
    return abs(px - x) <= 3 && abs(py - y) <= 3;
}

void OnGameInput(UINT message, WPARAM wParam, LPARAM lParam) {
    if (Value(InMatchFlag) == 1) OnMatchInput(message, wParam, lParam);
    else if (Value(PickScreenFlag) == 1) OnPickInput(message, lParam);
    else if (Value(LobbyFlag) == 1) OnLobbyInput(message, lParam);
}

bool OnGameTimer(UINT_PTR id) {
    switch (id) {
    case LoadTimer:
        KillTimer(GameWindow, LoadTimer);
        Value(InMatchFlag) = 1;
        Value(HeroLifeValue) = 100;
        Event("state match");
        BeginMatch();
        return true;
    case MatchEndTimer:
        EndMatch("match-over");
        return true;
    case DeathTimer:
        KillTimer(GameWindow, DeathTimer);
        if (Value(InMatchFlag) == 1) {
            Value(HeroLifeValue) = 0;
            Event("died");
        }
        return true;
    case RepaintTimer:
        InvalidateRect(GameWindow, nullptr, TRUE);
        return true;
    }
    return false;
}
