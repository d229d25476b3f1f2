// The subclassing engine on plain windows of the window layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "menus/menus_state.h"
#include "menus/subclass_engine.h"
#include "shell/program_reset.h"

namespace {

using namespace menus;

std::vector<std::string>* g_log = nullptr;
WPARAM g_seen_wp = 0;
LPARAM g_seen_lp = 0;

LRESULT window_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_USER) {
        if (g_log) g_log->push_back("window");
        g_seen_wp = wp;
        g_seen_lp = lp;
        return 7;
    }
    return DefWindowProcA(h, m, wp, lp);
}

LRESULT foreign_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(h, m, wp, lp);
}

class Engine : public ::testing::Test {
  protected:
    void SetUp() override {
        user::reset();
        program::reset();
        g_log = &log;
        user::WindowSpec spec;
        spec.width = 100;
        spec.height = 100;
        spec.proc = &window_proc;
        w = user::create_window(spec);
    }
    void TearDown() override {
        g_log = nullptr;
        program::reset();
        user::reset();
    }
    SubClassRef hook(const std::string& name, long type = 0) {
        SubClassRef s = dwSubClass::create();
        s->SubclassType(type);
        s->WndMessage = [this, name](HWND, int32_t&, WPARAM&, LPARAM&, LRESULT&, bool&) {
            log.push_back(name);
        };
        return s;
    }
    LRESULT send(WPARAM wp = 1, LPARAM lp = 2) { return SendMessageA(w, WM_USER, wp, lp); }

    HWND w = nullptr;
    std::vector<std::string> log;
};

TEST_F(Engine, ListsKeepAtMostTenSpareElementsAfterRemovals) {
    dwNumberList l;
    for (int i = 1; i <= 25; ++i) EXPECT_EQ(l.Insert(i * 10), i);
    EXPECT_EQ(l.UpperBound(), 25);
    EXPECT_EQ(l.Insert(10), 0);  // present: nothing changes
    EXPECT_EQ(l.Count(), 25);
    EXPECT_EQ(l.RemoveAt(0), 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(l.RemoveAt(1), 1);
    EXPECT_EQ(l.UpperBound(), 25);
    l.RemoveItem(110);
    EXPECT_EQ(l.Count(), 14);
    EXPECT_EQ(l.UpperBound(), 14);
    l.Insert(999);
    EXPECT_EQ(l.UpperBound(), 15);
    EXPECT_EQ(l.Find(999), 15);
    EXPECT_EQ(l.Item(1), 120);
}

TEST_F(Engine, ErrorsCarryTheirNumbersAndSources) {
    struct Case {
        std::function<void()> call;
        int32_t number;
        const char* source;
        const char* text;
    };
    dwNumberList numbers;
    dwObjectList objects;
    dwHandleCol handles;
    SubClassRef s = dwSubClass::create();
    const std::vector<Case> cases = {
        {[&] { numbers.Item(1); }, 40009, "dwNumberList", "Invalid Subscript value"},
        {[&] { objects.Item(0); }, ObjectErrorBase + 40009, "dwNumberList", "Invalid Subscript value"},
        {[&] { handles.Item(1); }, ObjectErrorBase + 40009, "dwVariantList", "Invalid Subscript value"},
        {[&] { handles.Key(1); }, ObjectErrorBase + 40009, "dwVariantList", "Invalid Subscript value"},
        {[&] { s->SubclassType(3); }, ObjectErrorBase + 40000, "dwSubClass", "Invalid subclass type"},
        {[&] { s->HwndParam(reinterpret_cast<HWND>(0x1234)); }, ObjectErrorBase + 40001,
         "Subclass/Hook Engine", "Invalid window handle"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), c.number) << c.text;
            EXPECT_EQ(e.source(), c.source);
            EXPECT_EQ(e.description(), c.text);
        }
    }
    EXPECT_EQ(ObjectErrorBase + 40009, static_cast<int32_t>(0x80049C49));
    EXPECT_EQ(s->SubclassType(), 0);  // the refused type left it as it was
    EXPECT_EQ(s->HwndParam(), nullptr);
    EXPECT_EQ(subclass_windows().Count(), 0);
}

TEST_F(Engine, FiltersAndTheirAnswers) {
    SubClassRef s = dwSubClass::create();
    EXPECT_EQ(s->ClearMessage(5), 0);
    EXPECT_EQ(s->MessageArray(1), -1);
    EXPECT_EQ(s->MessageCount(), 0);
    EXPECT_EQ(s->AddMessage(WM_USER), 1);
    EXPECT_EQ(s->AddMessage(WM_PAINT), 2);
    EXPECT_EQ(s->AddMessage(WM_USER), 1);
    EXPECT_EQ(s->MessageCount(), 2);
    EXPECT_TRUE(s->WANTS_MESSAGE(WM_USER));
    EXPECT_FALSE(s->WANTS_MESSAGE(WM_COMMAND));
    EXPECT_EQ(s->RegisterWindowMessage(""), 0u);
    s->HwndParam(nullptr);  // the same value: nothing happens
    EXPECT_EQ(s->HwndParam(), nullptr);
}

