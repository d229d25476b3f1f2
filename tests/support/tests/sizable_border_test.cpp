// A form with a sizable border is resized by dragging its edges and corners, shows the
// sizing pointers over them and runs its Resize handler as it grows and shrinks.
#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "tests/support/harness.h"

using namespace forms;
using namespace forms::harness;
using user::CursorShape;

namespace {

// At (100, 100) px, 300 x 200 px; no caption bar, as the article and note windows.
class SizedForm : public Form {
  public:
    SizedForm() : Form("Sized") {}
    int resizes = 0;
    float last_scale_width = 0;
    void Form_Resize() override {
        ++resizes;
        last_scale_width = ScaleWidth;
    }

  protected:
    void design() override {
        Caption = "";
        ControlBox = false;
        Move(1500, 1500, 4500, 3000);
    }
};

RECT window_rect(const Form& f) {
    RECT r;
    GetWindowRect(f.window(), &r);
    return r;
}

TEST(SizableBorder, EdgesAndCornersShowTheirSizingPointers) {
    Program p;
    auto& f = form<SizedForm>();
    f.Show();
    struct Case {
        POINT at;
        CursorShape shape;
    } cases[] = {
        {{398, 200}, CursorShape::SizeWE},   {{101, 200}, CursorShape::SizeWE},
        {{250, 298}, CursorShape::SizeNS},   {{250, 101}, CursorShape::SizeNS},
        {{398, 298}, CursorShape::SizeNWSE}, {{101, 101}, CursorShape::SizeNWSE},
        {{398, 101}, CursorShape::SizeNESW}, {{101, 298}, CursorShape::SizeNESW},
        {{398, 288}, CursorShape::SizeNWSE},  // the corner reaches along the edge
        {{250, 200}, CursorShape::Arrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        EXPECT_EQ(p.pointer_at(c.at), c.shape);
    }
    // A fixed border sizes nothing: the plain pointer, and a drag leaves the window as it is.
    f.BorderStyle = vbFixedSingle;
    p.pump();
    RECT before = window_rect(f);
    EXPECT_EQ(p.pointer_at({before.right - 1, 200}), CursorShape::Arrow);
    p.drag_screen({before.right - 1, 200}, {before.right + 60, 200});
    RECT after = window_rect(f);
    EXPECT_EQ(after.right, before.right);
}

TEST(SizableBorder, DraggingMovesTheEdgesItHoldsAndRunsResize) {
    struct Case {
        const char* what;
        POINT from, to;
        RECT expect;
    } cases[] = {
        {"right edge out", {398, 200}, {438, 200}, {100, 100, 440, 300}},
        {"left edge out", {101, 200}, {71, 200}, {70, 100, 400, 300}},
        {"bottom-left corner in", {101, 298}, {121, 323}, {120, 100, 400, 325}},
        // No smaller than the least tracking size, 27 pixels high.
        {"top edge past the bottom", {250, 101}, {250, 600}, {100, 273, 400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program p;
        auto& f = form<SizedForm>();
        f.Show();
        p.pump();
        int resizes = f.resizes;
        p.drag_screen(c.from, c.to);
        RECT r = window_rect(f);
        EXPECT_EQ(r.left, c.expect.left);
        EXPECT_EQ(r.top, c.expect.top);
        EXPECT_EQ(r.right, c.expect.right);
        EXPECT_EQ(r.bottom, c.expect.bottom);
        // The form's own place follows, and its Resize handler saw the new inner size.
        EXPECT_FLOAT_EQ(f.Left, c.expect.left * 15.0f);
        EXPECT_FLOAT_EQ(f.Width, (c.expect.right - c.expect.left) * 15.0f);
        EXPECT_GT(f.resizes, resizes);
        EXPECT_FLOAT_EQ(f.last_scale_width, (c.expect.right - c.expect.left - 8) * 15.0f);
        EXPECT_EQ(p.pointer_at({250, 200}), CursorShape::Arrow);  // the drag is over
    }
}

// A Resize handler that refuses a size wins over the drag, at every step of it.
class LimitedForm : public SizedForm {
  public:
    void Form_Resize() override {
        SizedForm::Form_Resize();
        if (Width < 3000) Width = 3000;
    }
};

TEST(SizableBorder, AResizeHandlerKeepsItsLimitsWhileDragged) {
    Program p;
    auto& f = form<LimitedForm>();
    f.Show();
    p.pump();
    p.drag_screen({398, 200}, {150, 200}, 8);
    EXPECT_FLOAT_EQ(f.Width, 3000);
    EXPECT_EQ(window_rect(f).right, 300);
}

}  // namespace
