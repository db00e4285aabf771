// The program as a separate process, looked at and handled from outside as
// a person would: its main window, the controls on it, the radio group,
// bad input in the edit boxes, Esc, and the start window's Esc.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "support/screen.h"
#include "support/dialogs.h"
#include "support/programs.h"
#include "support/wait.h"

namespace {
enum Kind { Check, Radio, Edit, Label, Push, Combo };

struct Expected {
    const char* name;
    Kind kind;
    int left, top, width, height;
    const char* caption;
    bool checked;
    bool disabled;
};

// The visible controls in creation order.
const Expected Controls[] = {
    {"强力移动", Check, 15, 339, 208, 24, "人物强力移动模式(不支持后台)", false, false},
    {"单选框2", Radio, 108, 320, 80, 24, "冰女挂机", false, false},
    {"单选框1", Radio, 16, 320, 80, 24, "奥特曼挂机", true, false},
    {"选择框9", Check, 14, 288, 176, 32, "自动隐藏游戏（适合用于后台看电影之类）", false, true},
    {"自动领取专属", Check, 13, 271, 179, 20, "自动试用专属(奥特曼、冰女)", false, false},
    {"选择框7", Check, 101, 252, 107, 19, "朝对面随即扔R", false, true},
    {"选择框6", Check, 12, 253, 65, 20, "中路扔R", true, false},
    {"重生技能", Check, 101, 225, 88, 25, "死亡自动复活(F技能)", true, false},
    {"选择框4", Check, 12, 225, 88, 25, "扔R开D技能", true, false},
    {"标签5", Label, 172, 200, 32, 24, "秒", false, false},
    {"编辑框3", Edit, 105, 201, 61, 20, "60", false, false},
    {"选择框3", Check, 12, 201, 104, 24, "自动扔R时间", true, true},
    {"标签4", Label, 172, 176, 32, 24, "秒", false, false},
    {"编辑框2", Edit, 105, 177, 61, 20, "3", false, false},
    {"选择框2", Check, 12, 177, 104, 24, "选择英雄时间", true, true},
    {"标签2", Label, 172, 151, 32, 24, "秒", false, false},
    {"编辑框1", Edit, 105, 152, 61, 20, "5", false, false},
    {"选择框1", Check, 12, 152, 104, 24, "大厅等待时间", true, true},
    {"按钮1", Push, 9, 112, 188, 32, "以下为高级设置", false, false},
    {"标签8", Label, 54, 92, 96, 16, "点击加入官方群", false, false},
    {"标签3", Label, 12, 57, 187, 54,
     " * 广告 * 群主出售QQ会员超Q红绿蓝黄钻,总共6个,25元包月,需要的找群主,先开后付钱。", false, false},
    {"启动1", Check, 30, 40, 176, 16, "点击这里一键启动挂机", false, false},
    {"组合框1", Combo, 54, 8, 136, 20, "", false, true},
    {"标签1", Label, 14, 8, 64, 24, "脚本：", false, false},
};
const size_t ControlTotal = sizeof(Controls) / sizeof(Controls[0]);

const char* ClassOf(Kind k) {
    switch (k) {
        case Check: case Radio: case Push: return "Button";
        case Edit: return "Edit";
        case Label: return "Static";
        case Combo: return "ComboBox";
    }
    return "";
}

BOOL CALLBACK CollectChild(HWND child, LPARAM parameter) {
    auto* list = reinterpret_cast<std::vector<HWND>*>(parameter);
    list->push_back(child);
    return TRUE;
}

// Direct children of the main window in creation (z) order.
std::vector<HWND> ChildrenOf(HWND main) {
    std::vector<HWND> all, direct;
    EnumChildWindows(main, CollectChild, reinterpret_cast<LPARAM>(&all));
    for (HWND h : all)
        if (GetAncestor(h, GA_PARENT) == main) direct.push_back(h);
    return direct;
}

// WM_GETTEXT itself: GetWindowText does not ask a window of another process
// and so misses what an edit box holds.
std::string Text(HWND window) {
    char text[512] = {};
    SendMessageA(window, WM_GETTEXT, sizeof(text), (LPARAM)text);
    return text;
}

// Asked in UTF-16: Wine hands a list item of another process over unconverted.
std::string ComboItem(HWND combo, int index) {
    wchar_t wide[128] = {};
    SendMessageW(combo, CB_GETLBTEXT, index, (LPARAM)wide);
    char text[256] = {};
    WideCharToMultiByte(936, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
    return text;
}

std::string ClassName(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

RECT ClientRectOf(HWND child, HWND main) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Responds(HWND window) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored) != 0;
}

// One running program with its message boxes answered in the background.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        dir = MakeScratchDir("probe");
        // Started from elsewhere: the program must still use its own folder.
        elsewhere = MakeScratchDir("probe-cwd");
        process = StartProgram(CopyProgramTo(dir), "", elsewhere);
        ASSERT_NE(process.process, nullptr);
        StartDismissingMessageBoxes(process.processId);
    }
    void TearDown() override {
        if (WaitForExit(process, 0) == STILL_ACTIVE) KillProgram(process);
        CloseProgram(process);
        StopDismissingMessageBoxes();
    }
    HWND WaitForMain() {
        // The splash takes several seconds before the main window appears.
        return WaitForWindow(process.processId, MainWindowTitle, ShowBoundMs);
    }
    std::string dir, elsewhere;
    RunningProcess process;
};

