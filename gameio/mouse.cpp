// Two ways to click the game: posted messages, which need neither the cursor
// nor the window in front, and real input, which acts wherever the cursor is.
#include "gameio/mouse.h"

#include <windows.h>

#include "gameio/posting.h"
#include "gameio/waits.h"

namespace {

HWND AsHandle(int32_t window) { return (HWND)(intptr_t)window; }

// Stamped after the input is in, so that the system's own stamp of it is
// never later than this one by more than its handling takes.
uint32_t OwnInputTick = 0;

// How long an injection waits for the window it went to to take it in.
const UINT InputTakenBound = 2000;

// The pause before the window is asked again: long enough for its thread,
// once it has answered, to reach its wait and start taking the display's
// events in.
const DWORD AskAgainMilliseconds = 20;

// Under Wine the display echoes every move of ours (each warp of its pointer)
// back to the window under the pointer as a move of its own, stamped as input
// when that window's thread takes it in. On a loaded machine part of that
// echo comes in after the window has answered a question: a game whose
// thread fell behind (a busy game, a loaded machine) goes on having a glide's
// echo stamped for as long as its backlog takes, and would read as the
// player's hand because of our own input. So an injection ends once that
// window has answered with no new stamp since its answer before (or the
// bound has passed: the next question then finds it silent), and only then
// is it stamped ours. Windows has no such echo: there the second answer finds
// nothing new.
void LetTheWindowTakeItIn(HWND window) {
    const uint32_t start = TickCount();
    bool answered = false;
    uint32_t stamp = 0;
    while (window && IsWindow(window)) {
        const uint32_t spent = TickCount() - start;
        if (spent >= InputTakenBound) break;
        DWORD_PTR ignored = 0;
        // SMTO_BLOCK: no message of ours is handled meanwhile, so nothing
        // starts input of its own inside an injection (a button may be down).
        if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, InputTakenBound - spent,
                                 &ignored))
            break;
        const uint32_t now = LastInputTick();
        if (answered && now == stamp) break;
        answered = true;
        stamp = now;
        PlainPause(static_cast<int32_t>(AskAgainMilliseconds));
    }
}

void NoteOwnInputTaken(HWND window) {
    LetTheWindowTakeItIn(window);
    OwnInputTick = TickCount();
}

HWND WindowUnderThePointer() {
    POINT cursor = {};
    if (!GetCursorPos(&cursor)) return nullptr;
    HWND hit = WindowFromPoint(cursor);
    return hit ? GetAncestor(hit, GA_ROOT) : nullptr;
}

void PostNoting(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!PostMessageA(window, message, wParam, lParam)) NotePostRefusal(GetLastError());
}

HWND DesktopIconList() {
    HWND shell = FindWindowA("Progman", "Program Manager");
    HWND view = FindWindowExA(shell, nullptr, "SHELLDLL_DefView", nullptr);
    return FindWindowExA(view, nullptr, "SysListView32", nullptr);
}

// The point in screen coordinates, packed as the wheel and context-menu
// messages carry it: each half truncated to 16 bits.
uint32_t ScreenPointParam(int32_t window, int32_t x, int32_t y) {
    Point origin = GetClientOrigin(window);
    uint32_t sx = (uint32_t)(x + origin.x) & 0xFFFF;
    uint32_t sy = (uint32_t)(y + origin.y) & 0xFFFF;
    return sx | (sy << 16);
}

struct ButtonMessage {
    UINT message;
    WPARAM wParam;
};

// Rows: Left, Right, Middle. Columns: Click, DoubleClick, Press, Release;
// message 0 ends a cell.
const ButtonMessage kButtonMessages[3][4][4] = {
    {
        {{WM_LBUTTONDOWN, 1}, {WM_LBUTTONUP, 0}},
        {{WM_LBUTTONDOWN, 1}, {WM_LBUTTONUP, 0}, {WM_LBUTTONDBLCLK, 0}},
        {{WM_LBUTTONDOWN, 1}},
        {{WM_LBUTTONUP, 0}},
    },
    {
        {{WM_RBUTTONDOWN, 2}, {WM_RBUTTONUP, 2}},
        {{WM_RBUTTONDOWN, 2}, {WM_RBUTTONUP, 2}, {WM_RBUTTONDBLCLK, 0}},
        {{WM_RBUTTONDOWN, 2}},
        {{WM_RBUTTONUP, 2}},
    },
    {
        {{WM_MBUTTONDOWN, 0x10}, {WM_MBUTTONUP, 0}},
        {{WM_MBUTTONDOWN, 0x10}, {WM_MBUTTONUP, 0}, {WM_MBUTTONDBLCLK, 0}},
        {{WM_MBUTTONDOWN, 0x10}},
        {{WM_MBUTTONUP, 0}},
    },
};

// 0 counts as the first value of both enumerations.
int32_t ButtonIndex(MouseButton button) {
    int32_t b = (int32_t)button;
    return b == 0 ? 1 : b;
}
int32_t ActionIndex(MouseAction action) {
    int32_t a = (int32_t)action;
    return a == 0 ? 1 : a;
}

