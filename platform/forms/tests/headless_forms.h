// A test fixture: the forms on the headless display (800 x 600 pixels), the window layer
// and every form reset after each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/forms/form.h"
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

}  // namespace forms::test