TEST_F(Program, MainWindowHoldsEveryControlAsDefined) {
    HWND main = WaitForMain();
    ASSERT_NE(main, nullptr);

    RECT outer;
    GetWindowRect(main, &outer);
    EXPECT_EQ(outer.right - outer.left, 218);
    EXPECT_EQ(outer.bottom - outer.top, 390);
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 218) / 2);
    EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 390) / 2);
    LONG style = GetWindowLongA(main, GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME) << "the frame is fixed";
    EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);
    EXPECT_TRUE(GetClassLongPtrA(main, GCL_STYLE) & CS_DBLCLKS);

    std::vector<HWND> children = ChildrenOf(main);
    ASSERT_EQ(children.size(), ControlTotal);
    for (size_t i = 0; i < ControlTotal; ++i) {
        const Expected& e = Controls[i];
        HWND c = children[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(ClassName(c), ClassOf(e.kind));
        EXPECT_TRUE(IsWindowVisible(c));
        if (e.kind != Combo) {
            EXPECT_EQ(Text(c), e.caption);
        }
        RECT r = ClientRectOf(c, main);
        EXPECT_EQ(r.left, e.left);
        EXPECT_EQ(r.top, e.top);
        EXPECT_EQ(r.right - r.left, e.width);
        // A drop-down list sizes its own selection field.
        if (e.kind != Combo) {
            EXPECT_EQ(r.bottom - r.top, e.height);
        }
        LONG s = GetWindowLongA(c, GWL_STYLE);
        bool tabStop = e.kind == Check || e.kind == Radio || e.kind == Edit || e.kind == Push;
        EXPECT_EQ((s & WS_TABSTOP) != 0, tabStop);
        EXPECT_EQ((s & WS_DISABLED) != 0, e.disabled);
        if (e.kind == Check) {
            EXPECT_EQ(s & BS_TYPEMASK, BS_AUTOCHECKBOX);
        }
        if (e.kind == Radio) {
            EXPECT_EQ(s & BS_TYPEMASK, BS_AUTORADIOBUTTON);
        }
        if (e.kind == Push) {
            EXPECT_EQ(s & BS_TYPEMASK, BS_PUSHBUTTON);
        }
        if (e.kind == Edit) {
            EXPECT_TRUE(s & ES_AUTOHSCROLL);
            EXPECT_FALSE(s & ES_MULTILINE);
        }
        if (e.kind == Check || e.kind == Radio) {
            EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), e.checked ? BST_CHECKED : BST_UNCHECKED);
        }
        if (e.kind == Combo) {
            EXPECT_EQ(s & 3, CBS_DROPDOWNLIST);
            const char* items[] = {"奥特曼冰女挂机", "蓝龙、胡子自动", "TANK挂机(开发中)"};
            ASSERT_EQ(SendMessageA(c, CB_GETCOUNT, 0, 0), 3);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(ComboItem(c, k), items[k]);
        }
    }
    // The hand over 标签8 needs the label to see the mouse.
    EXPECT_TRUE(GetWindowLongA(children[19], GWL_STYLE) & SS_NOTIFY);

    // Clicking one radio box unchecks the other; check boxes stay apart.
    HWND radio2 = children[1], radio1 = children[2], force = children[0];
    SendMessageA(radio2, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(radio2, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(radio1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageA(radio1, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(radio1, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(radio2, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(force, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // Let the set-up's boxes go, then keep a picture of the window.
    EXPECT_TRUE(WaitFor([&] { return FindMessageBox(process.processId, 0) == nullptr; }, ShowBoundMs,
                        "the set-up's boxes to go"));
    SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CaptureClientSettled(main);
    Picture shot = CaptureWindow(main);
    EXPECT_TRUE(SaveBitmap(shot, ArtifactsDir() + "\\main-window.bmp"));

    // Esc in the window itself closes it like its close button.
    PostMessageA(main, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(WaitForExit(process, ShowBoundMs), 0u);
}

TEST_F(Program, BadInputIsSurvivedAndEscapeInAControlCloses) {
    HWND main = WaitForMain();
    ASSERT_NE(main, nullptr);
    std::vector<HWND> children = ChildrenOf(main);
    ASSERT_EQ(children.size(), ControlTotal);
    const std::string texts[] = {"", std::string(10000, '7'), "-2147483648", "-1", "９９", "六十",
                                 "99999999999999999999", " 5秒"};
    const size_t edits[] = {10, 13, 16};
    for (const std::string& t : texts) {
        for (size_t e : edits) {
            SendMessageA(children[e], WM_SETTEXT, 0, (LPARAM)t.c_str());
            EXPECT_EQ(Text(children[e]), t.substr(0, 511)) << Controls[e].name;
        }
        EXPECT_TRUE(Responds(main));
    }
    EXPECT_EQ(WaitForExit(process, 0), (DWORD)STILL_ACTIVE);

    PostMessageA(children[16], WM_KEYDOWN, VK_ESCAPE, 0);  // 编辑框1
    EXPECT_EQ(WaitForExit(process, ShowBoundMs), 0u);
    // Started from elsewhere, it wrote its files into its own folder, and
    // took the skin file away again on closing.
    EXPECT_TRUE(FileExists(dir + "\\jedata.dll"));
    EXPECT_FALSE(FileExists(dir + "\\1.she"));
    EXPECT_FALSE(FileExists(elsewhere + "\\jedata.dll"));
}

BOOL CALLBACK FindStart(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<std::pair<DWORD, HWND>*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->first && IsWindowVisible(window) &&
        (GetWindowLongA(window, GWL_STYLE) & WS_POPUP) && GetWindowTextLengthA(window) == 0 &&
        ClassName(window) != "#32770") {
        search->second = window;
        return FALSE;
    }
    return TRUE;
}

// Closing the start window during the splash ends the program at once and
// cleanly: no main window, exit code 0.
TEST_F(Program, EscapeDuringTheSplashEndsTheProgram) {
    std::pair<DWORD, HWND> search(process.processId, nullptr);
    WaitFor(
        [&] {
            EnumWindows(FindStart, reinterpret_cast<LPARAM>(&search));
            return search.second != nullptr;
        },
        ShowBoundMs, "the start window");
    ASSERT_NE(search.second, nullptr);
    // Xvfb shows no transparency: once the fade has begun, the picture that
    // the program carries is fully on screen.
    auto lit = [](const Picture& shot) {
        size_t n = 0;
        for (uint32_t px : shot.pixels) n += px != 0;
        return n;
    };
    // Not asked to draw afresh: the fade holds the start window's thread.
    Picture shot;
    WaitFor(
        [&] {
            shot = CaptureWindow(search.second);
            return lit(shot) > shot.pixels.size() * 9 / 10;
        },
        PictureBoundMs, "the start window's picture");
    SaveBitmap(shot, ArtifactsDir() + "\\start-window-splash.bmp");
    EXPECT_GT(lit(shot), shot.pixels.size() * 9 / 10) << "the picture is drawn";
    ASSERT_TRUE(PostMessageA(search.second, WM_KEYDOWN, VK_ESCAPE, 0));
    EXPECT_EQ(WaitForExit(process, ShowBoundMs), 0u);
    EXPECT_EQ(WaitForWindow(process.processId, MainWindowTitle, 0), nullptr);
}
}  // namespace
