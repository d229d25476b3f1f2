// How often a look-up paints each window of the dictionary: every window it changes is
// painted once, by the look-up or by the event loop after it.
#include <cstdio>
#include <map>

#include "dictionary/tests/dictionary_fixture.h"
#include "platform/gdi/gdi.h"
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

TEST_F(DictionaryTest, AKeystrokeThatMovesTheListRepaintsOnlyTheRowsItChanged) {
    write_set(numbered_entries(300));
    Dictionary_form& d = open();
    d.txtEntry.Text = "w00050";
    program_->advance(5);
    ASSERT_EQ(d.TopEntry, 50);
    forms::PictureBox& list = d.picEntries;
    gdi::Surface* image = list.persistent_surface();
    ASSERT_NE(image, nullptr);
    const int b = list.border_pixels();
    const int width = int(list.ScaleWidth.get() - d.vscEntries.Width.get());  // left of the scroll bar
    const int height = int(list.ScaleHeight.get());
    ASSERT_GT(width, 100);
    // The list's window is painted over in a colour the list never shows, without asking for a
    // paint: what the next paint leaves in it, the paint did not copy.
    const COLORREF mark = RGB(255, 0, 255);
    HDC shown = GetDC(list.window());
    HBRUSH brush = CreateSolidBrush(mark);
    RECT all{b, b, b + width, b + height};
    FillRect(shown, &all, brush);
    DeleteObject(brush);
    image->flush();
    std::vector<std::vector<uint32_t>> before;
    for (int y = 0; y < height; ++y) before.emplace_back(image->row(y), image->row(y) + width);

    d.txtEntry.Text = "w00200";
    program_->advance(5);
    ASSERT_EQ(d.TopEntry, 200);
    image->flush();
    int copied = 0, wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF on_window = GetPixel(shown, x + b, y + b);
            const uint32_t p = image->row(y)[x];
            const COLORREF in_image = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            if (on_window == mark) {
                wrong += p != before[size_t(y)][size_t(x)];  // changed, but not copied
            } else {
                ++copied;
                wrong += on_window != in_image;
            }
        }
    ReleaseDC(list.window(), shown);
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(copied, 0);
    // The rows hold short words at their left: far less than the list is copied.
    EXPECT_LT(copied, width * height / 2);
}

}  // namespace
