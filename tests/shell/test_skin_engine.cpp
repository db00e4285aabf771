// The skin engine inside the test process: what it paints, what it leaves to
// the program, what a bad skin file does, and that detaching undoes it all.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/screen.h"
#include "skin_colours.h"
#include "support/programs.h"

namespace {
using AttachFunction = int(__stdcall*)(const char*, const char*);
using DetachFunction = int(__stdcall*)();

struct Engine {
    HMODULE module = nullptr;
    AttachFunction attach = nullptr;
    DetachFunction detach = nullptr;
};

const Engine& TheEngine() {
    static Engine engine = [] {
        Engine e;
        e.module = LoadLibraryA(JEDATA_DLL_PATH);
        if (e.module) {
            e.attach = reinterpret_cast<AttachFunction>(GetProcAddress(e.module, "SkinH_AttachEx"));
            e.detach = reinterpret_cast<DetachFunction>(GetProcAddress(e.module, "SkinH_Detach"));
        }
        return e;
    }();
    return engine;
}

const std::string& SkinBytes() {
    static std::string bytes = ReadFileBytes(SKIN_FILE_PATH);
    return bytes;
}

std::string WriteScratchSkin(const std::string& bytes) {
    static std::string dir = MakeScratchDir("skin-engine");
    static int serial = 0;
    std::string path = dir + "\\skin" + std::to_string(serial++) + ".she";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(file);
    return path;
}

void Settle() {
    DWORD start = GetTickCount();
    MSG message;
    while (GetTickCount() - start < 250) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(10);
    }
}

// A small window like the program's: a red label and a yellow check box
// coloured by the window's own handler, and one control of every other kind.
struct Form {
    HWND window = nullptr;
    HWND redLabel = nullptr, yellowCheck = nullptr, plainLabel = nullptr, edit = nullptr;
    HWND button = nullptr, combo = nullptr;
};

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) {
        char name[32] = {};
        GetWindowTextA((HWND)lParam, name, sizeof(name));
        HDC dc = (HDC)wParam;
        if (std::string(name) == "RED RED RED") {
            SetTextColor(dc, RGB(255, 0, 0));
            SetBkMode(dc, TRANSPARENT);
            return (LRESULT)GetSysColorBrush(COLOR_BTNFACE);
        }
        if (std::string(name) == "YELLOW YELLOW") {
            SetTextColor(dc, RGB(255, 255, 0));
            SetBkMode(dc, TRANSPARENT);
            return (LRESULT)GetSysColorBrush(COLOR_BTNFACE);
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

Form MakeForm(int left) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA c = {};
        c.lpfnWndProc = FormProc;
        c.hInstance = GetModuleHandleA(nullptr);
        c.hCursor = LoadCursor(nullptr, IDC_ARROW);
        c.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        c.lpszClassName = "SkinTestForm";
        RegisterClassA(&c);
        registered = true;
    }
    Form f;
    f.window = CreateWindowExA(0, "SkinTestForm", "Skin test", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                               left, 60, 260, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    HFONT font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    auto add = [&](const char* cls, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h) {
        HWND child = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, f.window,
                                     nullptr, GetModuleHandleA(nullptr), nullptr);
        SendMessageA(child, WM_SETFONT, (WPARAM)font, 0);
        return child;
    };
    f.redLabel = add("Static", "RED RED RED", 0, 0, 10, 10, 180, 20);
    f.yellowCheck = add("Button", "YELLOW YELLOW", BS_AUTOCHECKBOX, 0, 10, 40, 180, 20);
    f.plainLabel = add("Static", "PLAIN PLAIN", 0, 0, 10, 70, 180, 20);
    f.edit = add("Edit", "", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 10, 100, 120, 22);
    f.button = add("Button", "OK", BS_PUSHBUTTON, 0, 10, 135, 120, 30);
    f.combo = add("ComboBox", "", CBS_DROPDOWNLIST, 0, 10, 180, 150, 120);
    SendMessageA(f.combo, CB_ADDSTRING, 0, (LPARAM)"FIRST");
    SendMessageA(f.combo, CB_SETCURSEL, 0, 0);
    ShowWindow(f.window, SW_SHOWNOACTIVATE);
    UpdateWindow(f.window);
    Settle();
    return f;
}

int CountIf(const Picture& p, const RECT& area, const std::function<bool(COLORREF)>& test) {
    int count = 0;
    for (int y = area.top; y < area.bottom && y < p.height; ++y)
        for (int x = area.left; x < area.right && x < p.width; ++x)
            if (test(p.At(x, y))) ++count;
    return count;
}

int Area(const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); }

class SkinEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TheEngine().attach && TheEngine().detach) << "jedata.dll or its exports missing";
        ASSERT_EQ(SkinBytes().size(), 76u);
        colours = ColoursOfSkin(SkinBytes());
    }
    void TearDown() override {
        TheEngine().detach();
        for (HWND w : made)
            if (IsWindow(w)) DestroyWindow(w);
        Settle();
    }
    Form Make(int left = 80) {
        Form f = MakeForm(left);
        made.push_back(f.window);
        return f;
    }
    SkinColours colours;
    std::vector<HWND> made;
};

TEST_F(SkinEngine, ExportsUndecoratedNames) {
    EXPECT_NE(GetProcAddress(TheEngine().module, "SkinH_AttachEx"), nullptr);
    EXPECT_NE(GetProcAddress(TheEngine().module, "SkinH_Detach"), nullptr);
    EXPECT_EQ(SkinBytes().substr(0, 4), ".SHE");
}

