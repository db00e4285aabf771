// What became of the messages of the last posting call.
#include "gameio/posting.h"

#include <windows.h>

namespace {
uint32_t Refusal = 0;
}  // namespace

uint32_t PostRefusal() { return Refusal; }

void ClearPostRefusal() { Refusal = 0; }

void NotePostRefusal(uint32_t error) {
    // The first refusal says why; the later ones of the call follow from it.
    if (Refusal == 0) Refusal = error != 0 ? error : 1;
}

bool WindowAnswers(int32_t window, uint32_t timeoutMilliseconds) {
    DWORD_PTR result = 0;
    // SMTO_BLOCK: no message of ours is handled inside the question, so no
    // step can start while a step asks. SMTO_ABORTIFHUNG gives up at once on
    // a window that the system already counts as hung.
    return SendMessageTimeoutA((HWND)(intptr_t)window, WM_NULL, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG,
                               timeoutMilliseconds, &result) != 0;
}
