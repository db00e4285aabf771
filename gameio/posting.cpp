// What became of the messages of the last posting call.
#include "gameio/posting.h"

namespace {
uint32_t Refusal = 0;
}  // namespace

uint32_t PostRefusal() { return Refusal; }

void ClearPostRefusal() { Refusal = 0; }

void NotePostRefusal(uint32_t error) {
    // The first refusal says why; the later ones of the call follow from it.
    if (Refusal == 0) Refusal = error != 0 ? error : 1;
}
