// Writing the skin engine and skin file beside the program, attaching and
// detaching the skin.
#pragma once

void SkinSetUp();
void SkinCleanUp();
