// 300.exe: a stand-in for the game client, for tests and for trying the
// program without the game.
//
// Memory. The nine places live at their absolute addresses inside GameImage,
// a zero-initialised array in this image; the image is linked at 0x00F00000
// without relocation, so the array covers 0x0111xxxx..0x019Cxxxx. At start the
// client checks that each place is inside the array and writable; if not it
// says so on stderr (or in a message box when there is no stderr) and exits 3.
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
//
// Screens follow the places, which are the truth (the automation and --set
// may change them at any time):
//   match     InMatchFlag == 1
//   pick      PickScreenFlag == 1
//   lobby     LobbyFlag == 1
//   loading   none of them (after a pick, until the match is loaded)
//
// Rules (points are client points, hit when within 3 px in x and y):
//   lobby   left double click (WM_LBUTTONDBLCLK) at (931,420) while
//           LobbyOption == 1: LobbyFlag = 0, PickScreenFlag = 1.
//   pick    double click at (817,265) or (241,204) selects 28, at (670,198)
//           or (385,195) selects 16, at (237,334) selects 5. A double click
//           at (745,418) with a hero selected picks it: PickedHeroId = that
//           hero (or --force-hero), PickScreenFlag = 0, and load-ms later
//           InMatchFlag = 1, HeroLifeValue = 100. While PickConfirmFlag == 1
//           the pick stays unfinished until left button presses at (426,429)
//           and then (749,409).
//   match   key presses B, D, R, F1, S, F are "cast" events; F while
//           HeroLifeValue == 0 revives (HeroLifeValue = 100). A right button
//           press is a move order. Esc, then a double click at (509,385),
//           then Enter leaves the match. After match-ms the match ends.
//           death-ms after the start HeroLifeValue becomes 0.
//   leaving or ending a match: InMatchFlag = 0, PickedHeroId = 0,
//           LobbyFlag = 1.
//
// Trace (--trace=path): every key, character and mouse message that reaches
// one of its windows, one line each, written at once with the file shared
// for reading and writing:
//   <GetTickCount> <window> <message 4 hex> <wParam 8 hex> <lParam 8 hex>
// with window main, child1, child2 or grandchild, and game events:
//   <GetTickCount> event <text>
// Key messages are not translated (no TranslateMessage) and none of them
// reaches DefWindowProc, so the trace holds exactly what was posted or input,
// without characters or context menus made up on the way.
//
// Options: --title=<text> (default 300英雄), --hidden, --show-after=<ms>,
// --children, --state=lobby|pick|match, --set=<Place>=<int> (repeatable),
// --force-hero=<id>, --load-ms=<ms> (3000), --match-ms=<ms> (120000),
// --death-ms=<ms> (0: never), --exit-after-ms=<ms> (0: never),
// --place-offset=<hex> (0), --hide-places.
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
enum PlaceIndex {
    LobbyFlag, LobbyBlockFlag, LobbyOption, PickScreenFlag, PickedHeroId,
    PickConfirmFlag, InMatchFlag, HeroLifeValue, ExclusiveNameText, PlaceCount
};

// Set before anything touches a place (--place-offset, --hide-places).
uint32_t PlaceOffset = 0;
bool PlacesHidden = false;
// The game's values while its places are hidden.
volatile int32_t HiddenValues[PlaceCount];

uint32_t PlaceAddress(int index) { return Places[index].address + PlaceOffset; }

// volatile: another process changes these behind the compiler's back.
volatile int32_t& Value(int index) {
    if (PlacesHidden) return HiddenValues[index];
    return *reinterpret_cast<volatile int32_t*>(static_cast<uintptr_t>(PlaceAddress(index)));
}

enum TimerId { LoadTimer = 1, MatchEndTimer, DeathTimer, RepaintTimer, ShowTimer, ExitTimer };

// Options.
const char* Title = "300英雄";
bool Hidden = false;
UINT ShowAfterMs = 0;
bool WithChildren = false;
int ForceHero = 0;
UINT LoadMs = 3000;
UINT MatchMs = 120000;
UINT DeathMs = 0;
UINT ExitAfterMs = 0;

HANDLE TraceFile = INVALID_HANDLE_VALUE;
HWND MainWindow = nullptr;

