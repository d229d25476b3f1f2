// Dialogs opened the reader's way with every label's text clear of the controls beside it:
// the search window's title box, the settings dialog's colour lists and folder boxes, and the
// movie dialogs, whose panels stand in the middle of the dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "chrome/chapter_form.h"
#include "media/movie_dialogs.h"
#include "platform/forms/controls.h"
#include "platform/forms/window_binding.h"
#include "shell/dialog_frame.h"
#include "shell/shell_state.h"
#include "usertools/options.h"

using namespace viewer_test;

namespace {

RECT screen_rect(forms::harness::Program& p, const forms::Control& c, SIZE size) {
    const POINT at = p.screen_point(c, 0, 0);
    return RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
}

// The size of a label's text as the label lays it out: one line, or wrapped to its width.
SIZE text_size(const forms::Label& label) {
    const std::string caption = label.Caption;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, forms::detail::font_handle(label.font()));
    RECT rc{0, 0, label.client_pixels().cx, 0};
    const UINT wrap = label.WordWrap || !label.AutoSize ? DT_WORDBREAK : DT_SINGLELINE;
    DrawTextA(dc, caption.data(), static_cast<int>(caption.size()), &rc, DT_CALCRECT | DT_NOPREFIX | wrap);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

class DialogRoom : public ViewerTest {
  protected:
    // The labels of the form whose text comes within 2 pixels of another control that shows
    // beside it, or of another label's text, or crosses a frame's line (a control or frame the
    // label stands inside does not count).
    std::vector<std::string> cramped_labels(forms::Form& f) {
        std::vector<std::string> found;
        auto drawn_rect = [this](forms::Control& c) {
            if (auto* l = dynamic_cast<forms::Label*>(&c)) return screen_rect(p(), c, text_size(*l));
            const RECT r = c.pixel_rect();
            return screen_rect(p(), c, SIZE{r.right - r.left, r.bottom - r.top});
        };
        for (forms::Control* c : f.controls()) {
            auto* label = dynamic_cast<forms::Label*>(c);
            if (!label || !label->shows() || label->Caption.get().empty()) continue;
            const RECT drawn = drawn_rect(*c);
            for (forms::Control* other : f.controls()) {
                if (other == c || !other->shows() || dynamic_cast<forms::Timer*>(other)) continue;
                if (auto* l = dynamic_cast<forms::Label*>(other); l && l->Caption.get().empty()) continue;
                const RECT box = drawn_rect(*other);
                bool cramped = false;
                if (dynamic_cast<forms::Shape*>(other)) {
                    // A frame: the text stands wholly inside its lines or wholly outside.
                    const RECT lines_inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
                    const bool meets = drawn.left < box.right && box.left < drawn.right &&
                                       drawn.top < box.bottom && box.top < drawn.bottom;
                    cramped = meets && !inside(drawn, lines_inside);
                } else if (!inside(drawn, box)) {
                    cramped = drawn.left < box.right + 2 && box.left < drawn.right + 2 &&
                              drawn.top < box.bottom && box.top < drawn.bottom;
                }
                if (cramped)
                    found.push_back(label->path() + " \"" + label->Caption.get() + "\" by " + other->path());
            }
        }
        if (const char* keep = std::getenv("TOLVAR_KEEP_SCREENS"))
            p().save_screen(std::string(keep) + "/room_" + f.name() + ".png");
        return found;
    }
};

}  // namespace

TEST_F(DialogRoom, LabelsStandClearOfTheirControls) {
    start_book();
    open_page("Zoom Gallery: Film of Orbits");
    // The search window from the chapter bar's Search button.
    p().click("chapter.sound", 80, 10);
    p().advance(20);
    EXPECT_EQ(cramped_labels(p().loaded_form("itemsearch")), std::vector<std::string>{});

    // The settings dialog from its button, with its file locations folded out.
    p().on_modal("Options", [this](forms::Form& f) {
        p().advance(5);
        EXPECT_EQ(cramped_labels(f), std::vector<std::string>{});
        p().click("Options.Command1");  // Alter File Locations...
        p().advance(20);
        EXPECT_EQ(cramped_labels(f), std::vector<std::string>{});
        static_cast<Options_form&>(f).cancel_Click();
    });
    p().click("chapter.sound", 27, 10);
    p().advance(20);

    // The movie dialogs from the film's menu commands.
    for (const char* item : {"Set Movie Speed...", "Set Movie Size..."}) {
        SCOPED_TRACE(item);
        p().on_unregistered_modal([this](forms::Form& f) {
            p().advance(5);
            EXPECT_EQ(cramped_labels(f), std::vector<std::string>{});
            // The panels stand in the middle of the dialog: as much room left of the white
            // frame as right of the blue panel, on the screen.
            auto& d = static_cast<shell::DialogFrameForm&>(f);
            const POINT client = p().screen_point(d.aheading, 0, 0);
            const RECT panel = d.frame2(0).pixel_rect();
            const int width = int(d.ScaleWidth / float(TwipsPerPixel));
            EXPECT_NEAR(p().screen_point(d.frame1(0), 0, 0).x - client.x, width - panel.right, 1);
            f.unload();
        });
        chapter().ItemClicked(item);
        p().advance(20);
    }
    p().on_unregistered_modal(nullptr);
}
