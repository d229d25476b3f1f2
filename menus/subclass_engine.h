// A small window-subclassing engine: dwSubClass objects watch, change and swallow the
// messages of a window of this process. The window's procedure is replaced once, by
// SUBCLASS_WINDOW_PROC, which runs the "before" handlers of every hook on the window, the
// window's previous procedure, then the "after" handlers, all sharing wp, lp, retval and
// nodef. The engine's state (SubclassWindows) lives in the menus' State.
//
// Handles and message parameters keep their full width (HWND, WPARAM, LPARAM, LONG_PTR).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/user/user.h"

namespace menus {

// The automation object-error base, and the engine's numbered errors (added to it except
// where noted).
inline constexpr int32_t ObjectErrorBase = rt::errnum::ObjectErrorBase;
inline constexpr int32_t ErrInvalidSubclassType = 40000;
inline constexpr int32_t ErrInvalidWindow = 40001;
inline constexpr int32_t ErrAllocation = 40002;
inline constexpr int32_t ErrOtherProcess = 40003;
inline constexpr int32_t ErrNoInstance = 40004;  // without the base
inline constexpr int32_t ErrSubscript = 40009;

// A growable 1-based list without duplicates. Its array keeps element 0 unused; an
// insertion sizes it to exactly the new count, a removal keeps it unless the count falls
// more than ten below the array's upper bound, when it is sized to the count.
template <class T>
class GrowList {
  public:
    // 0 when present; else appends and returns the new position.
    long Insert(const T& item) {
        if (Find(item)) return 0;
        a_.resize(static_cast<size_t>(count_) + 2);
        a_[static_cast<size_t>(++count_)] = item;
        return count_;
    }
    long Find(const T& item) const {
        for (long i = 1; i <= count_; ++i)
            if (a_[static_cast<size_t>(i)] == item) return i;
        return 0;
    }
    long Count() const { return count_; }
    long RemoveAt(long ploc) {
        if (ploc < 1 || ploc > count_) return 0;
        for (long i = ploc; i < count_; ++i) a_[static_cast<size_t>(i)] = a_[static_cast<size_t>(i) + 1];
        a_[static_cast<size_t>(count_)] = T{};  // the vacated element holds nothing
        --count_;
        if (count_ < UpperBound() - 10) a_.resize(static_cast<size_t>(count_) + 1);
        return ploc;
    }
    long RemoveItem(const T& item) { return RemoveAt(Find(item)); }
    bool valid(long ploc) const { return ploc >= 1 && ploc <= count_; }
    const T& at(long ploc) const { return a_[static_cast<size_t>(ploc)]; }
    long UpperBound() const { return static_cast<long>(a_.size()) - 1; }

  private:
    std::vector<T> a_ = std::vector<T>(1);
    long count_ = 0;
};

// A list of numbers (message numbers, handles).
class dwNumberList : public GrowList<LONG_PTR> {
  public:
    // Raises 40009 (no base), source "dwNumberList", outside 1..Count.
    LONG_PTR Item(long ploc) const;
};

class dwSubClass;
using SubClassRef = std::shared_ptr<dwSubClass>;

// A list of hook objects, compared by identity.
class dwObjectList : public GrowList<SubClassRef> {
  public:
    // Raises base + 40009, source "dwNumberList", outside 1..Count.
    const SubClassRef& Item(long ploc) const;
};

// Hook objects (the keys) each with its window handle; two keys may share a handle.
class dwHandleCol {
  public:
    long Insert(const SubClassRef& key, HWND hnd);
    long Find(const SubClassRef& key) const { return keys_ ? keys_->Find(key) : 0; }
    long Count() const { return keys_ ? keys_->Count() : 0; }
    long RemoveAt(long ploc);
    long RemoveItem(const SubClassRef& key) { return RemoveAt(Find(key)); }
    HWND Item(long ploc) const;               // raises base + 40009, source "dwVariantList"
    const SubClassRef& Key(long ploc) const;  // the same
    // First position at or after startloc whose handle is hnd; 0 when none. A startloc of
    // 0 becomes 1 for the caller too; a negative one gives 0.
    long FindHandle(HWND hnd, long& startloc) const;
    long HandleUpperBound() const { return static_cast<long>(values_.size()) - 1; }

