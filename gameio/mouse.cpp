// STUB: replaced by the real implementation.
#include "gameio/mouse.h"
uint32_t PointParam(int32_t x, int32_t y) { return 0; }
Point GetClientOrigin(int32_t) { return {}; }
Point GetCursorInClient(int32_t) { return {}; }
void PostMouse(int32_t, std::optional<int32_t>, std::optional<int32_t>, MouseButton, MouseAction) {}
uint32_t SendMouseInput(uint32_t, int32_t, int32_t) { return 0; }
void StepCursorTo(int32_t, int32_t, int32_t) {}
void SetCursorToClient(int32_t, int32_t, int32_t) {}
void ClickMouse(MouseButton, MouseAction, std::optional<int32_t>) {}
