// The page print engine on a recording printer, on the headless screen, with the program's
// state back at its start values.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "chrome/chapter_form.h"
#include "platform/runtime/paths.h"
#include "printing/page_print.h"
#include "printing/printing_state.h"
#include "printing/tests/recording_surface.h"
#include "projects/projects_state.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "tests/support/harness.h"
#include "viewer/viewer_state.h"

namespace print_test {

class PrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program::reset();
        TwipsPerPixel = 15;  // the start-up's screen measure, which the windows size by
        screen = std::make_unique<forms::harness::Program>();
        printing::use_surface(&rec);
        PrinterFontName = "Times New Roman";
        std::random_device rd;
        dir =
            std::filesystem::temp_directory_path() / ("print-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir / "windows");
        // The settings the main window reads and writes stay in the test's folder.
        rt::set_windows_dir((dir / "windows").string());
        // The main window's load sets the picture folder from the data folder: load it first.
        chapter();
        PictureDir = dir.string() + "/";
    }
    void TearDown() override {
        printing::use_surface(nullptr);
        screen.reset();
        rt::reset_paths();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Walks a prepared text from the top of the sheet at 12 points.
    void walk(const std::string& text, int16_t mode = 0, int32_t side_picture_left = -1) {
        rec.FontSize(12);
        WorkText = text;
        PrintCharacters.assign(text.begin(), text.end());
        printing::print_text(mode, side_picture_left);
    }

    // A picture file of the given size in the picture folder.
    void make_picture(const std::string& name, int16_t width, int16_t height) {
        auto& buffer = chapter().Picbuf2;
        buffer.Init(24, width, height, 0x80C0FF);
        buffer.FileName = (dir / name).string();
        buffer.ImageFormat = 0;
        buffer.Store();
        buffer.Clear();
    }

    RecordingSurface rec;
    std::unique_ptr<forms::harness::Program> screen;
    std::filesystem::path dir;
};

// Character widths of the recording printer at 12 points.
inline constexpr float kChar = 120, kLine = 240, kLeft = 480, kRight = 11040;

}  // namespace print_test
