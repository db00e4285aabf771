// The engine's window procedure: recolours what the controls draw themselves
// and draws the push buttons, drop-down lists, edit frames and caption bars.
#include <windows.h>
#include <commctrl.h>

#include "paint.h"
#include "skinned.h"

namespace {
const UINT_PTR kSubclassId = 0x5348;  // "SH"
// Put into the device context before the window's own colour handler runs, so
// that a text colour the program chose can be told from the default one.
const COLORREF kUntouched = RGB(1, 2, 3);

enum Kind : DWORD_PTR { OtherKind, TopLevelKind, PushButtonKind, DropListKind, EditKind };

Kind KindOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    if (!lstrcmpiA(name, "Button")) {
        LONG_PTR type = style & BS_TYPEMASK;
        return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON ? PushButtonKind : OtherKind;
    }
    if (!lstrcmpiA(name, "ComboBox"))
        return (style & 3) == CBS_DROPDOWNLIST ? DropListKind : OtherKind;
    if (!lstrcmpiA(name, "Edit")) return EditKind;
    return style & WS_CHILD ? OtherKind : TopLevelKind;
}

bool LeftAlone(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    return !lstrcmpiA(name, "IME") || !lstrcmpiA(name, "MSCTFIME UI") ||
           !lstrcmpiA(name, "tooltips_class32");
}

