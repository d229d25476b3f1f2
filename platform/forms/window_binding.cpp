#include "platform/forms/window_binding.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "platform/forms/tooltip.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/runtime/text.h"
#include "platform/user/user.h"

namespace forms::detail {

namespace {

int dispatch_depth = 0;
Widget* mouse_target_widget = nullptr;  // the object that took the mouse press
bool release_swallowed = false;         // the next button release goes nowhere
// The DC each picture box or form hands out as hDC: one per object, kept while its
// host window lives (`base` is the origin the window layer gave it).
struct OwnDc {
    HWND host = nullptr;
    HDC hdc = nullptr;
    POINT base{0, 0};
};
std::map<const Widget*, OwnDc>& own_dcs() {
    static std::map<const Widget*, OwnDc> m;
    return m;
}
std::map<uintptr_t, Timer*>& timers() {
    static std::map<uintptr_t, Timer*> m;
    return m;
}

Widget* widget_of(HWND h) {
    return reinterpret_cast<Widget*>(GetWindowLongA(h, GWL_USERDATA));
}

int16_t shift_state(WPARAM wp, bool from_mouse) {
    int16_t s = 0;
    if (from_mouse ? (wp & MK_SHIFT) : (GetKeyState(VK_SHIFT) < 0)) s |= vbShiftMask;
    if (from_mouse ? (wp & MK_CONTROL) : (GetKeyState(VK_CONTROL) < 0)) s |= vbCtrlMask;
    if (GetKeyState(VK_MENU) < 0) s |= vbAltMask;
    return s;
}
int16_t buttons_of(WPARAM wp) {
    int16_t b = 0;
    if (wp & MK_LBUTTON) b |= vbLeftButton;
    if (wp & MK_RBUTTON) b |= vbRightButton;
    if (wp & MK_MBUTTON) b |= vbMiddleButton;
    return b;
}

// Client-area offset of a container's children inside the container's window.
int child_offset(const Widget& container) {
    return container.is_form() ? 0 : container.border_pixels();
}

// The topmost windowless control under a point of a host window's client area.
Control* windowless_at(Widget& host, int x, int y, POINT& local) {
    const auto& kids = host.children();
    int off = child_offset(host);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Control* c = *it;
        // A disabled windowless control passes the mouse on to its container.
        if (!c->windowless() || !c->takes_mouse() || c->invisible_at_run_time() || !c->visible_flag() ||
            !c->Enabled)
            continue;
        RECT r = c->pixel_rect();
        int lx = x - off - r.left, ly = y - off - r.top;
        if (lx >= 0 && ly >= 0 && lx < r.right - r.left && ly < r.bottom - r.top) {
            local = POINT{lx, ly};
            return c;
        }
    }
    return nullptr;
}

Form* form_of(Widget* w) {
    return w ? w->form() : nullptr;
}

void dispatch_mouse(Widget* w, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    int16_t shift = shift_state(wp, true);
    auto button_of_msg = [&]() -> int16_t {
        switch (msg) {
            case WM_LBUTTONDOWN:
            case WM_LBUTTONUP:
            case WM_LBUTTONDBLCLK:
                return vbLeftButton;
            case WM_RBUTTONDOWN:
            case WM_RBUTTONUP:
            case WM_RBUTTONDBLCLK:
                return vbRightButton;
            default:
                return vbMiddleButton;
        }
    };
    // Where the event goes: the control that took the press while a button is held,
    // else a windowless control under the pointer, else the window's own object.
    Widget* target = w;
    POINT local{x, y};
    bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
                msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
    bool up = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP;
    if (down) release_swallowed = false;
    if (up && release_swallowed) {
        release_swallowed = false;
        return;
    }
    if ((up || msg == WM_MOUSEMOVE) && mouse_target_widget && GetCapture() == h) {
        target = mouse_target_widget;
        if (target != w && !target->is_form()) {
            POINT o = offset_in_host(*static_cast<Control*>(target));
            local = POINT{x - o.x, y - o.y};
        }
    } else if (Control* c = windowless_at(*w, x, y, local)) {
        target = c;
    }
    const bool usable = target->takes_input() && target->shows();
    if (msg == WM_MOUSEMOVE)
        tooltip::pointer_over(usable && !target->is_form() ? static_cast<Control*>(target) : nullptr);
    if (down) tooltip::pressed();
    if (!usable) return;  // a disabled control gets no input
    if (down) {
        mouse_target_widget = target;
        SetCapture(h);
    }
    int16_t button = msg == WM_MOUSEMOVE ? buttons_of(wp) : button_of_msg();
    bool dbl = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
    if (target->is_form()) {
        auto* f = static_cast<Form*>(target);
        if (dbl) f->double_click(button, shift, local.x, local.y);
        if (down)
            f->mouse_down(button, shift, local.x, local.y);
        else if (up)
            f->mouse_up(button, shift, local.x, local.y);
        else
            f->mouse_move(button, shift, local.x, local.y);
    } else {
        auto* c = static_cast<Control*>(target);
        if (dbl) c->double_click(button, shift, local.x, local.y);
        if (down)
            c->mouse_down(button, shift, local.x, local.y);
        else if (up)
            c->mouse_up(button, shift, local.x, local.y);
        else
            c->mouse_move(button, shift, local.x, local.y);
    }
    if (up && buttons_of(wp) == 0) {
        mouse_target_widget = nullptr;
        if (GetCapture() == h) ReleaseCapture();
    }
}

LRESULT window_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Widget* w = widget_of(h);
    if (!w) return DefWindowProcA(h, msg, wp, lp);
    struct Depth {
        Depth() { ++dispatch_depth; }
        ~Depth() {
            if (--dispatch_depth == 0) collect_released_forms();
        }
    } depth;
    LRESULT result = 0;
    bool handled = run_handler([&] {
        switch (msg) {
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC hdc = BeginPaint(h, &ps);
                if (hdc) {
                    if (w->is_form())
                        static_cast<Form*>(w)->paint(hdc);
                    else
                        static_cast<Control*>(w)->paint(hdc);
                }
                EndPaint(h, &ps);
                break;
            }
            case WM_ERASEBKGND:
                result = 1;
                break;
            case WM_MOUSEMOVE:
            case WM_LBUTTONDOWN:
            case WM_LBUTTONUP:
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDOWN:
            case WM_RBUTTONUP:
            case WM_RBUTTONDBLCLK:
            case WM_MBUTTONDOWN:
            case WM_MBUTTONUP:
            case WM_MBUTTONDBLCLK:
                dispatch_mouse(w, h, msg, wp, lp);
                break;
            case WM_MOUSEWHEEL: {
                tooltip::key();
                const int16_t delta = static_cast<int16_t>(HIWORD(wp));
                if (!w->is_form() && w->takes_input() && w->shows() &&
                    static_cast<Control*>(w)->mouse_wheel(delta))
                    break;
                // A scroll bar that serves what lies in this window scrolls it, as clicks on
                // its arrows would; else the container's turn.
                if (ScrollBar* bar = ScrollBar::serving(*w, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)})) {
                    bar->wheel(delta);
                    break;
                }
                result = DefWindowProcA(h, msg, wp, lp);
                break;
            }
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                tooltip::key();
                if (Form* f = form_of(w)) f->key_down(static_cast<int16_t>(wp), shift_state(0, false));
                break;
            case WM_KEYUP:
            case WM_SYSKEYUP:
                if (Form* f = form_of(w)) f->key_up(static_cast<int16_t>(wp), shift_state(0, false));
                break;
            case WM_CHAR:
                if (Form* f = form_of(w)) f->key_press(static_cast<int16_t>(static_cast<unsigned char>(wp)));
                break;
            case WM_ACTIVATE:
                if (w->is_form()) {
                    auto* f = static_cast<Form*>(w);
                    if (LOWORD(wp) == WA_INACTIVE) {
                        f->deactivated();
                    } else if (f->loaded()) {
                        f->activated();
                        take_focus(*f);
                    }
                }
                break;
            case WM_ACTIVATEAPP:
                if (w->is_form()) {
                    auto* f = static_cast<Form*>(w);
                    if (wp)
                        f->AppActivate();
                    else
                        f->AppDeactivate();
                }
                break;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                // A control that shows where the keys go (a text box's caret) is drawn again.
                if (!w->is_form()) invalidate(*w);
                result = DefWindowProcA(h, msg, wp, lp);
                break;
            case WM_CLOSE:
                if (w->is_form()) static_cast<Form*>(w)->unload(vbFormControlMenu);
                break;
            case WM_SIZE:
            case WM_MOVE:
                if (w->is_form()) {
                    auto* f = static_cast<Form*>(w);
                    if (msg == WM_SIZE && wp == SIZE_MINIMIZED) {
                        f->window_state_changed(vbMinimized);
                        break;
                    }
                    if (msg == WM_SIZE && wp == SIZE_RESTORED && f->get_WindowState() == vbMinimized &&
                        !IsIconic(h))
                        f->window_state_changed(vbNormal);
                    RECT r;
                    GetWindowRect(h, &r);
                    double t = twips_per_pixel();
                    RECT now = f->pixel_rect();
                    if (r.left != now.left || r.top != now.top || r.right != now.right ||
                        r.bottom != now.bottom)
                        f->set_rect_twips(r.left * t, r.top * t, (r.right - r.left) * t,
                                          (r.bottom - r.top) * t);
                }
                result = DefWindowProcA(h, msg, wp, lp);
                break;
            default:
                result = DefWindowProcA(h, msg, wp, lp);
        }
    });
    (void)handled;
    return result;
}