// Everything is recoloured, the program's own red and yellow stay, and
// detaching gives every control its own look again.
TEST_F(SkinEngine, SkinsExistingWindowsKeepsProgramColoursAndDetachesCleanly) {
    Form f = Make();
    Picture before = CaptureClient(f.window);
    ASSERT_EQ(before.At(220, 250), GetSysColor(COLOR_BTNFACE));

    ASSERT_EQ(TheEngine().attach(WriteScratchSkin(SkinBytes()).c_str(), ""), 1);
    Settle();
    Picture skinned = CaptureClient(f.window);
    SaveBitmap(skinned, ArtifactsDir() + "\\skin-engine-form.bmp");
    EXPECT_EQ(skinned.At(220, 250), colours.background);

    RECT red = ChildRect(f.window, f.redLabel);
    EXPECT_GT(skinned.Count(red, colours.background), Area(red) / 2);
    EXPECT_GT(CountIf(skinned, red, Reddish), 10);

    RECT yellow = ChildRect(f.window, f.yellowCheck);
    EXPECT_GT(skinned.Count(yellow, colours.background), Area(yellow) / 3);
    EXPECT_GT(CountIf(skinned, yellow, Yellowish), 10);

    RECT plain = ChildRect(f.window, f.plainLabel);
    EXPECT_GT(skinned.Count(plain, colours.background), Area(plain) / 2);
    EXPECT_GT(CountIf(skinned, plain, Light), 10) << "default text takes the skin's light text colour";

    RECT edit = ChildRect(f.window, f.edit);
    EXPECT_GT(skinned.Count(edit, colours.editBackground), Area(edit) / 2);
    EXPECT_GT(skinned.Count(edit, colours.accent) + CountIf(skinned, edit, [&](COLORREF c) {
        return c != colours.editBackground && c != colours.background && GetBValue(c) > GetRValue(c);
    }), 0) << "edit frame in the skin's colours";

    RECT button = ChildRect(f.window, f.button);
    EXPECT_GT(CountIf(skinned, button, [&](COLORREF c) {
        return c == colours.buttonFace || (GetBValue(c) > GetRValue(c) + 20 && GetBValue(c) < 140);
    }), Area(button) / 2);

    RECT combo = ChildRect(f.window, f.combo);
    EXPECT_GT(skinned.Count(combo, colours.editBackground), Area(combo) / 4);
    EXPECT_GT(skinned.Count(combo, colours.buttonFace), 20);
    EXPECT_GT(CountIf(skinned, combo, Light), 5) << "the selected item is written in light text";

    ASSERT_EQ(TheEngine().detach(), 1);
    Settle();
    Picture after = CaptureClient(f.window);
    EXPECT_EQ(after.At(220, 250), GetSysColor(COLOR_BTNFACE));
    RECT whole = {0, 0, after.width, after.height};
    EXPECT_EQ(after.Count(whole, colours.background), 0);
    EXPECT_EQ(after.Count(whole, colours.editBackground), 0);
    EXPECT_EQ(after.Count(whole, colours.buttonFace), 0);
    EXPECT_GT(CountIf(after, red, Reddish), 10);
    EXPECT_EQ(after.pixels, before.pixels) << "detaching restores the window's own look";
}

// Windows created while the skin is attached are skinned from their first
// paint; a second attach replaces the first without skinning twice.
TEST_F(SkinEngine, SkinsWindowsCreatedLaterAndSurvivesReattach) {
    std::string path = WriteScratchSkin(SkinBytes());
    ASSERT_EQ(TheEngine().attach(path.c_str(), ""), 1);
    ASSERT_EQ(TheEngine().attach(path.c_str(), ""), 1);
    Form f = Make(380);
    Picture skinned = CaptureClient(f.window);
    EXPECT_EQ(skinned.At(220, 250), colours.background);
    RECT button = ChildRect(f.window, f.button);
    EXPECT_GT(skinned.Count(button, colours.buttonFace), 0);

    // Clicking the button still works and leaves it painted by the skin.
    SendMessageA(f.button, BM_SETSTATE, TRUE, 0);
    SendMessageA(f.button, BM_SETSTATE, FALSE, 0);
    Settle();
    EXPECT_GT(CaptureClient(f.window).Count(button, colours.buttonFace), 0);

    TheEngine().detach();
    Settle();
    EXPECT_EQ(CaptureClient(f.window).At(220, 250), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(TheEngine().detach(), 0) << "detaching twice does nothing";
}

// A skin file that is missing, short, damaged or foreign leaves the windows
// as they are.
TEST_F(SkinEngine, BadSkinFilesLeaveWindowsUnskinned) {
    Form f = Make();
    std::string good = SkinBytes();
    auto flipped = [&](size_t at) {
        std::string b = good;
        b[at] = (char)(b[at] ^ 0x5A);
        return b;
    };
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing file", MakeScratchDir("no-skin") + "\\absent.she"},
        {"empty file", WriteScratchSkin("")},
        {"short file", WriteScratchSkin(good.substr(0, 40))},
        {"one byte short", WriteScratchSkin(good.substr(0, good.size() - 1))},
        {"one byte long", WriteScratchSkin(good + "x")},
        {"damaged colour", WriteScratchSkin(flipped(17))},
        {"damaged font name", WriteScratchSkin(flipped(45))},
        {"damaged checksum", WriteScratchSkin(flipped(74))},
        {"foreign magic", WriteScratchSkin("MZ" + good.substr(2))},
        {"unknown version", WriteScratchSkin(flipped(4))},
        {"empty path", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TheEngine().attach(c.path.c_str(), ""), 0) << c.name;
        Settle();
        EXPECT_EQ(CaptureClient(f.window).At(220, 250), GetSysColor(COLOR_BTNFACE)) << c.name;
    }
    EXPECT_EQ(TheEngine().attach(nullptr, nullptr), 0);
}
}  // namespace
