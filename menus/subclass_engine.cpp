#include "menus/subclass_engine.h"

#include <algorithm>

#include "menus/menus_state.h"

namespace menus {

namespace {

[[noreturn]] void raise_subscript(int32_t number, const char* source) {
    rt::raise(number, "Invalid Subscript value", source);
}

// The application's instance handle, read once per run before the first attach. On this
// platform it is always there.
bool read_instance_handle() {
    return true;
}

}  // namespace

// ---- Lists ---------------------------------------------------------------------------

LONG_PTR dwNumberList::Item(long ploc) const {
    if (!valid(ploc)) raise_subscript(ErrSubscript, "dwNumberList");
    return at(ploc);
}

const SubClassRef& dwObjectList::Item(long ploc) const {
    if (!valid(ploc)) raise_subscript(ObjectErrorBase + ErrSubscript, "dwNumberList");
    return at(ploc);
}

long dwHandleCol::Insert(const SubClassRef& key, HWND hnd) {
    if (!keys_) keys_ = std::make_unique<dwObjectList>();
    long pos = keys_->Insert(key);
    if (!pos) return 0;
    values_.resize(static_cast<size_t>(pos) + 1);
    values_[static_cast<size_t>(pos)] = hnd;
    return pos;
}

long dwHandleCol::RemoveAt(long ploc) {
    long n = Count();
    if (ploc < 1 || ploc > n) return 0;
    keys_->RemoveAt(ploc);
    for (long i = ploc; i < n; ++i) values_[static_cast<size_t>(i)] = values_[static_cast<size_t>(i) + 1];
    values_[static_cast<size_t>(n)] = nullptr;
    if (n - 1 < HandleUpperBound() - 10) values_.resize(static_cast<size_t>(n));
    return ploc;
}

HWND dwHandleCol::Item(long ploc) const {
    if (ploc < 1 || ploc > Count()) raise_subscript(ObjectErrorBase + ErrSubscript, "dwVariantList");
    return values_[static_cast<size_t>(ploc)];
}

const SubClassRef& dwHandleCol::Key(long ploc) const {
    if (ploc < 1 || ploc > Count()) raise_subscript(ObjectErrorBase + ErrSubscript, "dwVariantList");
    return keys_->at(ploc);
}

long dwHandleCol::FindHandle(HWND hnd, long& startloc) const {
    if (startloc < 0) return 0;
    if (startloc == 0) startloc = 1;
    for (long i = startloc; i <= Count(); ++i)
        if (values_[static_cast<size_t>(i)] == hnd) return i;
    return 0;
}

// ---- dwSubClassList --------------------------------------------------------------------

void dwSubClassList::FIRE_WND_MESSAGE(HWND h, int32_t Msg, WPARAM& wp, LPARAM& lp, LRESULT& retval,
                                      bool& nodef) {
    if (WndMessage) WndMessage(h, Msg, wp, lp, retval, nodef);
}

// ---- dwSubClass ----------------------------------------------------------------------------

void dwSubClass::SubclassType(long t) {
    if (t < 0 || t > 2) RAISE_ERROR(ErrInvalidSubclassType, "Invalid subclass type");
    type_ = t;
}

long dwSubClass::AddMessage(LONG_PTR msg) {
    if (!filter_) filter_ = std::make_unique<dwNumberList>();
    if (filter_->Find(msg)) return 1;
    return filter_->Insert(msg);
}

long dwSubClass::ClearMessage(LONG_PTR msg) {
    return filter_ ? filter_->RemoveItem(msg) : 0;
}

long dwSubClass::MessageCount() const {
    return filter_ ? filter_->Count() : 0;
}

LONG_PTR dwSubClass::MessageArray(int16_t ipos) const {
    return filter_ ? filter_->Item(ipos) : -1;
}

void dwSubClass::HwndParam(HWND newhwnd) {
    if (newhwnd == hwnd_) return;
    SubClassRef self = shared_from_this();
    if (hwnd_) DETACH_SUBCLASS(self);
    hwnd_ = newhwnd;
    if (!newhwnd) return;
    try {
        ATTACH_SUBCLASS(self);
    } catch (const rt::Error&) {
        hwnd_ = nullptr;
        throw;
    }
}

void dwSubClass::EnableCommandEvent(bool v) {
    command_event_ = v;
    if (v) AddMessage(WM_COMMAND);
}

UINT dwSubClass::RegisterWindowMessage(const std::string& name) const {
    return name.empty() ? 0 : RegisterWindowMessageA(name.c_str());
}

SubClassRef dwSubClass::CLONE_FOR_DESTROY() const {
    SubClassRef c = create();
    c->SubclassType(type_);
    c->SET_ORIGINAL_PROC(original_);
    c->SET_DISABLED(true);
    c->SET_HWND(hwnd_);
    c->AddMessage(WM_DESTROY);
    return c;
}

bool dwSubClass::WANTS_MESSAGE(UINT msg) const {
    return !filter_ || filter_->Count() == 0 || filter_->Find(static_cast<LONG_PTR>(msg)) != 0;
}

void dwSubClass::RAISE_ERROR(int32_t n, const std::string& text) const {
    rt::raise(ObjectErrorBase + n, text, "dwSubClass");
}

void dwSubClass::FIRE_WND_MESSAGE(HWND h, int32_t Msg, WPARAM& wp, LPARAM& lp, LRESULT& retval, bool& nodef) {
    if (list_) {
        list_->FIRE_WND_MESSAGE(h, Msg, wp, lp, retval, nodef);
        return;
    }
    if (command_event_ && Msg == static_cast<int32_t>(WM_COMMAND)) return;
    int32_t copy = Msg;  // a handler's change of the number is not seen
    if (WndMessage) WndMessage(h, copy, wp, lp, retval, nodef);
}

// ---- The engine ------------------------------------------------------------------------------

dwHandleCol& subclass_windows() {
    if (!SubclassWindows) SubclassWindows = std::make_unique<dwHandleCol>();
    return *SubclassWindows;
}

void RAISE_ENGINE_ERROR(int32_t n, const std::string& text) {
    rt::raise(ObjectErrorBase + n, text, "Subclass/Hook Engine");
}

LONG_PTR FIND_ORIGINAL_PROC(HWND h) {
    dwHandleCol& col = subclass_windows();
    long start = 1;
    long pos = col.FindHandle(h, start);
    return pos ? col.Key(pos)->OriginalProc() : 0;
}

long FIND_OTHER_SUBCLASS(const SubClassRef& obj, HWND h) {
    dwHandleCol& col = subclass_windows();
    for (long i = 1; i <= col.Count(); ++i)
        if (col.Item(i) == h && col.Key(i) != obj) return i;
    return 0;
}

bool IS_WINDOW_IN_PROCESS(HWND h) {
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    return pid == GetCurrentProcessId();
}

void PURGE_DEAD_WINDOWS() {
    dwHandleCol& col = subclass_windows();
    long i = 1;
    while (i <= col.Count()) {
        if (!IsWindow(col.Item(i))) {
            SubClassRef key = col.Key(i);
            DETACH_SUBCLASS(key);
            if (col.Find(key)) ++i;  // could not be removed: go on past it
        } else {
            ++i;
        }
    }
}

void ATTACH_SUBCLASS(const SubClassRef& obj) {
    if (!InstanceChecked) {
        if (!read_instance_handle())
            rt::raise(ErrNoInstance, "Unable to find dwspy5.dll", "dwSubclass Engine");
        InstanceChecked = true;
    }
    PURGE_DEAD_WINDOWS();
    dwHandleCol& col = subclass_windows();
    HWND h = obj->HwndParam();
    if (col.Find(obj)) {
        DETACH_SUBCLASS(obj);
        obj->SET_HWND(h);
    }
    if (!IsWindow(h)) RAISE_ENGINE_ERROR(ErrInvalidWindow, "Invalid window handle");
    LONG_PTR p = FIND_ORIGINAL_PROC(h);
    if (p > 0) {
        obj->SET_ORIGINAL_PROC(p);
        if (!col.Insert(obj, h)) RAISE_ENGINE_ERROR(ErrAllocation, "Memory allocation error");
        return;
    }
    if (!IS_WINDOW_IN_PROCESS(h))
        RAISE_ENGINE_ERROR(ErrOtherProcess, "Specified Window is not in the current process");
    obj->SET_ORIGINAL_PROC(GetWindowLongA(h, GWL_WNDPROC));
    col.Insert(obj, h);
    SetWindowLongA(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&SUBCLASS_WINDOW_PROC));
}