Point TargetOrigin(int32_t window) {
    return window == 0 ? Point{} : GetClientOrigin(window);
}

}  // namespace

uint32_t PointParam(int32_t x, int32_t y) {
    // Unsigned arithmetic: a negative x borrows from the y half without
    // signed overflow.
    return (uint32_t)x + 65536u * (uint32_t)y;
}

Point GetClientOrigin(int32_t window) {
    POINT p = {0, 0};
    ClientToScreen(AsHandle(window), &p);
    return {p.x, p.y};
}

Point GetCursorInClient(int32_t window) {
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    Point origin = TargetOrigin(window);
    return {cursor.x - origin.x, cursor.y - origin.y};
}

void PostMouse(int32_t window, std::optional<int32_t> x, std::optional<int32_t> y,
               MouseButton button, MouseAction action) {
    ClearPostRefusal();
    if (window == 0) window = (int32_t)(intptr_t)DesktopIconList();
    HWND target = AsHandle(window);
    Point cursor = GetCursorInClient(window);
    int32_t px = x ? *x : cursor.x;
    int32_t py = y ? *y : cursor.y;
    LPARAM point = (LPARAM)PointParam(px, py);

    int32_t b = ButtonIndex(button);
    if (b == (int32_t)MouseButton::WheelUp || b == (int32_t)MouseButton::WheelDown) {
        WPARAM wheel = b == (int32_t)MouseButton::WheelUp ? 0x00780010 : 0xFF880010;
        PostNoting(target, WM_MOUSEWHEEL, wheel, (LPARAM)ScreenPointParam(window, px, py));
        return;
    }

    // A real click is preceded by a move to its point, so one comes first;
    // it carries MK_RBUTTON whatever the button.
    PostNoting(target, WM_MOUSEMOVE, 2, point);
    if (b < 1 || b > 3) return;
    int32_t a = ActionIndex(action);
    if (a >= 1 && a <= 4) {
        for (const ButtonMessage& m : kButtonMessages[b - 1][a - 1]) {
            if (m.message == 0) break;
            PostNoting(target, m.message, m.wParam, point);
        }
    }
    if (b == (int32_t)MouseButton::Right) {
        PostNoting(target, WM_CONTEXTMENU, (WPARAM)target,
                   (LPARAM)ScreenPointParam(window, px, py));
    }
}

uint32_t SendMouseInput(uint32_t flags, int32_t dx, int32_t dy) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = dx;
    in.mi.dy = dy;
    in.mi.mouseData = 0;
    in.mi.dwFlags = flags;
    in.mi.time = TickCount();
    in.mi.dwExtraInfo = 0;
    uint32_t sent = SendInput(1, &in, sizeof(INPUT));
    OwnInputTick = TickCount();
    return sent;
}

namespace {
// How many times one leg of a glide that finds the cursor held lets the
// window take in what it still has, and goes on if it had any.
const int HeldSettlesBound = 8;

// One leg of the glide, along x or y: true when it reached the target or ran
// to the move bound (the caller then sets the cursor), false when the system
// refused the input.
bool StepAxis(HWND window, bool alongX, int32_t from, int32_t target) {
    if (target == from) return true;
    const int32_t step = target < from ? -1 : 1;
    int32_t last = from;
    int32_t still = 0;
    int settles = 0;
    // The count bounds a target the cursor can never reach.
    const int kMaxMoves = 10000;
    for (int moves = 0; moves <= kMaxMoves; ++moves) {
        if (SendMouseInput(MOUSEEVENTF_MOVE, alongX ? step : 0, alongX ? 0 : step) == 0) return false;
        POINT now = {0, 0};
        if (!GetCursorPos(&now)) return false;
        const int32_t at = alongX ? now.x : now.y;
        if (step < 0 ? at <= target : at >= target) return true;
        still = at == last ? still + 1 : 0;
        last = at;
        if (still < StillMovesBound) continue;
        // Under Wine the display echoes our own moves back to the window
        // under the pointer, each putting the cursor back on a point already
        // passed; a window whose thread fell behind takes a whole leg's echo
        // in while the next leg goes on, and every move of it ends where the
        // echo put the cursor, as if it were held. Once the window has taken
        // in what it still had, the glide goes on. A cursor held for real
        // (a locked desktop, a console disconnected) leaves nothing to take
        // in, and the glide ends.
        if (settles >= HeldSettlesBound) return false;
        ++settles;
        const uint32_t stamp = LastInputTick();
        LetTheWindowTakeItIn(window);
        if (LastInputTick() == stamp) return false;
        still = 0;
    }
    return true;
}
}  // namespace

bool StepCursorTo(int32_t window, int32_t x, int32_t y) {
    Point origin = TargetOrigin(window);
    POINT start = {0, 0};
    if (!GetCursorPos(&start)) return false;
    // One-unit moves, so the client sees the pointer travel as a hand would
    // move it.
    const HWND target = AsHandle(window);
    const bool went = StepAxis(target, true, start.x, origin.x + x) && StepAxis(target, false, start.y, origin.y + y);
    if (origin.x + x != start.x || origin.y + y != start.y) NoteOwnInputTaken(target);
    return went;
}

