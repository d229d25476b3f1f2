// A fresh copy of the sample book in a temporary folder, the run time's drives and folders
// pointed at it, and the viewer started on the headless display.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chrome/chapter_form.h"
#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "shell/startup.h"
#include "tests/support/box_text.h"
#include "tests/support/harness.h"

namespace viewer_test {

namespace fs = std::filesystem;

enum class Layout {
    CdOnProgramDrive,  // D:\program and D:\tolvar99: the data directory is found at once
    CdOnOtherDrive,    // C: the program folder, D: the CD: the Locate CD dialog asks
};

class ViewerTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Lays out the book and resets the program's state.
    void prepare(Layout layout = Layout::CdOnProgramDrive);
    // The same on a screen of that depth and twips per pixel, with the default system
    // palette.
    void prepare_screen(int bits, int twips, Layout layout);
    // Starts the program with an argument text; false when start-up ended the program.
    bool start(const std::string& arguments = {});
    // Start-up and the first tick of the main window's timer.
    bool start_and_show(const std::string& arguments = {});
    // The book started on the command line "noprint", the start video closed at once.
    void start_book();
    // The same with the authoring kit on (its editing toolbar shown).
    void start_book_authoring();
    // The same on a screen of that size, depth and twips per pixel.
    void start_book_on(forms::harness::ScreenSetup screen);
    // Ends the running program and starts it again on the same folders (what the run wrote
    // stays), the start video closed at once.
    bool restart(const std::string& arguments);
    // Opens a page by its title and lets the display run.
    void open_page(const std::string& title);
    // A word search typed into the options dialog that the search window's Word... button
    // opens, in the update articles only when asked.
    void word_search(const std::string& words, bool updates_only = false);
    // The test folder as the home folder, with a "Documents" folder in it (where printing
    // to a file puts its files); the home folder before comes back when the test ends.
    void home_in_test_folder();
    // The next `boxes` program message boxes are answered with OK, each text added to `told`
    // without the line breaks the box puts into long paths; `on_box` runs first, while the
    // box shows.
    void note_messages(std::vector<std::string>& told, int boxes = 4, std::function<void()> on_box = {});
    // Pokes `title` from a second process, moving the program's clock on until that
    // process has its answer; the client's exit code (0: delivered), or -1.
    int poke_from_another_process(const std::string& title);
    // Saves the screen as "<name>.png" among the screens the tests keep for a look, in the
    // build's folder (test-output/screens/<the test suite>), not in the temporary folder that
    // others share; its path, for a failure's message.
    std::string shot(const std::string& name);
    // Runs an action that may end the program; true when it did.
    template <class F>
    bool ends_program(F&& action) {
        try {
            action();
        } catch (const rt::EndProgram&) {
            return true;
        }
        return false;
    }

    std::string windows_file(const std::string& name) const { return (root_ / "windows" / name).string(); }
    // Read in one block by the stream library: byte by byte through iterators, the tests'
    // unoptimised code spent most of some suites' time here.
    std::string read_file(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void write_file(const std::string& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path root_;
    std::optional<std::string> old_home_;     // set while the home folder is the test folder's
    std::optional<std::string> old_runtime_;  // the runtime folder before the test's own
    fs::path runtime_;                        // the test's own runtime folder
    std::unique_ptr<forms::harness::Program> program_;
    forms::harness::Program& p() { return *program_; }

    // The picture pane shows a picture file of the book, as the page display leaves it.
    void show_picture_in_pane(const std::string& file);

  private:
    // A fresh run of the program on the folders laid out.
    void fresh_run();
};

// Every pixel of an image control's image.
std::vector<uint32_t> pixels(const shell::PicbufControl& c);

using test_support::as_given;

// The ways of damaging a page's "#" line, by name: what the "#" and its line end become. The
// line kept as long, made shorter or lost; then made longer, which moves the next page's
// header on: any line other than exactly "#" there is damage.
inline constexpr std::pair<const char*, const char*> kEndLineDamages[] = {
    {"# became c", "c\r\n"},
    {"# made blank", " \r\n"},
    {"# emptied", "\r\n"},
    {"# line removed", ""},
    {"a blank after #", "# \r\n"},
    {"a tab after #", "#\t\r\n"},
    {"# doubled", "##\r\n"},
    {"a letter before #", "x#\r\n"},
    {"a blank before #", " #\r\n"},
    {"two # with blanks between", "#  #\r\n"},
    {"# became a line of text", "The end of the page.\r\n"}};

}  // namespace viewer_test
