// The nine places of the game's memory, where another process finds them.
//
// They live at their absolute addresses inside a zero-initialised array of
// this image; the image is linked at 0x00F00000 without relocation, so the
// array covers 0x0111xxxx..0x019Cxxxx. At start the client checks that each
// place is inside the array and writable; if not it says so on stderr (or in
// a message box when there is no stderr) and exits 3.
//
// --place-offset=<hex> (e.g. 0x100, or -0x40) moves all nine places that many
// bytes on, as a patched client would; everything here that uses a place
// follows them, and they must still lie inside the array.
//
// --hide-places makes the client one whose places cannot be read from another
// process: the pages that hold them are taken out of the process's memory
// and the game keeps its values elsewhere. Under Wine a cross-process read
// ignores page protection (the server reads /proc/<pid>/mem, which sees
// PAGE_NOACCESS and PAGE_GUARD pages), and the free low address space stays
// mapped as Wine's reservation, so a build of this client whose image leaves
// the addresses free still reads zeros there. Only pages that Linux no longer
// maps fail to read, so the pages are unmapped with the Linux system call
// itself; Wine still counts them as part of this image and puts nothing else
// there. The client refuses the option outside Wine (exit 2) and checks by
// reading itself that every place now fails (else exit 3). Its trace then
// holds the event "places hidden" right after "started".
#pragma once
#include <cstddef>
#include <cstdint>

enum PlaceIndex {
    LobbyFlag, LobbyBlockFlag, LobbyOption, PickScreenFlag, PickedHeroId,
    PickConfirmFlag, InMatchFlag, HeroLifeValue, ExclusiveNameText, PlaceCount
};

const char* PlaceName(int index);
// The int place (every place but ExclusiveNameText) with the name that is
// the first `length` characters of `name`, or -1.
int IntPlaceNamed(const char* name, size_t length);

// Before anything touches a place.
void MovePlaces(uint32_t offset);

// The game's value at a place. volatile: another process changes these
// behind the compiler's back.
volatile int32_t& Value(int index);

// Every place must be ours and writable before anyone reads it; otherwise
// the problem is written to `problem`.
bool PlacesAvailable(char* problem, size_t size);

bool UnderWine();
// See --hide-places above. From here on the game's values live elsewhere
// and nothing of this process touches those pages.
bool HidePlaces(char* problem, size_t size);
bool PlacesHidden();
