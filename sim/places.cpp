#include "sim/places.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

const uint32_t GameImageSize = 0xB00000;
__attribute__((used)) unsigned char GameImage[GameImageSize];

struct Place {
    const char* name;
    uint32_t address;
};
const Place Places[] = {
    {"LobbyFlag", 0x017997B4},      {"LobbyBlockFlag", 0x019C4DEC}, {"LobbyOption", 0x017A59D4},
    {"PickScreenFlag", 0x01700AA4}, {"PickedHeroId", 0x01765B3C},   {"PickConfirmFlag", 0x01130854},
    {"InMatchFlag", 0x01118BBC},    {"HeroLifeValue", 0x01146CF4},  {"ExclusiveNameText", 0x012B2A6C},
};

uint32_t Offset = 0;
bool Hidden = false;
volatile int32_t HiddenValues[PlaceCount];

uint32_t PlaceAddress(int index) { return Places[index].address + Offset; }

// munmap through the Linux system call; 0 on success.
long UnmapLinuxPages(uintptr_t address, size_t size) {
    long result = -1;
#if defined(__x86_64__)
    asm volatile("syscall" : "=a"(result) : "a"(11L), "D"(address), "S"(size) : "rcx", "r11", "memory");
#elif defined(__i386__)
    asm volatile("int $0x80" : "=a"(result) : "a"(91L), "b"(address), "c"(size) : "memory");
#endif
    return result;
}

}  // namespace

const char* PlaceName(int index) { return Places[index].name; }

int IntPlaceNamed(const char* name, size_t length) {
    for (int k = 0; k < ExclusiveNameText; ++k)
        if (strlen(Places[k].name) == length && strncmp(Places[k].name, name, length) == 0) return k;
    return -1;
}

void MovePlaces(uint32_t offset) { Offset = offset; }

volatile int32_t& Value(int index) {
    if (Hidden) return HiddenValues[index];
    return *reinterpret_cast<volatile int32_t*>(static_cast<uintptr_t>(PlaceAddress(index)));
}

bool PlacesAvailable(char* problem, size_t size) {
    uintptr_t first = reinterpret_cast<uintptr_t>(GameImage);
    HMODULE self = GetModuleHandleA(nullptr);
    for (int i = 0; i < PlaceCount; ++i) {
        uintptr_t address = PlaceAddress(i);
        MEMORY_BASIC_INFORMATION info = {};
        bool ok = address >= first && address + 260 <= first + GameImageSize &&
                  VirtualQuery(reinterpret_cast<void*>(address), &info, sizeof(info)) == sizeof(info) &&
                  info.AllocationBase == self && info.State == MEM_COMMIT &&
                  (info.Protect & (PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE |
                                   PAGE_EXECUTE_WRITECOPY)) != 0;
        if (!ok) {
            snprintf(problem, size,
                     "300.exe: address 0x%08X (%s, offset 0x%X) is not inside this program's writable "
                     "image (image at %p, game block %p..%p). The client must be linked at image base "
                     "0x00F00000 without relocation, and an offset must keep the places in the block.",
                     static_cast<unsigned>(address), Places[i].name, Offset, static_cast<void*>(self),
                     static_cast<void*>(GameImage), static_cast<void*>(GameImage + GameImageSize));
            return false;
        }
    }
    return true;
}

bool UnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

bool HidePlaces(char* problem, size_t size) {
    Hidden = true;
    const uintptr_t page = 0x1000;
    for (int i = 0; i < PlaceCount; ++i) {
        uintptr_t first = PlaceAddress(i) & ~(page - 1);
        uintptr_t end = (PlaceAddress(i) + sizeof(int32_t) + page - 1) & ~(page - 1);
        long result = UnmapLinuxPages(first, end - first);
        if (result != 0) {
            snprintf(problem, size, "300.exe: --hide-places: munmap of 0x%08X (%s) gave %ld",
                     static_cast<unsigned>(first), Places[i].name, result);
            return false;
        }
    }
    // Read as another process would, through a process handle.
    HANDLE self = OpenProcess(PROCESS_VM_READ, FALSE, GetCurrentProcessId());
    int readable = -1;
    for (int i = 0; self && i < PlaceCount && readable < 0; ++i) {
        int32_t value = 0;
        if (ReadProcessMemory(self, reinterpret_cast<const void*>(static_cast<uintptr_t>(PlaceAddress(i))),
                              &value, sizeof(value), nullptr))
            readable = i;
    }
    if (self) CloseHandle(self);
    if (!self || readable >= 0) {
        snprintf(problem, size, "300.exe: --hide-places: %s%s can still be read", self ? "" : "(no handle) ",
                 readable >= 0 ? Places[readable].name : "a place");
        return false;
    }
    return true;
}

bool PlacesHidden() { return Hidden; }
