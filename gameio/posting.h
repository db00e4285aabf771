// Whether posted messages went through. A window of a program that runs with
// more rights than ours (the game started as administrator) refuses them.
#pragma once
#include <cstdint>

// The Win32 error code of the first message that the last PostKey or
// PostMouse call could not post, 0 when every one went through.
uint32_t PostRefusal();

// For the posting calls: a call begins; one of its messages was refused.
void ClearPostRefusal();
void NotePostRefusal(uint32_t error);
