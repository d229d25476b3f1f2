// A form with image controls on the headless display, and small images made here.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "imagecontrol/control/picbuf.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/error.h"
#include "tests/support/harness.h"

namespace picbuf_test {

class PicForm : public forms::Form {
  public:
    PicForm() : Form("picform") {}
    qz::Picbuf Picbuf1{this, "Picbuf1"};
    qz::Picbuf Picbuf2{this, "Picbuf2"};
    forms::Label Label1{this, "Label1"};

    std::vector<std::string> events;

  protected:
    void design() override {
        BackColor = RGB(0, 0, 128);
        Move(0, 0, 9000, 6000);
        Picbuf1.Move(150, 150, 3000, 3000);  // 200 x 200 pixels
        Picbuf2.Move(4500, 150, 1500, 1500);
        // A label placed inside the image control.
        Label1.set_container(&Picbuf1);
        Label1.Move(1500, 1500, 600, 300);
        Label1.Caption = "";
        Label1.BackColor = RGB(0, 255, 0);
        Label1.Visible = false;
        auto mouse = [this](const char* what) {
            return [this, what](int16_t b, int16_t s, float x, float y) {
                events.push_back(std::string(what) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                                 std::to_string(static_cast<int>(x)) + " " +
                                 std::to_string(static_cast<int>(y)));
            };
        };
        Picbuf1.MouseDown = mouse("MouseDown");
        Picbuf1.MouseMove = mouse("MouseMove");
        Picbuf1.MouseUp = mouse("MouseUp");
        Picbuf1.Click = [this] { events.push_back("Click"); };
        Picbuf1.DblClick = [this] { events.push_back("DblClick"); };
        Picbuf1.Change = [this] { events.push_back("Change"); };
        Picbuf1.KeyPress = [this](int16_t& k) { events.push_back("KeyPress " + std::to_string(k)); };
        Picbuf1.KeyDown = [this](int16_t& k, int16_t) { events.push_back("KeyDown " + std::to_string(k)); };
    }
};

// The number of the run-time error that `f` raises (0 when none).
inline int32_t raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.number();
    }
    return 0;
}

class PicbufTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = std::make_unique<forms::harness::Program>();
        dir_ = std::filesystem::temp_directory_path() /
               ("picbuf_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        program_.reset();
        std::filesystem::remove_all(dir_);
    }
    PicForm& form() { return forms::form<PicForm>(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // A BMP file made by the control itself: a w x h image at `bits`, filled with `color`.
    std::string make_bmp(const std::string& name, int bits, int w, int h, COLORREF color) {
        qz::Picbuf& p = form().Picbuf2;
        p.Init(static_cast<int16_t>(bits), static_cast<int16_t>(w), static_cast<int16_t>(h), color);
        p.FileName = path(name);
        p.Store();
        p.Clear();
        return path(name);
    }

    std::unique_ptr<forms::harness::Program> program_;
    std::filesystem::path dir_;
};

}  // namespace picbuf_test