bool SetCursorToClient(int32_t window, int32_t x, int32_t y) {
    Point origin = TargetOrigin(window);
    const bool set = SetCursorPos(origin.x + x, origin.y + y) != 0;
    NoteOwnInputTaken(AsHandle(window));
    return set;
}

bool ClickMouse(MouseButton button, MouseAction action, std::optional<int32_t> holdMilliseconds) {
    int32_t hold = holdMilliseconds ? *holdMilliseconds : 50;
    uint32_t down, up;
    switch (ButtonIndex(button)) {
    case 1: down = MOUSEEVENTF_LEFTDOWN; up = MOUSEEVENTF_LEFTUP; break;
    case 2: down = MOUSEEVENTF_RIGHTDOWN; up = MOUSEEVENTF_RIGHTUP; break;
    case 3: down = MOUSEEVENTF_MIDDLEDOWN; up = MOUSEEVENTF_MIDDLEUP; break;
    default: return false;
    }
    // A hold of 0 is no pause at all. A press refused leaves the button up,
    // and its release is not sent either.
    auto click = [&] {
        if (SendMouseInput(down) == 0) return false;
        PlainPause(hold);
        return SendMouseInput(up) != 0;
    };
    bool sent = false;
    switch (ActionIndex(action)) {
    case 1:
        sent = click();
        break;
    case 2:
        if (!click()) return false;
        TimedWait((int32_t)DoubleClickTime(), WaitUnit::Milliseconds);
        // Closing the program during the click ends it here: the button is
        // up again, and a second press would be input sent after the close.
        if (WaitsAbandoned()) return true;
        sent = click();
        break;
    case 3:
        sent = SendMouseInput(down) != 0;
        break;
    case 4:
        sent = SendMouseInput(up) != 0;
        break;
    default:
        return false;
    }
    if (sent) NoteOwnInputTaken(WindowUnderThePointer());
    return sent;
}

uint32_t DoubleClickTime() { return GetDoubleClickTime(); }

bool WindowMinimized(int32_t window) { return IsIconic(AsHandle(window)) != 0; }

namespace {
bool PointReaches(HWND window, POINT screen) {
    HWND hit = WindowFromPoint(screen);
    return hit && window && (hit == window || IsChild(window, hit));
}
}  // namespace

bool WindowShowsAt(int32_t window, int32_t x, int32_t y) {
    HWND handle = AsHandle(window);
    if (!handle || !IsWindow(handle)) return false;
    POINT p = {x, y};
    if (!ClientToScreen(handle, &p)) return false;
    return PointReaches(handle, p);
}

namespace {
// Where a window would take the pointer at the screen point: a hidden or
// minimized one does not, nor a click-through overlay (layered and
// transparent), which WindowFromPoint passes through as well.
bool HoldsPoint(HWND window, POINT screen) {
    if (!IsWindowVisible(window) || IsIconic(window)) return false;
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_EXSTYLE);
    if ((style & WS_EX_LAYERED) && (style & WS_EX_TRANSPARENT)) return false;
    RECT rect;
    return GetWindowRect(window, &rect) && PtInRect(&rect, screen);
}

bool OwnWindow(HWND window) {
    DWORD owner = 0;
    return GetWindowThreadProcessId(window, &owner) && owner == GetCurrentProcessId();
}
}  // namespace

bool GameShowsBeneathOwnWindowsAt(int32_t window, int32_t x, int32_t y) {
    HWND handle = AsHandle(window);
    if (!handle || !IsWindow(handle)) return false;
    POINT p = {x, y};
    if (!ClientToScreen(handle, &p)) return false;
    if (PointReaches(handle, p)) return true;
    // A child of the game lies within the game's own rectangle, so the
    // top-level walk meets the game itself there.
    const HWND game = GetAncestor(handle, GA_ROOT);
    // Top-level windows from the top of the z-order down. The order may
    // change under the walk (GetWindow's own warning): the bound ends a walk
    // that would run in circles, as covered.
    const int kMostWindows = 4096;
    HWND w = GetTopWindow(nullptr);
    for (int seen = 0; w && seen < kMostWindows; ++seen, w = GetWindow(w, GW_HWNDNEXT)) {
        if (!HoldsPoint(w, p)) continue;
        if (w == game) return true;
        if (!OwnWindow(w)) return false;
    }
    return false;
}

bool WindowUnderCursor(int32_t window) {
    HWND handle = AsHandle(window);
    POINT cursor;
    if (!handle || !IsWindow(handle) || !GetCursorPos(&cursor)) return false;
    return PointReaches(handle, cursor);
}

bool CursorStandsAt(int32_t window, int32_t x, int32_t y) {
    HWND handle = AsHandle(window);
    POINT cursor;
    POINT p = {x, y};
    if (!handle || !IsWindow(handle) || !GetCursorPos(&cursor) || !ClientToScreen(handle, &p)) return false;
    return cursor.x == p.x && cursor.y == p.y;
}

uint32_t LastInputTick() {
    LASTINPUTINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetLastInputInfo(&info)) return 0;
    return info.dwTime;
}

uint32_t LastInjectionTick() { return OwnInputTick; }