// Game progress that is not in memory.
int SelectedHero = 0;
int ConfirmClicks = 0;     // recovery clicks seen for an unfinished pick
bool PickPending = false;  // pick made while PickConfirmFlag == 1
int LeaveStage = 0;        // 1 after Esc, 2 after the leave double click
int RCount = 0;
DWORD MatchStartTick = 0;

void WriteTrace(const char* line) {
    if (TraceFile == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(TraceFile, line, static_cast<DWORD>(strlen(line)), &written, nullptr);
}

void Event(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    char line[320];
    snprintf(line, sizeof(line), "%lu event %s\n", GetTickCount(), text);
    WriteTrace(line);
    if (MainWindow) InvalidateRect(MainWindow, nullptr, TRUE);
}

// Ends the process without destroying the visible window first: under a
// display without a window manager Wine waits about 2 s for each visible
// window to be withdrawn, which would slow every test that starts a client.
void Quit() {
    Event("exit");
    if (TraceFile != INVALID_HANDLE_VALUE) CloseHandle(TraceFile);
    ExitProcess(0);
}

bool IsInputMessage(UINT message) {
    switch (message) {
    case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP: case WM_CHAR:
    case WM_SYSCHAR: case WM_DEADCHAR: case WM_SYSDEADCHAR:
    case WM_CONTEXTMENU: case WM_MOUSEWHEEL: case WM_MOUSEHWHEEL:
        return true;
    }
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

void TraceMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const char* name = reinterpret_cast<const char*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    char line[128];
    snprintf(line, sizeof(line), "%lu %s %04X %08X %08X\n", GetTickCount(), name ? name : "?",
             message & 0xFFFF, static_cast<unsigned>(wParam & 0xFFFFFFFF),
             static_cast<unsigned>(lParam & 0xFFFFFFFF));
    WriteTrace(line);
}

const char* ScreenName() {
    if (Value(InMatchFlag) == 1) return "match";
    if (Value(PickScreenFlag) == 1) return "pick";
    if (Value(LobbyFlag) == 1) return "lobby";
    return "loading";
}

bool Near(LPARAM lParam, int x, int y) {
    int px = static_cast<short>(LOWORD(lParam)), py = static_cast<short>(HIWORD(lParam));
    return abs(px - x) <= 3 && abs(py - y) <= 3;
}

void BeginMatch() {
    MatchStartTick = GetTickCount();
    RCount = 0;
    LeaveStage = 0;
    SetTimer(MainWindow, MatchEndTimer, MatchMs, nullptr);
    if (DeathMs) SetTimer(MainWindow, DeathTimer, DeathMs, nullptr);
    SetTimer(MainWindow, RepaintTimer, 1000, nullptr);
}

void EndMatch(const char* how) {
    KillTimer(MainWindow, MatchEndTimer);
    KillTimer(MainWindow, DeathTimer);
    KillTimer(MainWindow, RepaintTimer);
    Value(InMatchFlag) = 0;
    Value(PickedHeroId) = 0;
    Value(LobbyFlag) = 1;
    LeaveStage = 0;
    if (how) Event("%s", how);
    Event("state lobby");
}

void CompletePick() {
    int hero = ForceHero ? ForceHero : SelectedHero;
    Value(PickedHeroId) = hero;
    Value(PickScreenFlag) = 0;
    PickPending = false;
    ConfirmClicks = 0;
    SelectedHero = 0;
    Event("picked %d", hero);
    Event("state loading");
    SetTimer(MainWindow, LoadTimer, LoadMs, nullptr);
}

void OnLobbyInput(UINT message, LPARAM lParam) {
    if (message == WM_LBUTTONDBLCLK && Near(lParam, 931, 420) && Value(LobbyOption) == 1) {
        Value(LobbyFlag) = 0;
        Value(PickScreenFlag) = 1;
        SelectedHero = 0;
        Event("state pick");
    }
}

void OnPickInput(UINT message, LPARAM lParam) {
    if (message == WM_LBUTTONDBLCLK) {
        static const struct { int x, y, hero; } portraits[] = {
            {817, 265, 28}, {670, 198, 16}, {237, 334, 5}, {241, 204, 28}, {385, 195, 16}};
        for (const auto& p : portraits) {
            if (Near(lParam, p.x, p.y)) {
                SelectedHero = p.hero;
                Event("selected %d", p.hero);
                return;
            }
        }
        if (Near(lParam, 745, 418) && SelectedHero) {
            if (Value(PickConfirmFlag) == 1) {
                PickPending = true;
                ConfirmClicks = 0;
                Event("pick unfinished");
            } else {
                CompletePick();
            }
        }
    } else if (message == WM_LBUTTONDOWN && PickPending) {
        if (ConfirmClicks == 0 && Near(lParam, 426, 429)) {
            ConfirmClicks = 1;
        } else if (ConfirmClicks == 1 && Near(lParam, 749, 409)) {
            CompletePick();
        }
    }
}

void OnMatchInput(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) {
        switch (wParam) {
        case 'B': Event("cast B"); break;
        case 'D': Event("cast D"); break;
        case 'R': ++RCount; Event("cast R"); break;
        case 'S': Event("cast S"); break;
        case VK_F1: Event("cast F1"); break;
        case 'F':
            if (Value(HeroLifeValue) == 0) {
                Value(HeroLifeValue) = 100;
                Event("revive");
            } else {
                Event("cast F");
            }
            break;
        case VK_ESCAPE: LeaveStage = 1; break;
        case VK_RETURN:
            if (LeaveStage == 2) EndMatch("left-match");
            break;
        }
    } else if (message == WM_LBUTTONDBLCLK && LeaveStage == 1 && Near(lParam, 509, 385)) {
        LeaveStage = 2;
    } else if (message == WM_RBUTTONDOWN) {
        Event("move %d %d", static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    }
}

void OnGameInput(UINT message, WPARAM wParam, LPARAM lParam) {
    if (Value(InMatchFlag) == 1) OnMatchInput(message, wParam, lParam);
    else if (Value(PickScreenFlag) == 1) OnPickInput(message, lParam);
    else if (Value(LobbyFlag) == 1) OnLobbyInput(message, lParam);
}

void OnTimer(HWND window, UINT_PTR id) {
    switch (id) {
    case LoadTimer:
        KillTimer(window, LoadTimer);
        Value(InMatchFlag) = 1;
        Value(HeroLifeValue) = 100;
        Event("state match");
        BeginMatch();
        break;
    case MatchEndTimer:
        EndMatch("match-over");
        break;
    case DeathTimer:
        KillTimer(window, DeathTimer);
        if (Value(InMatchFlag) == 1) {
            Value(HeroLifeValue) = 0;
            Event("died");
        }
        break;
    case RepaintTimer:
        InvalidateRect(window, nullptr, TRUE);
        break;
    case ShowTimer:
        KillTimer(window, ShowTimer);
        ShowWindow(window, SW_SHOWNORMAL);
        break;
    case ExitTimer:
        Quit();
        break;
    }
}

void Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    const char* screen = ScreenName();
    COLORREF back = RGB(40, 60, 90);
    if (strcmp(screen, "pick") == 0) back = RGB(70, 40, 90);
    if (strcmp(screen, "match") == 0) back = RGB(30, 90, 40);
    if (strcmp(screen, "loading") == 0) back = RGB(60, 60, 60);
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));

    char text[256];
    if (strcmp(screen, "match") == 0) {
        DWORD seconds = (GetTickCount() - MatchStartTick) / 1000;
        snprintf(text, sizeof(text), "比赛中  英雄 %d  R %d 次  生命 %d  时间 %lu:%02lu",
                 static_cast<int>(Value(PickedHeroId)), RCount, static_cast<int>(Value(HeroLifeValue)),
                 seconds / 60, seconds % 60);
    } else if (strcmp(screen, "pick") == 0) {
        snprintf(text, sizeof(text), "选择英雄  已选 %d", SelectedHero);
    } else if (strcmp(screen, "lobby") == 0) {
        snprintf(text, sizeof(text), "大厅  选项 %d  阻止 %d", static_cast<int>(Value(LobbyOption)),
                 static_cast<int>(Value(LobbyBlockFlag)));
    } else {
        snprintf(text, sizeof(text), "载入中  英雄 %d", static_cast<int>(Value(PickedHeroId)));
    }
    TextOutA(dc, 20, 20, text, static_cast<int>(strlen(text)));

    // The points that move this screen on, so that a screenshot shows them.
    static const struct { const char* screen; int x, y; } marks[] = {
        {"lobby", 931, 420}, {"lobby", 543, 51},  {"pick", 817, 265},  {"pick", 670, 198},
        {"pick", 745, 418},  {"pick", 426, 429},  {"pick", 749, 409},  {"pick", 237, 334},
        {"pick", 241, 204},  {"pick", 385, 195},  {"match", 509, 385}, {"match", 931, 550},
        {"match", 512, 349}, {"match", 850, 476}, {"match", 1006, 627}};
    HBRUSH frame = CreateSolidBrush(RGB(255, 220, 0));
    for (const auto& m : marks) {
        if (strcmp(m.screen, screen) != 0) continue;
        RECT r = {m.x - 6, m.y - 6, m.x + 7, m.y + 7};
        FrameRect(dc, &r, frame);
    }
    DeleteObject(frame);
    EndPaint(window, &ps);
}

LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsInputMessage(message)) {
        TraceMessage(window, message, wParam, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsInputMessage(message)) {
        TraceMessage(window, message, wParam, lParam);
        OnGameInput(message, wParam, lParam);
        return 0;
    }
    switch (message) {
    case WM_TIMER:
        OnTimer(window, wParam);
        return 0;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_CLOSE:
        Quit();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Every place must be ours and writable before anyone reads it.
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
                     static_cast<unsigned>(address), Places[i].name, PlaceOffset, static_cast<void*>(self),
                     static_cast<void*>(GameImage), static_cast<void*>(GameImage + GameImageSize));
            return false;
        }
    }
    return true;
}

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

bool UnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// See --hide-places at the top. From here on nothing of this process may
// touch those pages: Value() uses HiddenValues.
bool HidePlaces(char* problem, size_t size) {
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

void Complain(const char* text) {
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (err && err != INVALID_HANDLE_VALUE &&
        WriteFile(err, text, static_cast<DWORD>(strlen(text)), &written, nullptr)) {
        WriteFile(err, "\n", 1, &written, nullptr);
        return;
    }
    MessageBoxA(nullptr, text, "300.exe", MB_OK | MB_ICONERROR);
}

bool StartsWith(const char* text, const char* prefix, const char** rest) {
    size_t n = strlen(prefix);
    if (strncmp(text, prefix, n) != 0) return false;
    *rest = text + n;
    return true;
}

void SetState(const char* state) {
    if (strcmp(state, "pick") == 0) {
        Value(LobbyFlag) = 0;
        Value(PickScreenFlag) = 1;
    } else if (strcmp(state, "match") == 0) {
        Value(LobbyFlag) = 0;
        Value(InMatchFlag) = 1;
        Value(HeroLifeValue) = 100;
        Value(PickedHeroId) = ForceHero ? ForceHero : 28;
    }
}

// The options that say where the places are, before anything touches them.
bool ParsePlaceOptions(int argc, char** argv, char* problem, size_t size) {
    const char* v;
    for (int i = 1; i < argc; ++i) {
        if (StartsWith(argv[i], "--place-offset=", &v)) {
            char* end = nullptr;
            long offset = strtol(v, &end, 16);
            if (!*v || *end) {
                snprintf(problem, size, "300.exe: %s is not a hexadecimal offset", argv[i]);
                return false;
            }
            PlaceOffset = static_cast<uint32_t>(offset);
        } else if (strcmp(argv[i], "--hide-places") == 0) {
            if (!UnderWine()) {
                snprintf(problem, size, "300.exe: --hide-places works only under Wine");
                return false;
            }
            PlacesHidden = true;
        }
    }
    return true;
}

bool ParseOptions(int argc, char** argv, char* problem, size_t size) {
    const char* state = "lobby";
    const char* v;
    // --force-hero first: --state=match uses it.
    for (int i = 1; i < argc; ++i)
        if (StartsWith(argv[i], "--force-hero=", &v)) ForceHero = atoi(v);
    Value(LobbyFlag) = 1;
    Value(LobbyOption) = 0;
    for (int i = 1; i < argc; ++i)
        if (StartsWith(argv[i], "--state=", &v)) state = v;
    SetState(state);
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (StartsWith(a, "--title=", &v)) Title = v;
        else if (strcmp(a, "--hidden") == 0) Hidden = true;
        else if (StartsWith(a, "--show-after=", &v)) { Hidden = true; ShowAfterMs = atoi(v); }
        else if (strcmp(a, "--children") == 0) WithChildren = true;
        else if (StartsWith(a, "--load-ms=", &v)) LoadMs = atoi(v);
        else if (StartsWith(a, "--match-ms=", &v)) MatchMs = atoi(v);
        else if (StartsWith(a, "--death-ms=", &v)) DeathMs = atoi(v);
        else if (StartsWith(a, "--exit-after-ms=", &v)) ExitAfterMs = atoi(v);
        else if (StartsWith(a, "--trace=", &v)) {
            TraceFile = CreateFileA(v, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        } else if (StartsWith(a, "--set=", &v)) {
            const char* eq = strchr(v, '=');
            bool found = false;
            for (int k = 0; eq && k < ExclusiveNameText; ++k) {
                if (strlen(Places[k].name) == static_cast<size_t>(eq - v) &&
                    strncmp(Places[k].name, v, eq - v) == 0) {
                    Value(k) = atoi(eq + 1);
                    found = true;
                }
            }
            if (!found) {
                snprintf(problem, size, "300.exe: unknown place in %s", a);
                return false;
            }
        } else if (!StartsWith(a, "--state=", &v) && !StartsWith(a, "--force-hero=", &v) &&
                   !StartsWith(a, "--place-offset=", &v) && strcmp(a, "--hide-places") != 0) {
            snprintf(problem, size, "300.exe: unknown option %s", a);
            return false;
        }
    }
    return true;
}

HWND MakeChild(HWND parent, const char* name, int x, int y, int w, int h) {
    HWND child = CreateWindowExA(0, "GameSim300Child", name, WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, w,
                                 h, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(name));
    return child;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    char problem[512];
    if (!ParsePlaceOptions(__argc, __argv, problem, sizeof(problem))) {
        Complain(problem);
        return 2;
    }
    if (!PlacesAvailable(problem, sizeof(problem)) ||
        (PlacesHidden && !HidePlaces(problem, sizeof(problem)))) {
        Complain(problem);
        return 3;
    }
    if (!ParseOptions(__argc, __argv, problem, sizeof(problem))) {
        Complain(problem);
        return 2;
    }

    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "GameSim300";
    RegisterClassA(&wc);
    wc.lpfnWndProc = ChildProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "GameSim300Child";
    RegisterClassA(&wc);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = {0, 0, 1024, 640};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    MainWindow = CreateWindowExA(0, "GameSim300", Title, style, 40, 40, frame.right - frame.left,
                                 frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (!MainWindow) {
        Complain("300.exe: the window could not be created");
        return 4;
    }
    SetWindowLongPtrA(MainWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>("main"));
    if (WithChildren) {
        // Away from every point that the automation clicks.
        HWND child1 = MakeChild(MainWindow, "child1", 10, 560, 70, 40);
        MakeChild(MainWindow, "child2", 90, 560, 70, 40);
        MakeChild(child1, "grandchild", 5, 5, 25, 25);
    }

    char line[64];
    snprintf(line, sizeof(line), "started %lu", GetCurrentProcessId());
    Event("%s", line);
    if (PlacesHidden) Event("places hidden");
    Event("state %s", ScreenName());
    if (Value(InMatchFlag) == 1) BeginMatch();
    if (ShowAfterMs) SetTimer(MainWindow, ShowTimer, ShowAfterMs, nullptr);
    if (ExitAfterMs) SetTimer(MainWindow, ExitTimer, ExitAfterMs, nullptr);
    if (!Hidden) ShowWindow(MainWindow, SW_SHOWNORMAL);
    UpdateWindow(MainWindow);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    if (TraceFile != INVALID_HANDLE_VALUE) CloseHandle(TraceFile);
    return 0;
}
