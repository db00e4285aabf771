// The nine places in the game client's memory that the automation reads or
// writes, and what their values mean.
#pragma once
#include <cstdint>
#include <string>

enum class GamePlace : int32_t {
    LobbyFlag,
    LobbyBlockFlag,
    LobbyOption,
    PickScreenFlag,
    PickedHeroId,
    PickConfirmFlag,
    InMatchFlag,
    HeroLifeValue,
    ExclusiveNameText,
};
const int32_t PlaceCount = 9;

const int32_t HeroUltraman = 28;  // 奥特曼
const int32_t HeroIceGirl = 16;   // 冰女

extern const char* const ExclusiveNameUltraman;  // "头镖"
extern const char* const ExclusiveNameIceGirl;   // "末日"

// Address text (eight upper-case hex digits) of a place: the built-in one
// unless UsePlaceAddressTexts() gave another.
const char* PlaceAddressText(GamePlace place);
const char* BuiltInAddressText(GamePlace place);
const char* PlaceName(GamePlace place);
// The place's address, converted from its text at each call.
uint32_t PlaceAddress(GamePlace place);
// Replaces every place's address text (indexed by GamePlace); the texts are
// still converted at each access.
void UsePlaceAddressTexts(const std::string (&texts)[PlaceCount]);
void UseBuiltInAddresses();

int32_t ReadPlace(GamePlace place);
int32_t WritePlace(GamePlace place, int32_t value);
int32_t WritePlaceText(GamePlace place, const std::string& text);
// True when every one of the nine places can be read in the client: a client
// of another build holds its data elsewhere.
bool AllPlacesReadable();
// The same, and when not: the Win32 error code of the first place that
// could not be read.
bool AllPlacesReadable(uint32_t& error);
