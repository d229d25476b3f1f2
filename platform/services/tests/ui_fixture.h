// Tests of the services' forms on the headless screen: modal forms are answered by
// actions registered in advance (by form name, used once, in order); a modal form with
// no action left is closed and recorded, so a test never hangs. Message boxes without
// an action are answered with their first button and their prompts kept.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/forms/form.h"
#include "platform/forms/printer.h"
#include "platform/forms/screen.h"
#include "platform/user/user.h"

namespace services::testing {

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        user::reset();
        headless_ = static_cast<display::Headless*>(&display::start("headless", display::Settings{}));
        forms::Printer().reset();
        hook_ = forms::add_modal_hook([this](forms::Form& f) { answer(f); });
    }
    void TearDown() override {
        forms::remove_modal_hook(hook_);
        forms::Printer().reset();
        forms::reset_all_forms();
        user::reset();
        display::stop();
    }

    // The next time the form `name` shows modally, `action` runs on it.
    void on_modal(std::string name, std::function<void(forms::Form&)> action) {
        pending_.push_back({std::move(name), std::move(action)});
    }
    template <class F>
    void on_dialog(std::string name, std::function<void(F&)> action) {
        on_modal(std::move(name), [action](forms::Form& f) {
            auto* d = dynamic_cast<F*>(&f);
            ASSERT_NE(d, nullptr) << f.name();
            action(*d);
        });
    }
    // The next message box is answered with `code` (vbOK, vbYes, ...).
    void answer_msgbox(int16_t code) {
        on_modal("MsgBox", [code](forms::Form& f) {
            auto* box = dynamic_cast<forms::MsgBoxForm*>(&f);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->answer(code));
        });
    }
    void pump() {
        user::do_events();
        forms::collect_released_forms();
    }
    void advance(int ms) {
        pump();
        headless_->advance(ms);
        pump();
    }

    std::vector<std::string> messages;    // prompts of the message boxes shown
    std::vector<std::string> unanswered;  // modal forms closed for want of an action
    display::Headless* headless_ = nullptr;

  private:
    void answer(forms::Form& f) {
        if (auto* box = dynamic_cast<forms::MsgBoxForm*>(&f)) messages.push_back(box->prompt.Caption);
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->name != f.name()) continue;
            auto action = std::move(it->action);
            pending_.erase(it);
            pump();
            action(f);
            pump();
            return;
        }
        if (auto* box = dynamic_cast<forms::MsgBoxForm*>(&f)) {
            box->answer(box->codes[0]);
            return;
        }
        unanswered.push_back(f.name());
        f.unload(forms::vbFormCode);
    }
    struct Pending {
        std::string name;
        std::function<void(forms::Form&)> action;
    };
    std::deque<Pending> pending_;
    int hook_ = 0;
};

}  // namespace services::testing
