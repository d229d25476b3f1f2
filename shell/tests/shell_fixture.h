// A temporary program folder, data folder and Windows folder holding the sample book's
// content files, with the shell's state back at its start values.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "chrome/chrome_state.h"
#include "menus/menu_state.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "printing/print_state.h"
#include "projects/project_state.h"
#include "shell/form_links.h"
#include "shell/globals.h"
#include "textengine/render_state.h"
#include "viewer/page_history.h"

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

// Back to the values the shell's state has when the program starts.
inline void reset_shell_state() {
    BusyFlag = 0;
    SoundOn = 0;
    MovieOn = 0;
    BackgroundSound = 0;
    SmallPictures = 0;
    VideoSpeed = 0;
    StepDuration = 0;
    TextFontName.clear();
    TextFontSize = 0;
    TextColor = 0;
    TextBackColor = 0;
    HeadingColor = 0;
    PopupColor = 0;
    JumpColor = 0;
    PrinterFontName.clear();
    PictureDir.clear();
    MovieDir.clear();
    SoundDir.clear();
    NoColorWarning = 0;
    DefaultsApplied = 0;
    NoIniSwitch = 0;
    ColorCount = 65536;
    CurrentChapter = 0;
    CurrentSection = 0;
    CurrentPage = 0;
    ArticleOffset = 0;
    PageCount = 0;
    TargetPage = 0;
    OpenedTopicChapter = 0;
    SavedArticleOffset = 0;
    SavedPage = 0;
    SavedPageCount = 0;
    SavedChapter = 0;
    SavedSection = 0;
    PendingTopic.clear();
    ParkedPage = 0;
    ParkedChapter = 0;
    ParkedSection = 0;
    ParkedShowMode = 0;
    ChartBlock.clear();
    ContentsNames.ReDim(0, 50, 0, 50);
    ContentsAttributes.ReDim(0, 50, 0, 50);
    ChapterCount = 0;
    VisitedPages.ReDim(0, 2000);
    BackPages.ReDim(0, 2000);
    VisitedCount = 0;
    BackIndex = 0;
    PageShowMode = 0;
    HistoryMode = 1;
    NavigationMode = "x";
    PressedButton = "x";
    PendingProjectFile.clear();
    TourRunning = 0;
    RenderState = 0;
    HitWidth1 = 1;
    HitWidth2 = 1;
    HitWidth3 = 1;
    PrintHighlightedOnly = 0;
    ContentsIdleTick = 0;
    shell::reset_form_links();
}

class ShellFixture : public ::testing::Test {
  protected:
    fs::path root, program, data, windows;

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
        AppPath = rt::app_path();
        DataDir = rt::windows_form(data.string());
        WindowsDir.clear();
        ProgramTitle = "Tolvar Encyclopedia 99";
        ProgramFileName = "tolvar99.exe";
        reset_shell_state();
    }

    void TearDown() override {
        rt::Close();
        std::error_code ec;
        fs::permissions(windows, fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
        rt::reset_paths();
        shell::reset_form_links();
    }

    fs::path ini() const { return windows / "tolvar99.ini"; }
};

}  // namespace shell_test
