// The catalogue of game places. Addresses stay texts and are converted at
// each access, so the table reads exactly like the client's memory map.
#include "bot/gamestate.h"

#include "app/state.h"
#include "gameio/memory.h"

const char* const ExclusiveNameUltraman = "头镖";
const char* const ExclusiveNameIceGirl = "末日";

namespace {
struct PlaceEntry {
    const char* name;
    const char* address;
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

const PlaceEntry* Entry(GamePlace place) {
    int32_t index = static_cast<int32_t>(place);
    if (index < 0 || index >= PlaceCount) return nullptr;
    return &Places[index];
}

uint32_t GameProcess() { return static_cast<uint32_t>(GameProcessId); }
}  // namespace

const char* PlaceAddressText(GamePlace place) {
    const PlaceEntry* entry = Entry(place);
    return entry ? entry->address : "";
}

uint32_t PlaceAddress(GamePlace place) { return AddressFromHexText(PlaceAddressText(place)); }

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
    for (int32_t i = 0; i < PlaceCount; ++i)
        if (!GameAddressReadable(GameProcess(), PlaceAddress(static_cast<GamePlace>(i)))) return false;
    return true;
}