  private:
    std::vector<HWND> values_ = std::vector<HWND>(1);  // parallel to the keys; element 0 unused
    std::unique_ptr<dwObjectList> keys_;
};

// The handler of WndMessage: (hwnd, Msg, wp, lp, retval, nodef).
using WndMessageHandler =
    std::function<void(HWND, int32_t& Msg, WPARAM& wp, LPARAM& lp, LRESULT& retval, bool& nodef)>;

// A shared receiver of the messages of several hooks.
class dwSubClassList {
  public:
    WndMessageHandler WndMessage;
    void FIRE_WND_MESSAGE(HWND h, int32_t Msg, WPARAM& wp, LPARAM& lp, LRESULT& retval, bool& nodef);
};

// One hook on one window.
class dwSubClass : public std::enable_shared_from_this<dwSubClass> {
  public:
    static SubClassRef create() { return SubClassRef(new dwSubClass()); }

    WndMessageHandler WndMessage;  // the object's own event

    long SubclassType() const { return type_; }
    void SubclassType(long t);  // 0 before, 1 after, 2 never called; else base + 40000
    LONG_PTR OriginalProc() const { return original_; }
    long AddMessage(LONG_PTR msg);
    long ClearMessage(LONG_PTR msg);
    long MessageCount() const;
    LONG_PTR MessageArray(int16_t ipos) const;
    HWND HwndParam() const { return hwnd_; }
    void HwndParam(HWND newhwnd);  // attaches, moves or (with null) detaches the hook
    const std::shared_ptr<dwSubClassList>& SubClassList() const { return list_; }
    void SubClassList(std::shared_ptr<dwSubClassList> v) { list_ = std::move(v); }
    bool EnableCommandEvent() const { return command_event_; }
    void EnableCommandEvent(bool v);
    UINT RegisterWindowMessage(const std::string& name) const;

    // ---- The engine's own ----
    void SET_ORIGINAL_PROC(LONG_PTR p) { original_ = p; }
    bool GET_DISABLED() const { return disabled_; }
    void SET_DISABLED(bool d) { disabled_ = d; }
    SubClassRef CLONE_FOR_DESTROY() const;
    void SET_HWND(HWND h) { hwnd_ = h; }
    bool WANTS_MESSAGE(UINT msg) const;
    [[noreturn]] void RAISE_ERROR(int32_t n, const std::string& text) const;
    void FIRE_WND_MESSAGE(HWND h, int32_t Msg, WPARAM& wp, LPARAM& lp, LRESULT& retval, bool& nodef);

  private:
    dwSubClass() = default;
    long type_ = 0;
    std::unique_ptr<dwNumberList> filter_;
    HWND hwnd_ = nullptr;
    LONG_PTR original_ = 0;
    bool disabled_ = false;
    bool command_event_ = false;
    std::shared_ptr<dwSubClassList> list_;
};

// ---- Module WPmnu: the engine --------------------------------------------------------
LRESULT SUBCLASS_WINDOW_PROC(HWND h, UINT m, WPARAM wp, LPARAM lp);
void ATTACH_SUBCLASS(const SubClassRef& obj);
void DETACH_SUBCLASS(const SubClassRef& obj);
LONG_PTR FIND_ORIGINAL_PROC(HWND h);
long FIND_OTHER_SUBCLASS(const SubClassRef& obj, HWND h);
bool IS_WINDOW_IN_PROCESS(HWND h);
void PURGE_DEAD_WINDOWS();
[[noreturn]] void RAISE_ENGINE_ERROR(int32_t n, const std::string& text);
// The engine's collection (created on first use).
dwHandleCol& subclass_windows();

}  // namespace menus
