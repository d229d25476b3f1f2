// The splash form `startup`: the start object of the program. Its load handler runs
// start-up up to loading the main window: the screen facts, the colour check, the splash
// picture, the command line, the head of menu.dat, the data-directory search, the single-
// instance test and the item tables. Loaded again later it is the About display.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"
#include "shell/image_control.h"

namespace shell {

class startup_form : public forms::Form {
  public:
    startup_form() : forms::Form("startup") {}

    PicbufControl picbuf1{this, "picbuf1"};
    forms::Timer Timer1{this, "Timer1"};

    rt::Integer CloseOnKey;  // -1 while a key press closes the form

    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyPress(int16_t& KeyAscii) override;
    void Form_Unload(int16_t& Cancel) override;
    void PicBuf1_Click();
    void Timer1_Timer();

  protected:
    void design() override;

  private:
    bool first_load_running_ = false;
};

startup_form& startup();

// Reads a whole item table (holdp1.inf, holdp2.inf): as many 4-byte entries as the file
// holds, up to the array's size; the rest stay 0. Returns the file's length (raises when it
// cannot be read).
int64_t read_item_table(const std::string& path, rt::Array<int32_t>& table);

// The screen's colour count as start-up sets ColorCount: (2 ^ bits) ^ planes, 1000 when it
// does not fit 32 bits or cannot be read.
int32_t display_colour_count();

// The switches of a command line's argument text.
struct CommandSwitches {
    bool debug = false, noini = false, noprint = false;
    std::optional<std::string> start_topic;   // /p="..."
    std::optional<std::string> project_file;  // /a="..."
};
// Reads the switches: each is found anywhere in the lower-cased text, the first occurrence
// counting; a value runs from after the switch's opening quote to the next quote, as typed.
// The quoted values are taken out before the word switches are sought, so a word inside a
// /p= title does not set its switch.
CommandSwitches read_command_switches(const std::string& arguments);

// Starts reading the pictures of the first screen (the splash, the background texture, the
// bars and the contents picture) on threads of their own, so that they are ready when the
// forms load them, and preparing the memory of the start's windows; run_viewer calls it
// once the display has started. Once the first screen is drawn, drop_read_ahead drops the
// reads nobody took and lets the window memory go back as the windows free it.
void read_first_screen_ahead();
void drop_read_ahead();

// The command line's argument text (without the program's own path); set by main().
void set_command_line(std::string arguments);
const std::string& command_line();

// The single-instance test (by default the platform's, for the program's base name).
using InstanceTest = std::function<bool()>;
void set_instance_test(InstanceTest test);
// The program's windows have closed: it stops taking page pokes and lets go of its
// single-instance lock, so that a copy started while it finishes its end (the hand-over of
// the clipboard) runs.
void end_single_instance();

// A page title poked by another program: handed to the main window's poke channel (its
// ddemsg caption), which opens it. The same title poked again opens it again. A title
// poked while the program is still starting (the start video included) is held, the last
// one only, and opened when start-up has finished (finish_startup_pokes).
void open_poked_title(const std::string& title);
// Start-up has finished: pokes open at once from now on. True when a held title was opened
// (the main window then shows that page rather than the one it would start on).
bool finish_startup_pokes();

}  // namespace shell
