// The splash: the start window fades in, stays, fades out, and hands over to
// the main window.
#pragma once
#include <cstdint>

void FadeWindow(int32_t direction, int32_t window);
void SplashSequence();
