// The text engine on the headless screen: the article and caption windows loaded with a
// known font and size, the settings the engine reads set to fixed values.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chrome/chapter_form.h"
#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/helpers.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "tests/support/harness.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

class EngineTest : public ::testing::Test {
  protected:
    forms::harness::OwnWindowsFolder windows_folder;
    void SetUp() override {
        program::reset();
        program = std::make_unique<forms::harness::Program>();
        TwipsPerPixel = 15;
        TextFontName = "Arial";
        TextFontSize = 12;
        TextColor = 0;
        TextBackColor = 0xFFFFFF;
        HeadingColor = 0x800000;
        JumpColor = 0x008000;
        PopupColor = 0x008000;
        TextViewState.BaseFontSize = 12;
        TextVisible = 1;
        LayoutCode = "a";
    }
    void TearDown() override {
        program::reset();
        program.reset();
    }

    // The main window's command channel hands each word to `then` instead of running it.
    void on_command(std::function<void(const std::string&)> then) {
        chapter().Text1.Change = [then] {
            std::string w = chapter().Text1.Text;
            if (w == "text1") return;
            chapter().Text1.Text = "text1";
            then(w);
        };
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