DWORD form_style(const Form& f, DWORD& ex) {
    ex = 0;
    int16_t b = f.BorderStyle;
    DWORD style = WS_CLIPCHILDREN;
    bool caption = f.caption_pixels() > 0;
    switch (b) {
        case vbBSNone:
            style |= WS_POPUP;
            break;
        case vbSizable:
            style |= WS_OVERLAPPED | WS_THICKFRAME | (caption ? WS_CAPTION : WS_BORDER);
            break;
        case vbFixedDialog:
            style |= WS_POPUP | (caption ? WS_CAPTION : WS_DLGFRAME);
            ex |= WS_EX_DLGMODALFRAME;
            break;
        default:
            style |= WS_POPUP | (caption ? WS_CAPTION : WS_BORDER);
            break;
    }
    if (f.ControlBox) style |= WS_SYSMENU;
    if (!f.get_ShowInTaskbar()) ex |= WS_EX_TOOLWINDOW;
    return style;
}

user::CursorRef cursor_for(const Widget& w) {
    using user::CursorShape;
    switch (w.get_MousePointer()) {
        case vbDefault:
            return nullptr;
        case vbArrow:
            return user::stock_cursor(CursorShape::Arrow);
        case vbCrosshair:
            return user::stock_cursor(CursorShape::Cross);
        case vbIbeam:
            return user::stock_cursor(CursorShape::IBeam);
        case vbSizeAll:
            return user::stock_cursor(CursorShape::SizeAll);
        case vbSizeNS:
            return user::stock_cursor(CursorShape::SizeNS);
        case vbSizeWE:
            return user::stock_cursor(CursorShape::SizeWE);
        case vbUpArrow:
            return user::stock_cursor(CursorShape::UpArrow);
        case vbHourglass:
            return user::stock_cursor(CursorShape::Wait);
        case vbNoDrop:
            return user::stock_cursor(CursorShape::No);
        case vbArrowHourglass:
            return user::stock_cursor(CursorShape::AppStarting);
        case vbCustom:
            return w.get_MouseIcon() ? cursor_from_icon(w.get_MouseIcon()) : nullptr;
        default:
            return user::stock_cursor(CursorShape::Arrow);
    }
}

}  // namespace

