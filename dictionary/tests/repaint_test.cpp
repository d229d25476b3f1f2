// How often a look-up paints each window of the dictionary: every window it changes is
// painted once, by the look-up or by the event loop after it.
#include <cstdio>
#include <map>

#include "dictionary/tests/dictionary_fixture.h"
#include "platform/user/user.h"

using namespace dictionary_test;

namespace {

// Counts the WM_PAINT messages of the windows it watches, calling their own procedures.
class PaintCounter {
  public:
    explicit PaintCounter(const std::vector<forms::Control*>& controls) {
        counter() = this;
        for (forms::Control* c : controls) {
            HWND h = c->window();
            names_[h] = c->name();
            procs_[h] = reinterpret_cast<WNDPROC>(SetWindowLongA(h, GWL_WNDPROC, LONG_PTR(&proc)));
        }
    }
    ~PaintCounter() {
        for (auto& [h, p] : procs_) SetWindowLongA(h, GWL_WNDPROC, LONG_PTR(p));
        counter() = nullptr;
    }
    void clear() { counts_.clear(); }
    // The paints of each watched window since the last clear, by the control's name.
    std::map<std::string, int> counts() const {
        std::map<std::string, int> out;
        for (auto& [h, name] : names_) out[name] = counts_.count(h) ? counts_.at(h) : 0;
        return out;
    }

  private:
    static PaintCounter*& counter() {
        static PaintCounter* c = nullptr;
        return c;
    }
    static LRESULT proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        PaintCounter* self = counter();
        if (msg == WM_PAINT) ++self->counts_[h];
        return CallWindowProcA(self->procs_.at(h), h, msg, wp, lp);
    }
    std::map<HWND, WNDPROC> procs_;
    std::map<HWND, std::string> names_;
    std::map<HWND, int> counts_;
};

TEST_F(DictionaryTest, ALookUpPaintsEachWindowItChangesOnce) {
    // Entries far apart in a list longer than its page, with definitions longer than the
    // pane, so that the list moves and a word lies below the pane's first page.
    std::vector<std::string> entries;
    for (int i = 1; i <= 200; ++i) {
        char w[16];
        std::snprintf(w, sizeof w, "w%05d", i);
        std::string e = std::string("<hw>") + w + "</hw>";
        for (int k = 1; k <= 60; ++k) e += " \\Bwood\\b of the " + std::string(w) + " tree";
        entries.push_back(e);
    }
    write_set(entries);
    Dictionary_form& d = open();
    d.LookUpEntry("w00010", true);
    program_->advance(5);
    ASSERT_TRUE(d.VScroll1.Visible);
    ASSERT_GT(int(d.VScroll1.Max.get()), 0);
    std::vector<forms::Control*> windows;
    for (forms::Control* c : d.controls())
        if (c->window()) windows.push_back(c);
    PaintCounter paints(windows);
    // The list (its rows and, when it moves, its scroll bar), the search box (its word and
    // selection), the definition and its scroll bar change; nothing else is painted.
    std::map<std::string, int> expected = paints.counts();
    for (const char* name : {"picEntries", "vscEntries", "txtEntry", "Picture1", "VScroll1"}) {
        ASSERT_TRUE(expected.count(name)) << name;
        expected[name] = 1;
    }
    struct Case {
        const char* word;
        bool list_moves;
    };
    for (const Case& c : {Case{"w00150", true}, Case{"w00150", false}, Case{"w00080", true}}) {
        const int32_t top = d.TopEntry;
        paints.clear();
        d.LookUpEntry(c.word, true);
        program_->advance(5);  // the event loop paints what waits
        ASSERT_EQ(d.txtEntry.Text.get(), c.word);
        ASSERT_EQ(d.TopEntry != top, c.list_moves) << c.word;
        EXPECT_EQ(d.txtEntry.SelLength.get(), int(std::string(c.word).size()));
        expected["vscEntries"] = c.list_moves ? 1 : 0;
        EXPECT_EQ(paints.counts(), expected) << c.word;
    }
}

}  // namespace
