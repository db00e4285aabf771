// The catalogue of game places. Addresses stay texts and are converted at
// each access, so the table reads exactly like the client's memory map; the
// texts in use start as the built-in ones and may come from aobing.ini.
#include "bot/gamestate.h"

#include "app/state.h"
#include "gameio/memory.h"

const char* const ExclusiveNameUltraman = "头镖";
const char* const ExclusiveNameIceGirl = "末日";

namespace {
struct PlaceEntry {
    const char* name;
    const char* address;  // built in
};

// Indexed by GamePlace.
const PlaceEntry Places[] = {
    {"LobbyFlag", "017997B4"},
    {"LobbyBlockFlag", "019C4DEC"},
    {"LobbyOption", "017A59D4"},
    {"PickScreenFlag", "01700AA4"},
    {"PickedHeroId", "01765B3C"},
    {"PickConfirmFlag", "01130854"},
    {"InMatchFlag", "01118BBC"},
    {"HeroLifeValue", "01146CF4"},
    {"ExclusiveNameText", "012B2A6C"},
};

static_assert(sizeof(Places) / sizeof(Places[0]) == PlaceCount, "one entry per place");

// Indexed by GamePlace; empty means the built-in text.
std::string AddressesInUse[PlaceCount];

int32_t IndexOf(GamePlace place) {
    int32_t index = static_cast<int32_t>(place);
    return index >= 0 && index < PlaceCount ? index : -1;
}

const PlaceEntry* Entry(GamePlace place) {
    int32_t index = IndexOf(place);
    return index < 0 ? nullptr : &Places[index];
}

uint32_t GameProcess() { return static_cast<uint32_t>(GameProcessId); }
}  // namespace

const char* PlaceAddressText(GamePlace place) {
    int32_t index = IndexOf(place);
    if (index < 0) return "";
    return AddressesInUse[index].empty() ? Places[index].address : AddressesInUse[index].c_str();
}

const char* BuiltInAddressText(GamePlace place) {
    const PlaceEntry* entry = Entry(place);
    return entry ? entry->address : "";
}

uint32_t PlaceAddress(GamePlace place) { return AddressFromHexText(PlaceAddressText(place)); }

void UsePlaceAddressTexts(const std::string (&texts)[PlaceCount]) {
    for (int32_t i = 0; i < PlaceCount; ++i) AddressesInUse[i] = texts[i];
}

void UseBuiltInAddresses() {
    for (std::string& text : AddressesInUse) text.clear();
}

const char* PlaceName(GamePlace place) {
    const PlaceEntry* entry = Entry(place);
    return entry ? entry->name : "";
}

int32_t ReadPlace(GamePlace place) { return ReadGameInt(GameProcess(), PlaceAddress(place)); }

int32_t WritePlace(GamePlace place, int32_t value) {
    return WriteGameInt(GameProcess(), PlaceAddress(place), value);
}

int32_t WritePlaceText(GamePlace place, const std::string& text) {
    return WriteGameText(GameProcess(), PlaceAddress(place), text);
}

bool AllPlacesReadable() {
    uint32_t error = 0;
    return AllPlacesReadable(error);
}

bool AllPlacesReadable(uint32_t& error) {
    error = 0;
    for (int32_t i = 0; i < PlaceCount; ++i)
        if (!GameAddressReadable(GameProcess(), PlaceAddress(static_cast<GamePlace>(i)), error)) return false;
    return true;
}