void swallow_release() {
    release_swallowed = true;
}

void paint_window(HWND h, const std::function<void(HDC)>& draw) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    if (hdc) draw(hdc);
    EndPaint(h, &ps);
}

// ---- Windows ------------------------------------------------------------------------------------

void create_form_window(Form& f) {
    if (f.window()) return;
    DWORD ex = 0;
    user::WindowSpec spec;
    spec.style = form_style(f, ex);
    spec.ex_style = ex;
    spec.title = f.get_Caption();
    RECT r = f.pixel_rect();
    spec.x = r.left, spec.y = r.top, spec.width = r.right - r.left, spec.height = r.bottom - r.top;
    spec.parent = f.owner() ? f.owner()->window() : nullptr;
    spec.proc = &window_proc;
    spec.user_data = reinterpret_cast<LONG_PTR>(static_cast<Widget*>(&f));
    HWND h = user::create_window(spec);
    f.set_window(h);
    sync_cursor(f);
    for (Control* c : f.children()) create_control_window(*c);
}

void destroy_form_window(Form& f) {
    for (Control* c : f.controls()) destroy_control_window(*c);
    release_own_dc(&f);
    HWND h = f.window();
    if (!h) return;
    if (mouse_target_widget == &f) mouse_target_widget = nullptr;
    f.set_window(nullptr);
    DestroyWindow(h);
}

