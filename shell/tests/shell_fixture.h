// A temporary program folder, data folder and Windows folder holding the sample book's
// content files, with the shell's state back at its start values.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "chrome/chrome_state.h"
#include "menus/menus_state.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "tests/support/harness.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"

namespace shell_test {

namespace fs = std::filesystem;

inline void write_file(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ShellFixture : public ::testing::Test {
  protected:
    fs::path root, program, data, windows;
    std::unique_ptr<forms::harness::Program> screen;  // the headless screen the forms load on

    void SetUp() override {
        std::random_device rd;
        root = fs::temp_directory_path() / ("shellcore-" + std::to_string(rd()) + std::to_string(rd()));
        program = root / "program";
        data = root / "cd" / "tolvar99";
        windows = root / "windows";
        fs::create_directories(program);
        fs::create_directories(data);
        fs::create_directories(windows);
        // The content files the shell reads (the pictures, sounds and videos are not needed).
        fs::path book = TOLVAR_SAMPLEBOOK_DIR;
        for (auto& e : fs::directory_iterator(book / "program")) {
            auto ext = e.path().extension().string();
            if (ext == ".inf" || ext == ".idx" || ext == ".dat")
                fs::copy_file(e.path(), program / e.path().filename());
        }
        for (auto& e : fs::directory_iterator(book / "cd" / "tolvar99"))
            if (e.path().extension() == ".inf") fs::copy_file(e.path(), data / e.path().filename());
        rt::Close();
        rt::set_app_path(program.string());
        rt::set_windows_dir(windows.string());
        screen = std::make_unique<forms::harness::Program>();
        reset_shell_state();
    }

    void TearDown() override {
        rt::Close();
        std::error_code ec;
        fs::permissions(windows, fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
        rt::reset_paths();
        program::reset();
        screen.reset();
    }

    // The program at its start in these folders, with what the main window's load makes (the
    // page lists) and a screen of more than 256 colours; the position markers show which
    // values a procedure resets.
    void reset_shell_state() {
        program::reset();
        AppPath = rt::app_path();
        DataDir = rt::windows_form(data.string());
        ProgramTitle = "Tolvar Encyclopedia 99";
        ProgramFileName = "tolvar99.exe";
        ColorCount = 65536;
        TwipsPerPixel = 15;  // the start-up's screen measure, which the windows size by
        VisitedPages.ReDim(0, 2000);
        BackPages.ReDim(0, 2000);
        HistoryMode = 1;
        NavigationMode = "x";
        PressedButton = "x";
        HitWidth1 = 1;
        HitWidth2 = 1;
        HitWidth3 = 1;
    }

    fs::path ini() const { return windows / "tolvar99.ini"; }
};

}  // namespace shell_test
