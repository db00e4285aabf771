// STUB: replaced by the real implementation.
#include "app/skin.h"
void SkinSetUp() {}
void SkinCleanUp() {}
