// Windows and messages: window handles in a tree, window procedures and their
// subclassing chain, sent and posted messages, input routing (mouse, keys, capture,
// focus), timers, the message loop with re-entrant do_events and modal loops, popup
// menus, the clipboard and the screen's metrics.
//
// Model: every top-level window owns one gdi::Surface as big as its window rect; child
// windows paint into their top-level window's surface, clipped to the part of them
// that shows (parents clip their children, higher siblings clip lower ones, windows
// with WS_EX_TRANSPARENT are painted over their parent instead of clipping it; a
// top-level one lets the pointer through to what lies under it). An
// invalidated area is painted with WM_PAINT when the queue runs; the display backend
// (platform/display) composes the top-level surfaces into the screen in z-order.
//
// Everything runs on one thread. A handler that throws rt::Error while the loop
// dispatches an event is reported (stderr, or the reporter set with
// set_error_reporter) and the loop goes on; rt::EndProgram unwinds to the outermost
// run_message_loop, which returns its exit code.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/types.h"

namespace gdi {
class Surface;
}

using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using UINT_PTR = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using ATOM = uint16_t;
using SHORT = int16_t;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

inline constexpr WORD LOWORD(uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
inline constexpr WORD HIWORD(uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
inline constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return static_cast<LPARAM>(static_cast<DWORD>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
inline constexpr WPARAM MAKEWPARAM(int lo, int hi) {
    return static_cast<WPARAM>(static_cast<DWORD>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
// Signed coordinates of a mouse message's lParam.
inline constexpr int GET_X_LPARAM(LPARAM lp) {
    return static_cast<SHORT>(lp & 0xFFFF);
}
inline constexpr int GET_Y_LPARAM(LPARAM lp) {
    return static_cast<SHORT>((lp >> 16) & 0xFFFF);
}

// ---- Messages ----------------------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_DRAWITEM = 0x002B;     // 43
inline constexpr UINT WM_MEASUREITEM = 0x002C;  // 44
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;  // 161
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_COMMAND = 0x0111;  // 273
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
inline constexpr UINT WM_USER = 0x0400;

// Mouse key-state flags of mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// Hit-test codes (WM_NCHITTEST).
inline constexpr LRESULT HTERROR = -2;
inline constexpr LRESULT HTTRANSPARENT = -1;
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTMINBUTTON = 8;
inline constexpr LRESULT HTLEFT = 10;
inline constexpr LRESULT HTRIGHT = 11;
inline constexpr LRESULT HTTOP = 12;
inline constexpr LRESULT HTTOPLEFT = 13;
inline constexpr LRESULT HTTOPRIGHT = 14;
inline constexpr LRESULT HTBOTTOM = 15;
inline constexpr LRESULT HTBOTTOMLEFT = 16;
inline constexpr LRESULT HTBOTTOMRIGHT = 17;
inline constexpr LRESULT HTBORDER = 18;
inline constexpr LRESULT HTCLOSE = 20;

// WM_ACTIVATE, WM_SIZE, WM_SYSCOMMAND, WM_MOUSEACTIVATE.
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr WPARAM WA_CLICKACTIVE = 2;
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_RESTORE = 0xF120;
inline constexpr LRESULT MA_ACTIVATE = 1;
inline constexpr LRESULT MA_NOACTIVATE = 3;
inline constexpr WPARAM MSGF_MENU = 2;

// ---- Window styles -----------------------------------------------------------------
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;

// GetWindowLongA / SetWindowLongA indexes.
inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_HWNDPARENT = -8;
inline constexpr int GWL_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = -21;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// SetWindowPos.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

// ---- Menus -------------------------------------------------------------------------
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// Owner-drawn items.
inline constexpr UINT ODT_MENU = 1;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;

// The item-measuring record of WM_MEASUREITEM (lParam points to it). The fields are
// those of the 32-bit record in the same order; itemData is pointer-sized here.
struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;  // ODT_MENU for menu items
    UINT CtlID = 0;
    UINT itemID = 0;  // the item's command identifier
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    ULONG_PTR itemData = 0;
};

// The item-drawing record of WM_DRAWITEM (lParam points to it). For menu items
// hwndItem holds the menu's handle (HMENU), rcItem the item's rectangle in the menu
// window's client area (the first item at top 0) and hDC draws into that window.
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem{};
    ULONG_PTR itemData = 0;
};

// ---- Keys --------------------------------------------------------------------------
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F12 = 0x7B;

// ---- System metrics and colours ----------------------------------------------------
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_SWAPBUTTON = 23;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CMOUSEBUTTONS = 43;

inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;

// ---- Clipboard formats -------------------------------------------------------------
inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_DIB = 8;

// ---- Paint -------------------------------------------------------------------------
struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = 0;
    RECT rcPaint{};  // client coordinates
};

// ---- Win32 functions ---------------------------------------------------------------
// Window tree and geometry (RECTs and POINTs in pixels).
BOOL IsWindow(HWND hwnd);
HWND GetParent(HWND hwnd);  // the parent of a child, the owner of a top-level window
BOOL IsChild(HWND parent, HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL ShowWindow(HWND hwnd, int cmd);  // returns whether it was visible before
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns whether it was disabled before
BOOL IsWindowEnabled(HWND hwnd);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
HWND WindowFromPoint(POINT point);
BOOL SetWindowTextA(HWND hwnd, const char* text);
int GetWindowTextA(HWND hwnd, char* buffer, int size);
BOOL DestroyWindow(HWND hwnd);
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process_id);
DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

// Window procedures.
LONG_PTR GetWindowLongA(HWND hwnd, int index);
LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CallWindowProcA(LONG_PTR proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void PostQuitMessage(int exit_code);
UINT RegisterWindowMessageA(const char* name);

// Painting.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // null hwnd: every window
BOOL UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);  // null hwnd: the screen
int ReleaseDC(HWND hwnd, HDC hdc);

// Input.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
SHORT GetKeyState(int vk);
BOOL MessageBeep(UINT type);
// Milliseconds within which a second press makes a double click.
UINT GetDoubleClickTime();

// Timers.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Popup menus.
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// new_item is the command identifier, or the sub-menu's HMENU (cast) with MF_POPUP.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR new_item, const char* text);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR new_item, const char* text);
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);  // previous state, 0xFFFFFFFF if none
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFFFFFF for a sub-menu or no item
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuStringA(HMENU menu, UINT item, char* buffer, int size, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
// Runs the menu's modal loop at the screen point; returns the chosen command with
// TPM_RETURNCMD (0 when none), else nonzero when an item was chosen, whose WM_COMMAND
// is then posted to `owner`.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
BOOL EndMenu();

// Clipboard. The data is held in the process as bytes: CF_TEXT is Windows-1252 text
// (without the closing NUL), CF_DIB a packed device-independent bitmap (header,
// colours, bits); CF_BITMAP is served from the same packed DIB.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
BOOL IsClipboardFormatAvailable(UINT format);
BOOL SetClipboardData(UINT format, std::vector<uint8_t> data);
std::optional<std::vector<uint8_t>> GetClipboardData(UINT format);

// Metrics.
int GetSystemMetrics(int index);
DWORD GetSysColor(int index);

namespace user {

// ---- Creating windows ----------------------------------------------------------------
struct WindowSpec {
    DWORD style = 0;     // WS_CHILD makes a child of `parent`; else a top-level window
    DWORD ex_style = 0;  // owned by `parent` when it is not null
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;  // window rect, relative to the parent's client
    HWND parent = nullptr;
    WNDPROC proc = nullptr;              // null: DefWindowProcA
    LONG_PTR user_data = 0;              // GWL_USERDATA
    int id = 0;                          // GWL_ID
    std::optional<COLORREF> background;  // erased on WM_ERASEBKGND; none: not erased
};
// Creates the window and sends it WM_CREATE; a window made with WS_VISIBLE shows at once.
HWND create_window(const WindowSpec& spec);

// The window's surface (its top-level window's), and where its client area lies on it.
gdi::Surface* window_surface(HWND hwnd);
POINT client_origin_on_surface(HWND hwnd);
std::vector<HWND> children(HWND hwnd);  // bottom to top
std::vector<HWND> top_level_windows();  // bottom to top
// Where a top-level window is on the screen: its window rect, or for a minimised window its
// icon at the foot of the screen; false when it is not on the screen (hidden, or owned by a
// minimised window).
bool screen_place(HWND hwnd, RECT* rect);
// Repaints the window and every window inside it (RedrawWindow with all children).
void invalidate_all(HWND hwnd);
// Pixel width of a title in the caption bar's font.
int caption_text_width(const std::string& title);

// ---- The message loop ------------------------------------------------------------------
// Runs every event pending now (posted messages and input, in arrival order), every due
// timer once, and paints; new events posted meanwhile wait for the next call. Safe to
// call from handlers, nested.
void do_events();
// Runs until PostQuitMessage (returns its code) or rt::EndProgram (returns its exit code).
int run_message_loop();
// Runs until `hwnd` is hidden or destroyed, or the program quits. With disable_others,
// the other top-level windows (except those owned by hwnd) are disabled meanwhile. Where no
// input can come (a headless run) the window is left open and the log says so with
// `shown_words`, what the window says.
void run_modal(HWND hwnd, bool disable_others = true, const std::string& shown_words = {});
// While it lives, the window waits modally for the user: it stays above the windows it
// waits over (with what it owns), whatever is raised meanwhile. run_modal makes one; so
// does whatever answers a modal window in its place.
class ModalWindow {
  public:
    explicit ModalWindow(HWND hwnd);
    ~ModalWindow();
    ModalWindow(const ModalWindow&) = delete;
    ModalWindow& operator=(const ModalWindow&) = delete;

  private:
    HWND hwnd_;
};
// SIGTERM, SIGINT and SIGHUP end the program as closing its main window does: the first call
// installs the signal handlers; a signal ends every modal loop (menus, move loops,
// run_modal, nested message loops) and the outermost loop then runs `handler` (empty:
// the loop ends as by PostQuitMessage(0)). Without a running message loop, the request is
// delivered when the outermost modal loop ends.
void set_termination_handler(std::function<void()> handler);
// The desktop asks the program to close (its window manager's close button, a session
// ending politely): `handler` runs at the next turn of the loop, once per request, and
// decides (a program asks its reader, as its own close button does). Without a handler
// every shown top-level window without an owner is sent WM_CLOSE.
void set_close_handler(std::function<void()> handler);
// A close request from the desktop (for the backends and tests).
void request_close();
// A termination request as a signal makes it (for tests and the backends).
void request_termination();
bool termination_pending();
// True from the moment a termination signal arrives (or the desktop is lost) to the program's
// end: the backends send nothing more to the desktop, so that the end never waits on one that
// does not read (a stopped X server) while it keeps the work.
bool end_begun();
// `unblock` runs (from a signal handler, on any thread) when a termination signal has waited
// a second without the main thread taking it up: that thread is held in a call that does not
// return (a write to a desktop that does not read), and `unblock` makes the call fail, using
// only what a signal handler may use. Null: nothing is done for such a thread.
void set_unblocker(void (*unblock)());
// The desktop is gone (its connection lost): runs the termination handler at once, as a
// termination signal would, so that what it saves is saved; the caller then ends the
// process (nothing can be shown any more).
void end_at_once();
// True while the termination handler runs: nobody is there to answer a window, so a modal
// loop does not wait (run_modal returns at once) and message boxes answer themselves.
bool ending_on_request();
// Runs `steps` unattended, as the termination handler's own are: a dialog whose wait a
// termination cut short keeps its work so before it goes, its message boxes answering
// themselves.
void run_unattended(const std::function<void()>& steps);
// Writes a message that no box can show now on standard error, one line (the error
// reporter's, when one is set). A question answered by itself names its `answer` (the
// caption of the button that answered) on the same line, so that it does not read as
// still asking.
void report_unshown_message(const std::string& title, const std::string& text,
                            const std::string& answer = {});
// Readable when a signal arrived or another thread posted a task (-1 before either):
// backends that block in their own wait watch it, or wake at least every 100 ms.
int termination_wake_fd();
// Another thread's news for the program: `task` runs on the message loop's thread at its
// next turn, and a loop asleep in its wait wakes for it (through termination_wake_fd). Safe
// to call from any thread.
void post_from_thread(std::function<void()> task);
// Milliseconds until the next timer is due (0 when one is due now, -1 without timers).
int next_timer_due_in();
bool quit_requested();
int quit_code();
// Depth of running modal loops (menus, move loops and run_modal).
int modal_depth();
// Errors thrown by handlers during dispatch go here (default: one line on stderr).
void set_error_reporter(std::function<void(const std::string&)> reporter);
// Clears all windows, menus, timers, queue, capture and focus (for tests).
void reset();

// ---- Input from the display backend ----------------------------------------------------
// Queued; turned into window messages when the loop runs. Screen coordinates.
enum class MouseButton { Left, Right, Middle };
void input_mouse_move(int x, int y);
void input_mouse_button(MouseButton button, bool down, int x, int y);
void input_mouse_wheel(int delta, int x, int y);
void input_key(int vk, bool down);
// A typed Windows-1252 character; `not_held`: the "?" that stands for a letter typed that
// Windows-1252 has no place for.
void input_char(unsigned char ch, bool not_held = false);
// While a WM_CHAR is handled: its character is such a "?".
bool typed_char_not_held();
void input_activate_app(bool active);
// Types keys as the run time's SendKeys does ("{ESC}", "+{PGUP}", "abc") to the focus.
void send_keys(const std::string& keys);
bool input_pending();

// ---- Cursors -----------------------------------------------------------------------------
enum class CursorShape {
    Arrow,
    Wait,
    IBeam,
    Cross,
    Hand,
    SizeAll,
    SizeNS,
    SizeWE,
    SizeNWSE,  // the sizing corners: top left and bottom right
    SizeNESW,  // top right and bottom left
    No,
    UpArrow,
    AppStarting,
    Custom
};
struct Cursor {
    CursorShape shape = CursorShape::Arrow;
    int width = 0, height = 0, hot_x = 0, hot_y = 0;
    std::vector<uint32_t> argb;  // custom cursors: width * height premultiplied pixels
};
using CursorRef = std::shared_ptr<const Cursor>;
CursorRef stock_cursor(CursorShape shape);
CursorRef make_cursor(int width, int height, int hot_x, int hot_y, std::vector<uint32_t> argb);
// The window's own pointer (null: the parent's); the override wins over every window's
// (the hourglass while the program is busy).
void set_window_cursor(HWND hwnd, CursorRef cursor);
void set_override_cursor(CursorRef cursor);
CursorRef current_cursor();

// ---- Clipboard -------------------------------------------------------------------------------
void clipboard_set_text(const std::string& cp1252);
std::string clipboard_text();
void clipboard_set_dib(std::vector<uint8_t> packed_dib);
std::vector<uint8_t> clipboard_dib();
// A selection the user made, offered as the desktop's PRIMARY selection where it has one
// (X): the text other programs paste with the middle button.
void primary_set_text(const std::string& cp1252);
// A paste from the desktop that gave up (the other program too slow, its text too large),
// said by the backend: the reader is told `why` once the paste has returned, through the
// notice set here (the message box of the forms), else on standard error.
void paste_failed(const std::string& why);
void set_paste_notice(std::function<void(const std::string&)> notice);
// Text goes to the desktop with its line ends (LF) and comes back with CR LF.
std::string to_desktop_line_ends(const std::string& text);
std::string from_desktop_line_ends(const std::string& text);

// ---- Menus -----------------------------------------------------------------------------------
// How many popup menus have opened so far in the run (a control can tell whether its
// event's handler opened one).
unsigned popup_menus_opened();

// ---- Time ------------------------------------------------------------------------------------
// Milliseconds of the loop's clock (the backend's; virtual on the headless backend).
uint32_t tick_count();

// ---- The screen and the backend hook ---------------------------------------------------------
struct ScreenSettings {
    int width = 1024, height = 768, bits_per_pixel = 32, twips_per_pixel = 15;
};
void set_screen(const ScreenSettings& settings);
const ScreenSettings& screen();
// The composed screen (valid after compose_screen).
gdi::Surface& screen_surface();
// Whether the composed screen has been made: until something needs it, the screen is shown
// straight from the windows' own pixels where the backend can (present_screen).
bool screen_composed();
// Composes the dirty part of the screen from the top-level windows; returns the
// rectangle that changed (empty when nothing did). do_events calls it and hands the
// result to Host::present.
RECT compose_screen();
// Whole screen dirty (after a backend switch).
void invalidate_screen();
// Shows what changed on the screen: straight from the windows' pixels while no composed
// screen is needed and the backend can (Host::present_windows), else composed
// (compose_screen) and handed to Host::present.
void present_screen();

// A part of a top-level window's own pixels (`from`, in its pixels) and where it goes on the
// screen.
struct WindowPart {
    gdi::Surface* pixels;
    RECT from;
    POINT at;
};

// What a display backend provides to the loop.
class Host {
  public:
    virtual ~Host() = default;
    // Moves the system's pending events into the input queue (input_* calls).
    virtual void poll() {}
    // Blocks until input may be there or timeout_ms passed (-1: no timeout). Returns
    // false when nothing can ever arrive (a headless loop with nothing left to do).
    virtual bool wait(int timeout_ms) = 0;
    virtual uint32_t now_ms() = 0;
    virtual void present(gdi::Surface& screen, const RECT& dirty) {}
    // Shows the screen's changed parts straight from the windows' pixels, `parts` bottom
    // window first (each window covers its whole rectangle), and the desktop's colour over
    // `desktop`, with no composed screen. False when the backend cannot: the screen is then
    // composed and presented.
    virtual bool present_windows(const std::vector<WindowPart>& parts, const std::vector<RECT>& desktop) {
        return false;
    }
    virtual void show_cursor(const Cursor& cursor) {}
    virtual void warp_mouse(int x, int y) {}
    virtual void beep() {}
    virtual void set_clipboard_text(const std::string& utf8) {}
    virtual std::optional<std::string> clipboard_text() { return std::nullopt; }
    // The PRIMARY selection (UTF-8), where the desktop has one.
    virtual void set_primary_text(const std::string& utf8) {}
    // Offers a picture on the desktop's clipboard in the formats other programs paste, by
    // their media types ("image/png", "image/bmp") with their bytes.
    virtual void set_clipboard_formats(
        const std::vector<std::pair<std::string, std::vector<uint8_t>>>& formats) {}
    // The program's icon, which the desktop shows for its windows (task switcher, window
    // list): `width` x `height` pixels 0xAARRGGBB, straight alpha, from the top row.
    virtual void set_icon(int width, int height, const std::vector<uint32_t>& argb) {}
    // The program's name on the desktop, which also names its untitled windows.
    virtual std::string program_title() const { return {}; }
};
// Installs the backend (null: the built-in one: real clock, no screen output).
void install_host(Host* host);
Host& host();

}  // namespace user
