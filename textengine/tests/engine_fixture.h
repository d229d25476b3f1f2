// The text engine on the headless screen: the article and caption windows loaded with a
// known font and size, the settings the engine reads set to fixed values.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/form_links.h"
#include "shell/textengine_needs.h"
#include "tests/support/harness.h"
#include "textengine/textengine.h"
#include "windows/ccaption.h"
#include "windows/textarea.h"

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program = std::make_unique<forms::harness::Program>();
        TwipsPerPixel = 15;
        TextFontName = "Arial";
        TextFontSize = 12;
        TextColor = 0;
        TextBackColor = 0xFFFFFF;
        HeadingColor = 0x800000;
        JumpColor = 0x008000;
        PopupColor = 0x008000;
        TextViewState = TextViewStateRecord{};
        TextViewState.BaseFontSize = 12;
        BusyFlag = 0;
        RenderState = 0;
        PendingTopic.clear();
        PageButtonMask.clear();
        PageShowMode = 0;
        PrintRunning = 0;
        TourRunning = 0;
        ProjectMode = 0;
        TextVisible = 1;
        LayoutCode = "a";
        PageText.clear();
        for (auto* w : {&HitWidth1, &HitWidth2, &HitWidth3}) *w = 0;
        for (auto& e : LineTops) e = 0;
        shell::reset_form_links();
    }
    void TearDown() override {
        forms::reset_all_forms();
        shell::reset_form_links();
        program.reset();
    }

    // The article window shown at a size in pixels (its text picture below a heading).
    textarea_form& show_article(int width_px = 400, int height_px = 300) {
        textarea_form& w = textarea();
        w.Move(0, 0, float(width_px * 15), float(height_px * 15 + 315));
        w.Show();
        return w;
    }
    // Lays PageText out through the render driver.
    void lay_out(const std::string& text) {
        PageText = text;
        REFLOW_ARTICLE();
    }
    std::vector<int> starts() const {
        std::vector<int> v;
        for (int i = 0; i <= TextViewState.LineCount; ++i) v.push_back(LineStarts(i));
        return v;
    }
    std::vector<int> tops() const {
        std::vector<int> v;
        for (int i = 1; i <= TextViewState.LineCount; ++i) v.push_back(LineTops(i));
        return v;
    }
    std::unique_ptr<forms::harness::Program> program;
};