void create_control_window(Control& c) {
    Form* f = c.form();
    if (!f || !f->window()) return;
    if (!c.windowless() && !c.invisible_at_run_time() && !c.window()) {
        Widget* parent = c.container() ? c.container() : f;
        HWND ph = host_window(*parent);
        if (ph) {
            POINT o = parent->is_form() ? POINT{0, 0} : POINT{child_offset(*parent), child_offset(*parent)};
            if (!parent->is_form() && parent->window() == nullptr)
                o = offset_in_host(*static_cast<Control*>(parent));
            RECT r = c.pixel_rect();
            user::WindowSpec spec;
            spec.style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (c.visible_flag() ? WS_VISIBLE : 0) |
                         (c.get_Enabled() ? 0 : WS_DISABLED);
            spec.x = o.x + r.left, spec.y = o.y + r.top;
            spec.width = r.right - r.left, spec.height = r.bottom - r.top;
            spec.parent = ph;
            spec.proc = &window_proc;
            spec.user_data = reinterpret_cast<LONG_PTR>(static_cast<Widget*>(&c));
            c.set_window(user::create_window(spec));
            sync_cursor(c);
        }
    }
    for (Control* k : c.children()) create_control_window(*k);
}

void destroy_control_window(Control& c) {
    for (Control* k : c.children()) destroy_control_window(*k);
    if (mouse_target_widget == &c) mouse_target_widget = nullptr;
    release_own_dc(&c);  // also a windowless control's DC on its container's window
    HWND h = c.window();
    if (!h) return;
    c.set_window(nullptr);
    if (IsWindow(h)) DestroyWindow(h);
}

HWND host_window(const Widget& w) {
    for (const Widget* p = &w; p; p = p->container())
        if (p->window()) return p->window();
    return nullptr;
}

POINT offset_in_host(const Control& c) {
    // Sum the places of windowless objects up to the first object with a window.
    POINT o{0, 0};
    if (c.window()) return o;
    const Widget* cur = &c;
    while (cur && !cur->window()) {
        RECT r = cur->pixel_rect();
        o.x += r.left, o.y += r.top;
        const Widget* parent = cur->container();
        if (parent) o.x += child_offset(*parent), o.y += child_offset(*parent);
        cur = parent;
    }
    return o;
}