COLORREF Blend(COLORREF a, COLORREF b, int percentOfB) {
    auto mix = [&](int x, int y) { return (x * (100 - percentOfB) + y * percentOfB) / 100; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

bool SystemTextColour(COLORREF colour) {
    return colour == GetSysColor(COLOR_WINDOWTEXT) || colour == GetSysColor(COLOR_BTNTEXT) ||
           colour == GetSysColor(COLOR_CAPTIONTEXT);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void Outline(HDC dc, const RECT& rect, COLORREF colour, int rounding) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, rounding, rounding);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, int width) {
    HPEN pen = CreatePen(PS_SOLID, width, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void DrawWindowText(HWND window, HDC dc, RECT rect, UINT format) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, -1, &rect, format);
}

void PaintPushButton(HWND button, HDC dc) {
    const Skin& skin = Tools.skin;
    RECT rect;
    GetClientRect(button, &rect);
    FillSolid(dc, rect, skin.background);
    bool enabled = IsWindowEnabled(button);
    bool pushed = SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED;
    bool focused = GetFocus() == button;
    COLORREF face = pushed ? Blend(skin.buttonFace, skin.accent, 35) : skin.buttonFace;
    HBRUSH brush = CreateSolidBrush(face);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    RoundRect(dc, rect.left, rect.top, rect.right + 1, rect.bottom + 1, 6, 6);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    // A lighter upper half gives the face some depth.
    RECT sheen = {rect.left + 2, rect.top + 2, rect.right - 2, (rect.top + rect.bottom) / 2};
    if (!pushed) FillSolid(dc, sheen, Blend(face, RGB(255, 255, 255), 8));
    COLORREF border = focused ? skin.accent : Blend(skin.buttonFace, skin.accent, 45);
    Outline(dc, rect, enabled ? border : Blend(skin.buttonFace, skin.background, 50), 6);
    HGDIOBJ oldFont = SelectObject(dc, (HFONT)SendMessageA(button, WM_GETFONT, 0, 0));
    SetTextColor(dc, enabled ? skin.captionText : Blend(skin.text, skin.background, 55));
    if (pushed) OffsetRect(&rect, 1, 1);
    DrawWindowText(button, dc, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
}

void PaintDropList(HWND combo, HDC dc) {
    const Skin& skin = Tools.skin;
    RECT rect;
    GetClientRect(combo, &rect);
    bool enabled = IsWindowEnabled(combo);
    FillSolid(dc, rect, enabled ? skin.editBackground : Blend(skin.editBackground, skin.background, 50));
    int arrowWidth = GetSystemMetrics(SM_CXVSCROLL);
    RECT arrow = {rect.right - arrowWidth, rect.top, rect.right, rect.bottom};
    FillSolid(dc, arrow, skin.buttonFace);
    COLORREF glyph = enabled ? skin.accent : Blend(skin.accent, skin.background, 60);
    int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
    POINT triangle[3] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
    HBRUSH brush = CreateSolidBrush(glyph);
    HPEN pen = CreatePen(PS_SOLID, 1, glyph);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, triangle, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    Outline(dc, rect, enabled ? Blend(skin.buttonFace, skin.accent, 45) : skin.buttonFace, 0);
    LRESULT selection = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (selection >= 0) {
        LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, selection, 0);
        if (length > 0 && length < 511) {
            wchar_t text[512] = {};
            SendMessageW(combo, CB_GETLBTEXT, selection, (LPARAM)text);
            RECT textRect = {rect.left + 4, rect.top, arrow.left - 2, rect.bottom};
            HGDIOBJ oldFont = SelectObject(dc, (HFONT)SendMessageA(combo, WM_GETFONT, 0, 0));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, enabled ? skin.text : Blend(skin.text, skin.background, 45));
            DrawTextW(dc, text, -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            SelectObject(dc, oldFont);
        }
    }
}

void PaintEditFrame(HWND edit) {
    if (!(GetWindowLongPtrA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) return;
    RECT rect;
    GetWindowRect(edit, &rect);
    OffsetRect(&rect, -rect.left, -rect.top);
    HDC dc = GetWindowDC(edit);
    bool focused = GetFocus() == edit;
    HBRUSH outer = CreateSolidBrush(focused ? Tools.skin.accent
                                            : Blend(Tools.skin.buttonFace, Tools.skin.accent, 35));
    FrameRect(dc, &rect, outer);
    InflateRect(&rect, -1, -1);
    FrameRect(dc, &rect, Tools.editBackground);
    DeleteObject(outer);
    ReleaseDC(edit, dc);
}

void PaintCaption(HWND window) {
    LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    if ((style & WS_CAPTION) != WS_CAPTION || IsIconic(window) || GetMenu(window)) return;
    const Skin& skin = Tools.skin;
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    int frame = origin.x - outer.left;
    int top = origin.y - outer.top;
    int width = outer.right - outer.left, height = outer.bottom - outer.top;
    if (top <= frame) return;
    HDC dc = GetWindowDC(window);
    ExcludeClipRect(dc, frame, top, frame + client.right, top + client.bottom);
    bool active = GetActiveWindow() == window;
    RECT all = {0, 0, width, height};
    FillSolid(dc, all, skin.captionBar);
    RECT rule = {frame, top - 1, width - frame, top};
    FillSolid(dc, rule, active ? skin.accent : Blend(skin.accent, skin.captionBar, 60));
    HBRUSH edge = CreateSolidBrush(Blend(skin.captionBar, skin.accent, 30));
    FrameRect(dc, &all, edge);
    DeleteObject(edge);

    COLORREF ink = active ? skin.captionText : Blend(skin.captionText, skin.captionBar, 45);
    int box = GetSystemMetrics(SM_CXSIZE);
    int right = width - frame;
    int glyph = (top - frame) / 4;
    int cy = frame + (top - frame) / 2;
    int closeX = right - box / 2 - 1;
    Line(dc, closeX - glyph, cy - glyph, closeX + glyph + 1, cy + glyph + 1, ink, 2);
    Line(dc, closeX + glyph, cy - glyph, closeX - glyph - 1, cy + glyph + 1, ink, 2);
    int textRight = right - box;
    if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
        int maxX = closeX - box, minX = closeX - 2 * box;
        RECT square = {maxX - glyph, cy - glyph, maxX + glyph + 1, cy + glyph + 1};
        HBRUSH squareBrush = CreateSolidBrush(style & WS_MAXIMIZEBOX ? ink : Blend(ink, skin.captionBar, 65));
        FrameRect(dc, &square, squareBrush);
        DeleteObject(squareBrush);
        COLORREF minInk = style & WS_MINIMIZEBOX ? ink : Blend(ink, skin.captionBar, 65);
        Line(dc, minX - glyph, cy + glyph, minX + glyph + 1, cy + glyph, minInk, 2);
        textRight = right - 3 * box;
    }
    RECT title = {frame + 8, frame, textRight - 4, top - 1};
    HGDIOBJ oldFont = SelectObject(dc, Tools.captionFont ? Tools.captionFont : GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, ink);
    DrawWindowText(window, dc, title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
}

// Colours of the children that a window hands out. The window's own handler
// runs first; a text colour it chose is kept, only the background is ours.
LRESULT ControlColours(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HDC dc = (HDC)wParam;
    SetTextColor(dc, kUntouched);
    DefSubclassProc(window, message, wParam, lParam);
    COLORREF chosen = GetTextColor(dc);
    if (chosen == kUntouched || SystemTextColour(chosen)) SetTextColor(dc, Tools.skin.text);
    bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    SetBkColor(dc, field ? Tools.skin.editBackground : Tools.skin.background);
    return (LRESULT)(field ? Tools.editBackground : Tools.background);
}

bool RepaintsItself(UINT message) {
    switch (message) {
    case BM_SETSTATE: case BM_SETCHECK: case BM_SETSTYLE: case WM_SETFOCUS: case WM_KILLFOCUS:
    case WM_ENABLE: case WM_SETTEXT: case WM_UPDATEUISTATE: case WM_CAPTURECHANGED:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case CB_SETCURSEL: case CB_SHOWDROPDOWN:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK SkinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR data) {
    Kind kind = (Kind)data;
    switch (message) {
    case WM_CTLCOLORSTATIC: case WM_CTLCOLORBTN: case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX:
        return ControlColours(window, message, wParam, lParam);
    case WM_NCDESTROY:
        ForgetSkinned(window);
        RemoveWindowSubclass(window, SkinProc, kSubclassId);
        return DefSubclassProc(window, message, wParam, lParam);
    default:
        break;
    }
    if (kind == PushButtonKind || kind == DropListKind) {
        auto paint = kind == PushButtonKind ? PaintPushButton : PaintDropList;
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            paint(window, dc);
            EndPaint(window, &ps);
            return 0;
        }
        if (message == WM_PRINTCLIENT) {
            paint(window, (HDC)wParam);
            return 0;
        }
        if (message == WM_ERASEBKGND) return 1;
        if (RepaintsItself(message)) {
            LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            InvalidateRect(window, nullptr, FALSE);
            return result;
        }
    }
    if (kind == EditKind && (message == WM_NCPAINT || message == WM_SETFOCUS || message == WM_KILLFOCUS)) {
        LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        PaintEditFrame(window);
        return result;
    }
    if (kind == TopLevelKind) {
        if (message == WM_ERASEBKGND && GetClassLongPtrA(window, GCLP_HBRBACKGROUND)) {
            RECT rect;
            GetClientRect(window, &rect);
            FillRect((HDC)wParam, &rect, Tools.background);
            return 1;
        }
        if (message == WM_NCPAINT || message == WM_NCACTIVATE || message == WM_SETTEXT) {
            LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            PaintCaption(window);
            return result;
        }
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
}  // namespace

void SkinWindow(HWND window) {
    if (!IsWindow(window) || LeftAlone(window) || IsSkinned(window)) return;
    if (SetWindowSubclass(window, SkinProc, kSubclassId, KindOf(window))) RememberSkinned(window);
}

void UnskinWindow(HWND window) {
    if (!IsWindow(window)) return;
    RemoveWindowSubclass(window, SkinProc, kSubclassId);
    if (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD)
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}
