// Keys reach the game as posted messages, so its window never has to be in
// front and the real keyboard stays untouched.
#include "gameio/keyboard.h"

#include <windows.h>

#include "gameio/posting.h"

int32_t PendingKey = 0;
int32_t PendingKeyMode = 0;

namespace {

// The keys that sit on the extended part of a keyboard; a window procedure
// tells them from their numeric-pad twins by bit 24.
bool IsExtendedKey(int32_t virtualKey) {
    if (virtualKey >= 0x21 && virtualKey <= 0x2F) return true;
    switch (virtualKey) {
    case 0x5B: case 0x5C: case 0x5D: case 0x6F: case 0x90:
        return true;
    default:
        return false;
    }
}

void PostOne(HWND window, UINT message, int32_t virtualKey, bool keyDown) {
    WPARAM wParam = message == WM_CHAR ? (WPARAM)KeyCharacter(virtualKey)
                                       : (WPARAM)(uint32_t)virtualKey;
    if (!PostMessageA(window, message, wParam, (LPARAM)KeyMessageParam(virtualKey, keyDown)))
        NotePostRefusal(GetLastError());
}

void PostPending(HWND window) {
    int32_t key = PendingKey;
    switch (PendingKeyMode) {
    case (int32_t)KeyPostMode::Character:
        PostOne(window, WM_CHAR, key, true);
        break;
    case (int32_t)KeyPostMode::SystemPressAndRelease:
        PostOne(window, WM_SYSKEYDOWN, key, true);
        PostOne(window, WM_SYSKEYUP, key, false);
        break;
    case (int32_t)KeyPostMode::Press:
        PostOne(window, WM_KEYDOWN, key, true);
        break;
    case (int32_t)KeyPostMode::Release:
        PostOne(window, WM_KEYUP, key, false);
        break;
    case (int32_t)KeyPostMode::SystemPress:
        PostOne(window, WM_SYSKEYDOWN, key, true);
        break;
    case (int32_t)KeyPostMode::SystemRelease:
        PostOne(window, WM_SYSKEYUP, key, false);
        break;
    default:  // 0 and every unknown mode
        PostOne(window, WM_KEYDOWN, key, true);
        PostOne(window, WM_KEYUP, key, false);
        break;
    }
}

BOOL CALLBACK PostKeyToDescendant(HWND child, LPARAM) noexcept {
    PostPending(child);
    return TRUE;
}

}  // namespace

uint32_t KeyMessageParam(int32_t virtualKey, bool keyDown) {
    uint32_t scanCode = MapVirtualKeyA((UINT)virtualKey, 0) & 0xFF;
    uint32_t param = 1 | (scanCode << 16);
    if (IsExtendedKey(virtualKey)) param |= 1u << 24;
    if (keyDown) {
        if (virtualKey == VK_MENU) param |= 1u << 29;
    } else {
        param |= 3u << 30;
    }
    return param;
}

uint32_t KeyCharacter(int32_t virtualKey) {
    uint32_t ch = MapVirtualKeyA((UINT)virtualKey, 2);
    if (ch >= 'A' && ch <= 'Z') ch += 0x20;
    return ch;
}

void PostKey(int32_t window, int32_t virtualKey, KeyPostMode mode, bool toDescendants) {
    ClearPostRefusal();
    PendingKey = virtualKey;
    PendingKeyMode = (int32_t)mode;
    HWND target = (HWND)(intptr_t)window;
    PostPending(target);
    // The enumeration walks the whole subtree, not only direct children.
    if (toDescendants) EnumChildWindows(target, PostKeyToDescendant, 0);
}