TEST_F(Engine, TwoHooksReplaceTheProcedureOnceAndRunInAttachOrder) {
    const LONG_PTR before = GetWindowLongA(w, GWL_WNDPROC);
    SubClassRef a = hook("a"), b = hook("b"), after = hook("after", 1), never = hook("never", 2);
    a->HwndParam(w);
    b->HwndParam(w);
    after->HwndParam(w);
    never->HwndParam(w);
    EXPECT_EQ(GetWindowLongA(w, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&SUBCLASS_WINDOW_PROC));
    EXPECT_EQ(a->OriginalProc(), before);
    EXPECT_EQ(b->OriginalProc(), before);
    EXPECT_EQ(send(), 7);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "window", "after"}));
    for (auto& h : {a, b, after, never}) h->HwndParam(nullptr);
    EXPECT_EQ(GetWindowLongA(w, GWL_WNDPROC), before);
    EXPECT_EQ(subclass_windows().Count(), 0);
}

TEST_F(Engine, NodefKeepsTheWindowOutAndSharedParametersReachIt) {
    SubClassRef change = dwSubClass::create();
    change->WndMessage = [](HWND, int32_t& msg, WPARAM& wp, LPARAM& lp, LRESULT&, bool&) {
        msg = 0;  // not seen by the engine
        wp = static_cast<WPARAM>(1) << 40;
        lp = -(static_cast<LPARAM>(1) << 40);
    };
    change->HwndParam(w);
    EXPECT_EQ(send(), 7);
    EXPECT_EQ(g_seen_wp, static_cast<WPARAM>(1) << 40);  // 64-bit values pass whole
    EXPECT_EQ(g_seen_lp, -(static_cast<LPARAM>(1) << 40));

    SubClassRef stop = dwSubClass::create();
    stop->WndMessage = [](HWND, int32_t&, WPARAM&, LPARAM&, LRESULT& retval, bool& nodef) {
        nodef = true;
        retval = 42;
    };
    LRESULT seen_after = 0;
    SubClassRef after = dwSubClass::create();
    after->SubclassType(1);
    after->WndMessage = [&](HWND, int32_t&, WPARAM&, LPARAM&, LRESULT& retval, bool&) {
        seen_after = retval;
    };
    stop->HwndParam(w);
    after->HwndParam(w);
    log.clear();
    EXPECT_EQ(send(), 42);
    EXPECT_TRUE(log.empty());  // the window's procedure did not run
    EXPECT_EQ(seen_after, 42);
}

TEST_F(Engine, CommandEventOnItsOwnIsNeverRaised) {
    SubClassRef s = hook("s");
    s->EnableCommandEvent(true);
    EXPECT_EQ(s->MessageCount(), 1);
    EXPECT_EQ(s->MessageArray(1), static_cast<LONG_PTR>(WM_COMMAND));
    s->HwndParam(w);
    SendMessageA(w, WM_COMMAND, 1, 0);
    EXPECT_TRUE(log.empty());
    // With a shared receiver the receiver hears it.
    auto list = std::make_shared<dwSubClassList>();
    list->WndMessage = [this](HWND, int32_t&, WPARAM&, LPARAM&, LRESULT&, bool&) { log.push_back("list"); };
    s->SubClassList(list);
    SendMessageA(w, WM_COMMAND, 1, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"list"}));
}

TEST_F(Engine, DetachAfterAForeignProcedureLeavesADisabledClone) {
    const LONG_PTR before = GetWindowLongA(w, GWL_WNDPROC);
    SubClassRef a = hook("a");
    a->HwndParam(w);
    SetWindowLongA(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&foreign_proc));
    a->HwndParam(nullptr);
    EXPECT_EQ(GetWindowLongA(w, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&foreign_proc));
    ASSERT_EQ(subclass_windows().Count(), 1);
    const SubClassRef& clone = subclass_windows().Key(1);
    EXPECT_TRUE(clone->GET_DISABLED());
    EXPECT_EQ(clone->OriginalProc(), before);
    EXPECT_EQ(clone->MessageArray(1), static_cast<LONG_PTR>(WM_DESTROY));
    // Messages that still reach the engine's procedure go on to the saved one.
    EXPECT_EQ(SUBCLASS_WINDOW_PROC(w, WM_USER, 1, 2), 7);
    EXPECT_TRUE(std::find(log.begin(), log.end(), "a") == log.end());
    // The clone goes when the window is gone and another hook attaches.
    DestroyWindow(w);
    user::WindowSpec spec;
    spec.proc = &window_proc;
    HWND w2 = user::create_window(spec);
    SubClassRef b = hook("b");
    b->HwndParam(w2);
    EXPECT_EQ(subclass_windows().Count(), 1);
    EXPECT_EQ(subclass_windows().Key(1), b);
}

TEST_F(Engine, AHandlerThatDetachesAHookDoesNotMakeTheWalkSkipTheNext) {
    SubClassRef a = hook("a"), c = hook("c");
    SubClassRef b = dwSubClass::create();
    b->WndMessage = [&](HWND, int32_t&, WPARAM&, LPARAM&, LRESULT&, bool&) {
        log.push_back("b");
        a->HwndParam(nullptr);  // an entry before this one goes
    };
    a->HwndParam(w);
    b->HwndParam(w);
    c->HwndParam(w);
    send();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "window"}));
    log.clear();
    send();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "window"}));
}

}  // namespace
