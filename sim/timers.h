// Every timer of the main window in one list, so that no two share an id.
#pragma once

enum TimerId {
    LoadTimer = 1,
    MatchEndTimer,
    DeathTimer,
    RepaintTimer,
    ShowTimer,
    ExitTimer,
    MinimizeTimer,
    ScreenWatchTimer,
    SwapTimer,
    SwapWatchTimer,
    HangTimer,  // the first of MaxHangs, one per --hang
};
