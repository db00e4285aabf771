// Posted mouse messages at client points, and real cursor moves and clicks.
#pragma once
#include <cstdint>
#include <optional>

enum class MouseButton : int32_t { Left = 1, Right = 2, Middle = 3, WheelUp = 4, WheelDown = 5 };
enum class MouseAction : int32_t { Click = 1, DoubleClick = 2, Press = 3, Release = 4 };

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

uint32_t PointParam(int32_t x, int32_t y);
Point GetClientOrigin(int32_t window);
Point GetCursorInClient(int32_t window = 0);
void PostMouse(int32_t window = 0, std::optional<int32_t> x = std::nullopt,
               std::optional<int32_t> y = std::nullopt,
               MouseButton button = MouseButton::Left,
               MouseAction action = MouseAction::Click);
uint32_t SendMouseInput(uint32_t flags, int32_t dx = 0, int32_t dy = 0);
void StepCursorTo(int32_t window, int32_t x, int32_t y);
void SetCursorToClient(int32_t window, int32_t x, int32_t y);
void ClickMouse(MouseButton button = MouseButton::Left,
                MouseAction action = MouseAction::Click,
                std::optional<int32_t> holdMilliseconds = std::nullopt);
// The system's double-click time in milliseconds, the gap ClickMouse leaves
// between the two clicks of a double click.
uint32_t DoubleClickTime();