void sync_geometry(Widget& w) {
    if (w.is_form()) {
        sync_frame(static_cast<Form&>(w));
        if (HWND h = w.window()) {
            RECT r = w.pixel_rect();
            RECT now;
            GetWindowRect(h, &now);
            if (now.left != r.left || now.top != r.top || now.right != r.right || now.bottom != r.bottom)
                MoveWindow(h, r.left, r.top, r.right - r.left, r.bottom - r.top, 1);
        }
        return;
    }
    auto& c = static_cast<Control&>(w);
    if (HWND h = c.window()) {
        Widget* parent = c.container();
        POINT o{0, 0};
        if (parent && !parent->is_form()) o = POINT{child_offset(*parent), child_offset(*parent)};
        RECT r = c.pixel_rect();
        MoveWindow(h, o.x + r.left, o.y + r.top, r.right - r.left, r.bottom - r.top, 1);
        // Keep the window order of the container's children.
        if (parent) {
            // The container lists its children bottom to top; the window goes just
            // below the next windowed sibling above it (SetWindowPos puts a window
            // under the one it names), or on top when there is none.
            HWND above = HWND_TOP;
            const auto& kids = parent->children();
            auto it = std::find(kids.begin(), kids.end(), &c);
            if (it != kids.end())
                for (++it; it != kids.end(); ++it)
                    if ((*it)->window()) {
                        above = (*it)->window();
                        break;
                    }
            SetWindowPos(h, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

void sync_visible(Widget& w) {
    HWND h = w.window();
    if (!h) {
        if (!w.is_form()) invalidate(w);
        return;
    }
    if (w.is_form()) {
        auto& f = static_cast<Form&>(w);
        if (!f.visible_flag())
            ShowWindow(h, SW_HIDE);
        else if (f.get_WindowState() == vbMinimized)
            ShowWindow(h, SW_SHOWMINIMIZED);
        else if (f.get_WindowState() == vbMaximized)
            ShowWindow(h, SW_SHOWMAXIMIZED);
        else
            ShowWindow(h, IsIconic(h) || IsZoomed(h) ? SW_RESTORE : SW_SHOW);
        return;
    }
    ShowWindow(h, w.visible_flag() ? SW_SHOWNA : SW_HIDE);
}

void sync_enabled(Widget& w) {
    if (HWND h = w.window()) EnableWindow(h, w.get_Enabled() ? 1 : 0);
}

void sync_cursor(Widget& w) {
    if (HWND h = w.window()) user::set_window_cursor(h, cursor_for(w));
}

void sync_caption(Form& f) {
    if (HWND h = f.window()) SetWindowTextA(h, f.get_Caption().c_str());
}

void sync_frame(Form& f) {
    HWND h = f.window();
    if (!h) return;
    // The window's frame follows the border, caption and control box, so the client
    // area the window layer routes input to is the one the form paints and scales.
    DWORD ex = 0;
    DWORD style = form_style(f, ex);
    DWORD keep = WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE;
    DWORD now = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
    if ((now & ~keep) != style) SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(style | (now & keep)));
    if (static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE)) != ex)
        SetWindowLongA(h, GWL_EXSTYLE, static_cast<LONG>(ex));
}

void invalidate(Widget& w) {
    HWND h = host_window(w);
    if (!h) return;
    if (w.window() || w.is_form()) {
        InvalidateRect(h, nullptr, 0);
        return;
    }
    POINT o = offset_in_host(static_cast<Control&>(w));
    RECT r = w.pixel_rect();
    RECT area{o.x, o.y, o.x + (r.right - r.left), o.y + (r.bottom - r.top)};
    InvalidateRect(h, &area, 0);
}

void update_now(Widget& w) {
    if (HWND h = host_window(w)) UpdateWindow(h);
}

void raise_form(Form& f, bool to_front) {
    if (HWND h = f.window())
        SetWindowPos(h, to_front ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void set_owner_window(Form& f, Form* owner) {
    if (HWND h = f.window())
        SetWindowLongA(h, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner ? owner->window() : nullptr));
}

}  // namespace forms::detail

namespace forms {

void set_program_icon(HICON icon) {
    const SIZE size = gdi::icon_size(icon);
    std::vector<uint32_t> pixels = gdi::icon_pixels(icon);
    if (!pixels.empty() && pixels.size() == static_cast<size_t>(size.cx) * size.cy)
        user::host().set_icon(size.cx, size.cy, pixels);
}

}  // namespace forms

namespace forms::detail {

void activate_window(Form& f) {
    if (HWND h = f.window())
        if (GetActiveWindow() != h && f.visible_flag()) SetActiveWindow(h);
}

void focus_window(Form& f, Control* c) {
    HWND h = c && c->window() ? c->window() : f.window();
    if (h && f.visible_flag() && GetFocus() != h) SetFocus(h);
}

void take_focus(Form& f) {
    HWND h = f.window();
    HWND now = GetFocus();
    if (!h || now == h || IsChild(h, now)) return;
    Control* c = f.focus();
    focus_window(f, c && c->shows() && c->takes_input() ? c : nullptr);
}

namespace {
// Puts a DC's origin at the top-left of the object's client area; `base` is the host
// window's own place on its surface.
void place_origin(const Widget& w, HDC hdc, POINT base) {
    POINT o{0, 0};
    int b = 0;
    if (!w.is_form()) {
        b = w.border_pixels();
        if (!w.window()) o = offset_in_host(static_cast<const Control&>(w));
    }
    SetViewportOrgEx(hdc, base.x + o.x + b, base.y + o.y + b, nullptr);
}
}  // namespace

HDC window_dc(Widget& w) {
    HWND h = host_window(w);
    if (!h) return nullptr;
    HDC hdc = GetDC(h);
    if (hdc && !w.is_form()) {
        POINT base{0, 0};
        GetViewportOrgEx(hdc, &base);
        place_origin(w, hdc, base);
    }
    return hdc;
}

void release_window_dc(Widget& w, HDC hdc) {
    if (HWND h = host_window(w)) ReleaseDC(h, hdc);
}

HDC own_dc(Widget& w) {
    HWND h = host_window(w);
    auto& m = own_dcs();
    auto it = m.find(&w);
    // A DC made for another window (the object moved to another container, or its
    // window was made again) is given back first.
    if (it != m.end() && (it->second.host != h || !IsWindow(h) || !gdi::is_dc(it->second.hdc))) {
        release_own_dc(&w);
        it = m.end();
    }
    if (!h) return nullptr;
    if (it == m.end()) {
        HDC hdc = GetDC(h);
        if (!hdc) return nullptr;
        POINT base{0, 0};
        GetViewportOrgEx(hdc, &base);
        it = m.emplace(&w, OwnDc{h, hdc, base}).first;
    }
    place_origin(w, it->second.hdc, it->second.base);  // the object may have moved in its host
    return it->second.hdc;
}

void release_own_dc(const Widget* w) {
    auto& m = own_dcs();
    auto it = m.find(w);
    if (it == m.end()) return;
    OwnDc d = it->second;
    m.erase(it);
    ReleaseDC(d.host, d.hdc);
}

void run_modal_loop(Form& f) {
    // The other forms are disabled while the modal form shows (also while the
    // modal-show hooks answer it), except those it owns.
    std::vector<HWND> disabled;
    for (Form* o : loaded_forms()) {
        bool owned = false;
        for (Form* p = o; p; p = p->owner()) owned = owned || p == &f;
        HWND h = o->window();
        if (!owned && h && IsWindowEnabled(h)) disabled.push_back(h);
    }
    HWND owner = f.window() ? GetParent(f.window()) : nullptr;
    {
        // The others are enabled again also when a termination request ends the wait.
        struct Enable {
            std::vector<HWND>& disabled;
            ~Enable() {
                for (HWND h : disabled)
                    if (IsWindow(h)) EnableWindow(h, 1);
            }
        } enable{disabled};
        for (HWND h : disabled) EnableWindow(h, 0);
        // The hooks answer the form while it stays modal; run_modal keeps it modal itself.
        bool answered = false;
        {
            const user::ModalWindow waiting(f.window());
            answered = run_modal_hooks(f);
        }
        if (!answered && f.window()) user::run_modal(f.window(), false, f.shown_words());
    }
    // The form closed while the others were disabled, so none took the activation from
    // it: its owner takes it back, else the form now on top.
    if (GetActiveWindow()) return;
    std::vector<Form*> forms = loaded_forms();
    auto takes_activation = [&forms](HWND h, bool tool_too) -> Form* {
        if (!h || !IsWindowVisible(h) || IsIconic(h) || !IsWindowEnabled(h)) return nullptr;
        if (!tool_too && (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) return nullptr;
        auto it = std::find_if(forms.begin(), forms.end(), [h](Form* o) { return o->window() == h; });
        return it == forms.end() ? nullptr : *it;
    };
    Form* next = takes_activation(owner, true);
    std::vector<HWND> tops = user::top_level_windows();
    for (auto it = tops.rbegin(); !next && it != tops.rend(); ++it) next = takes_activation(*it, false);
    if (next) next->activated();
}

// ---- Timers ---------------------------------------------------------------------------------------

namespace {
void timer_proc(HWND, UINT, UINT_PTR id, DWORD) {
    auto& m = timers();
    auto it = m.find(id);
    if (it == m.end()) return;
    Timer* t = it->second;
    ++dispatch_depth;
    t->fire();
    if (--dispatch_depth == 0) collect_released_forms();
}
}  // namespace

uintptr_t start_timer(Timer& t, uint32_t interval_ms) {
    UINT_PTR id = SetTimer(nullptr, 0, interval_ms, &timer_proc);
    if (id) timers()[id] = &t;
    return id;
}
void stop_timer(uintptr_t id) {
    KillTimer(nullptr, id);
    timers().erase(id);
}

// ---- Fonts --------------------------------------------------------------------------------------

}  // namespace forms::detail

namespace forms {

namespace {
HFONT create_font(const FontSpec& font, int height) {
    bool symbol = rt::equals_text(font.name, "Symbol");
    HFONT h = CreateFontA(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, font.underline,
                          font.strikethrough, symbol ? SYMBOL_CHARSET : ANSI_CHARSET, 0, 0, 0, 0,
                          font.name.c_str());
    if (!h) h = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    return h;
}
}  // namespace

HFONT font_handle(const FontSpec& font) {
    using Key = std::tuple<std::string, int, bool, bool, bool, bool>;
    // The fonts live as long as the program: the cache is never torn down, so it still
    // holds them (and they are not leaks) when the program ends.
    static auto& cache = *new std::map<Key, HFONT>;
    // Text is mostly drawn and measured in the font of the call before.
    static auto& last_font = *new FontSpec;
    static int last_tpp = 0;
    static HFONT last = nullptr;
    const int tpp = twips_per_pixel();
    if (last && tpp == last_tpp && font == last_font) return last;
    int height = -static_cast<int>(std::lround(font.size * 1440.0 / tpp / 72.0));
    Key key{font.name, height, font.bold, font.italic, font.underline, font.strikethrough};
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, create_font(font, height)).first;
    last_font = font;
    last_tpp = tpp;
    last = it->second;
    return last;
}

}  // namespace forms

namespace forms::detail {

namespace {
HDC measuring_dc() {
    static HDC dc = CreateCompatibleDC(nullptr);
    return dc;
}
}  // namespace

int font_line_height(const FontSpec& font) {
    // The height GetTextMetricsA gives, read from the font's instance.
    const gdi::FontInstance* f = gdi::font_instance_of(font_handle(font));
    return f ? f->height : 0;
}

std::vector<gdi::TextSpan> text_lines(const FontSpec& font, std::string_view text, bool word_break,
                                      int width) {
    HDC dc = measuring_dc();
    if (!dc) return {gdi::TextSpan{0, static_cast<int>(text.size())}};
    SelectObject(dc, font_handle(font));
    return gdi::text_lines(dc, text, word_break, width);
}

}  // namespace forms::detail

namespace forms {

SIZE measure_text(const FontSpec& font, std::string_view text) {
    // Read from the font's instance, as a DC holding the font measures it.
    const gdi::FontInstance* f = gdi::font_instance_of(font_handle(font));
    SIZE out{0, 0};
    if (!f) return out;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string_view line =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.cx = std::max<LONG>(out.cx, f->text_width(line.data(), static_cast<int>(line.size())));
        out.cy += f->height;
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

}  // namespace forms

namespace forms::detail {

SIZE measure_wrapped_text(const FontSpec& font, std::string_view text, int width) {
    HDC dc = measuring_dc();
    if (!dc) return SIZE{0, 0};
    SelectObject(dc, font_handle(font));
    RECT rc{0, 0, std::max(width, 1), 0};
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), &rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

}  // namespace forms::detail

namespace forms {

std::string break_long_words(const FontSpec& font, std::string_view text, int width) {
    auto fits = [&](std::string_view piece) { return measure_text(font, piece).cx <= width; };
    std::string out;
    size_t i = 0;
    while (i <= text.size()) {
        size_t end = std::min(text.find_first_of(" \r\n", i), text.size());
        std::string_view word = text.substr(i, end - i);
        while (!fits(word)) {
            // The longest head that fits, ending before a separator when one does.
            size_t cut = 0, chars = 0;
            for (size_t k = 1; k < word.size() && fits(word.substr(0, k)); ++k) {
                chars = k;
                if (word[k] == '/' || word[k] == '\\') cut = k;
            }
            if (cut == 0) cut = std::max<size_t>(chars, 1);
            out.append(word.substr(0, cut));
            out += "\r\n";
            word.remove_prefix(cut);
        }
        out.append(word);
        if (end < text.size()) out += text[end];
        i = end + 1;
    }
    return out;
}

}  // namespace forms
