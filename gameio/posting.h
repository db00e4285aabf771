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

// Whether the window's thread takes a sent message within timeout
// milliseconds: a client that hangs lets posted input pile up in its queue,
// to run all at once on whatever screen it shows when it recovers. Our own
// window takes no sent message meanwhile.
bool WindowAnswers(int32_t window, uint32_t timeoutMilliseconds);
