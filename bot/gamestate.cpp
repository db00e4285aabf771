// STUB: replaced by the real implementation.
#include "bot/gamestate.h"
const char* const ExclusiveNameUltraman = "头镖";
const char* const ExclusiveNameIceGirl = "末日";
const char* PlaceAddressText(GamePlace) { return ""; }
const char* PlaceName(GamePlace) { return ""; }
int32_t ReadPlace(GamePlace) { return -1; }
int32_t WritePlace(GamePlace, int32_t) { return 0; }
int32_t WritePlaceText(GamePlace, const std::string&) { return 0; }
