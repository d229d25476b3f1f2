#include "chrome/form_extender.h"

#include "platform/runtime/error.h"

namespace chrome {

namespace {
FormExtender* hooked = nullptr;  // the extender whose window is hooked
}  // namespace

void FormExtender::attach(HWND window) {
    if (!window || window == window_) return;
    detach();
    window_ = window;
    previous_ = SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&FormExtender::proc));
    hooked = this;
}

void FormExtender::detach() {
    if (window_ && IsWindow(window_))
        if (GetWindowLongA(window_, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(&FormExtender::proc))
            SetWindowLongA(window_, GWL_WNDPROC, previous_);
    if (hooked == this) hooked = nullptr;
    window_ = nullptr;
    previous_ = 0;
}

LRESULT FormExtender::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    FormExtender* self = hooked;
    if (!self || hwnd != self->window_) return DefWindowProcA(hwnd, msg, wp, lp);
    const LONG_PTR previous = self->previous_;
    const LRESULT result = CallWindowProcA(previous, hwnd, msg, wp, lp);
    if (msg == WM_EXITSIZEMOVE && self->move) {
        RT_SKIP(self->move());
    } else if (msg == WM_MENUSELECT && self->MenuBrowse) {
        RT_SKIP(self->MenuBrowse(std::string()));
    }
    return result;
}

FormExtender& CSForm1() {
    static FormExtender extender;
    return extender;
}

}  // namespace chrome
