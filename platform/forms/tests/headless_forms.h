// A test fixture: the forms on the headless display (800 x 600 pixels), the window layer
// and every form reset after each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/forms/form.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace forms::test {

class HeadlessForms : public ::testing::Test {
  protected:
    display::Headless* hl = nullptr;
    void SetUp() override {
        user::reset();
        hl =
            &static_cast<display::Headless&>(display::start("headless", display::Settings{800, 600, 32, 15}));
    }
    void TearDown() override {
        reset_all_forms();
        user::reset();
        display::stop();
    }
};

// A w x h bitmap like the screen's, drawn by `draw(mem)` on a memory DC holding it.
template <class Draw>
HBITMAP drawn_bitmap(int w, int h, Draw draw) {
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    draw(mem);
    SelectObject(mem, old);
    DeleteDC(mem);
    return bmp;
}

}  // namespace forms::test
