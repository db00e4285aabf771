// Writing the skin engine and skin file beside the program, attaching and
// detaching the skin.
#pragma once

void SkinSetUp();
void SkinCleanUp();
// Whether this start's write of the skin library beside the program failed
// (the folder refused it, or a copy still running holds it); false before
// SkinSetUp has tried.
bool SkinLibraryWriteFailed();
// For tests: back to no write tried.
void ResetSkinSetUp();