void DETACH_SUBCLASS(const SubClassRef& obj) {
    dwHandleCol& col = subclass_windows();
    HWND h = obj->HwndParam();
    if (!FIND_OTHER_SUBCLASS(obj, h) && IsWindow(h)) {
        // A procedure set since by someone else, or a saved one that is gone, cannot be
        // restored: a disabled clone goes on forwarding to the saved procedure.
        if (GetWindowLongA(h, GWL_WNDPROC) != reinterpret_cast<LONG_PTR>(&SUBCLASS_WINDOW_PROC) ||
            obj->OriginalProc() == 0)
            col.Insert(obj->CLONE_FOR_DESTROY(), h);
        else
            SetWindowLongA(h, GWL_WNDPROC, obj->OriginalProc());
    }
    col.RemoveItem(obj);
    obj->SET_HWND(nullptr);
}

namespace {

// One pass over the hooks of window h. Each hook is visited once, in position order;
// removing an entry during a handler does not make the walk skip the next one, and hooks
// attached meanwhile are visited too.
template <class Visit>
void walk_hooks(HWND h, Visit&& visit) {
    std::vector<dwSubClass*> seen;
    for (;;) {
        dwHandleCol& col = subclass_windows();
        SubClassRef next;
        for (long i = 1; i <= col.Count(); ++i) {
            if (col.Item(i) != h) continue;
            const SubClassRef& k = col.Key(i);
            if (std::find(seen.begin(), seen.end(), k.get()) == seen.end()) {
                next = k;
                break;
            }
        }
        if (!next) return;
        seen.push_back(next.get());
        visit(next);
    }
}

}  // namespace

LRESULT SUBCLASS_WINDOW_PROC(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    LRESULT retval = 0;
    bool nodef = false;
    LONG_PTR prev = 0;
    const auto msg = static_cast<int32_t>(m);
    walk_hooks(h, [&](const SubClassRef& k) {
        if (prev == 0) prev = k->OriginalProc();
        if (!k->GET_DISABLED() && k->SubclassType() == 0 && k->WANTS_MESSAGE(m))
            k->FIRE_WND_MESSAGE(h, msg, wp, lp, retval, nodef);
    });
    if (!nodef) {
        if (prev == 0) prev = FIND_ORIGINAL_PROC(h);
        retval = prev ? CallWindowProcA(prev, h, m, wp, lp) : DefWindowProcA(h, m, wp, lp);
    }
    walk_hooks(h, [&](const SubClassRef& k) {
        if (!k->GET_DISABLED() && k->SubclassType() == 1 && k->WANTS_MESSAGE(m))
            k->FIRE_WND_MESSAGE(h, msg, wp, lp, retval, nodef);
    });
    return retval;
}

}  // namespace menus
