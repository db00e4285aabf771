#include "bot/input.h"

#include "gameio/services.h"

int32_t NumberInBox(Control control) { return TextToInt(ReadText(control)); }

// The steps wait with the window's messages flowing, so the window can be
// closed under a suspended step; its controls then read as unchecked and
// empty, and whatever the step did next would be guesswork.
bool AutomationHalted() { return MainWindowClosing != 0; }
