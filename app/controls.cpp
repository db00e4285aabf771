// The table of the main window's controls, in creation order, and their
// creation. Timers are in the table for their place only; they are not windows.
#include "app/controls.h"

namespace {
enum Kind { Timer, CheckBox, RadioBox, EditBox, Label, PushButton, ComboBox };

struct ControlDefinition {
    Control control;
    Kind kind;
    int left, top, width, height;
    const char* caption;
    bool checked;
    bool disabled;
};

const ControlDefinition Definitions[] = {
    {D技能CD, Timer, 0, 0, 0, 0, "", false, false},
    {强力移动, CheckBox, 15, 339, 208, 24, "人物强力移动模式(不支持后台)", false, false},
    {单选框2, RadioBox, 108, 320, 80, 24, "冰女挂机", false, false},
    {单选框1, RadioBox, 16, 320, 80, 24, "奥特曼挂机", true, false},
    {自动扔R, Timer, 0, 0, 0, 0, "", false, false},
    {固定30秒, Timer, 0, 0, 0, 0, "", false, false},
    {判断游戏, Timer, 0, 0, 0, 0, "", false, false},
    {选择框9, CheckBox, 14, 288, 176, 32, "自动隐藏游戏（适合用于后台看电影之类）", false, true},
    {自动领取专属, CheckBox, 13, 271, 179, 20, "自动试用专属(奥特曼、冰女)", false, false},
    {选择框7, CheckBox, 101, 252, 107, 19, "朝对面随即扔R", false, true},
    {选择框6, CheckBox, 12, 253, 65, 20, "中路扔R", true, false},
    {重生技能, CheckBox, 101, 225, 88, 25, "死亡自动复活(F技能)", true, false},
    {选择框4, CheckBox, 12, 225, 88, 25, "扔R开D技能", true, false},
    {标签5, Label, 172, 200, 32, 24, "秒", false, false},
    {编辑框3, EditBox, 105, 201, 61, 20, "60", false, false},
    {选择框3, CheckBox, 12, 201, 104, 24, "自动扔R时间", true, true},
    {标签4, Label, 172, 176, 32, 24, "秒", false, false},
    {编辑框2, EditBox, 105, 177, 61, 20, "3", false, false},
    {选择框2, CheckBox, 12, 177, 104, 24, "选择英雄时间", true, true},
    {标签2, Label, 172, 151, 32, 24, "秒", false, false},
    {编辑框1, EditBox, 105, 152, 61, 20, "5", false, false},
    {选择框1, CheckBox, 12, 152, 104, 24, "大厅等待时间", true, true},
    {按钮1, PushButton, 9, 112, 188, 32, "以下为高级设置", false, false},
    {标签8, Label, 54, 92, 96, 16, "点击加入官方群", false, false},
    {标签3, Label, 12, 57, 187, 54,
     " * 广告 * 群主出售QQ会员超Q红绿蓝黄钻,总共6个,25元包月,需要的找群主,先开后付钱。", false, false},
    {启动1, CheckBox, 30, 40, 176, 16, "点击这里一键启动挂机", false, false},
    {组合框1, ComboBox, 54, 8, 136, 20, "", false, true},
    {标签1, Label, 14, 8, 64, 24, "脚本：", false, false},
};
static_assert(sizeof(Definitions) / sizeof(Definitions[0]) == ControlCount,
              "one definition per control");

const char* const ComboItems[] = {"奥特曼冰女挂机", "蓝龙、胡子自动", "TANK挂机(开发中)"};

const int FirstControlId = 100;

HWND ControlWindows[ControlCount] = {};
WNDPROC OriginalProcedures[ControlCount] = {};

HWND CreateControl(HWND parent, const ControlDefinition& d, WNDPROC procedure) {
    const char* className = "Static";
    // Several controls overlap (a check box's caption runs under the edit box
    // beside it): each one is clipped by those created before it, so that
    // the earlier one stays whole on screen as it is on top for the mouse.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD extended = 0;
    switch (d.kind) {
        case CheckBox: className = "Button"; style |= BS_AUTOCHECKBOX | WS_TABSTOP; break;
        case RadioBox: className = "Button"; style |= BS_AUTORADIOBUTTON | WS_TABSTOP; break;
        case EditBox:
            className = "Edit";
            style |= ES_AUTOHSCROLL | ES_LEFT | WS_TABSTOP;
            extended = WS_EX_CLIENTEDGE;
            break;
        case PushButton: className = "Button"; style |= BS_PUSHBUTTON | WS_TABSTOP; break;
        case ComboBox: className = "ComboBox"; style |= CBS_DROPDOWNLIST | WS_VSCROLL; break;
        case Label:
            className = "Static";
            style |= SS_LEFT;
            // Without it a label is transparent to the mouse and never sees
            // the cursor message that puts up the hand.
            if (d.control == 标签8) style |= SS_NOTIFY;
            break;
        case Timer: return nullptr;
    }
    // The two radio boxes form one group, and the check box after them
    // starts the next one.
    if (d.control == 单选框2 || d.control == 选择框9) style |= WS_GROUP;
    if (d.disabled) style |= WS_DISABLED;
    HWND control = CreateWindowExA(extended, className, d.caption, style, d.left, d.top, d.width,
                                   d.height, parent, (HMENU)(intptr_t)(d.control + FirstControlId),
                                   GetModuleHandleA(nullptr), nullptr);
    if (!control) return nullptr;
    SendMessageA(control, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
    if (d.kind == ComboBox) {
        for (const char* item : ComboItems) SendMessageA(control, CB_ADDSTRING, 0, (LPARAM)item);
    }
    if (d.checked) SendMessageA(control, BM_SETCHECK, BST_CHECKED, 0);
    ControlWindows[d.control] = control;
    OriginalProcedures[d.control] = (WNDPROC)SetWindowLongPtrA(control, GWLP_WNDPROC, (LONG_PTR)procedure);
    return control;
}
}  // namespace

void CreateControls(HWND parent, WNDPROC procedure) {
    for (const ControlDefinition& d : Definitions) CreateControl(parent, d, procedure);
}


// By the control id rather than the handle list, so that a control still
// finds its own procedure while it is being destroyed after its parent.
Control ControlOf(HWND window) {
    int id = GetDlgCtrlID(window) - FirstControlId;
    if (id < 0 || id >= ControlCount) return ControlCount;
    return static_cast<Control>(id);
}

// The original procedures stay: the controls are destroyed after their
// parent and still need them.
LRESULT CallControlProcedure(Control control, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC original = control >= 0 && control < ControlCount ? OriginalProcedures[control] : nullptr;
    if (!original) return DefWindowProcA(window, message, wParam, lParam);
    return CallWindowProcA(original, window, message, wParam, lParam);
}

bool IsTimer(Control control) {
    return control >= 0 && control < ControlCount && Definitions[control].kind == Timer;
}

int32_t ControlHandle(Control control) {
    if (control < 0 || control >= ControlCount) return 0;
    return (int32_t)(intptr_t)ControlWindows[control];
}

void ForgetControls() {
    for (int i = 0; i < ControlCount; ++i) ControlWindows[i] = nullptr;
}

LRESULT ColourControl(HDC dc, HWND control) {
    Control which = ControlOf(control);
    if (which == 标签3) SetTextColor(dc, RGB(255, 0, 0));
    if (which == 启动1) SetTextColor(dc, RGB(255, 255, 0));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return (LRESULT)GetSysColorBrush(COLOR_BTNFACE);
}
