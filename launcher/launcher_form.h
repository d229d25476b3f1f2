// The launcher's one window, `internet_linker`, its start object: it checks the display,
// shows the CorvaneWorld gateway text and on OK opens the gateway in the browser. The
// program ends when the window unloads.
#pragma once

#include <string>

#include "weblink/linker_form.h"

namespace launcher {

class internet_linker_form : public weblink::LinkerForm {
  public:
    internet_linker_form() : LinkerForm(705, 3375) {}

    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;
    void OK_click() override;
    // Shows a control and repaints it.
    void REF(forms::Control& thecont);
    // Opens the address in the browser through temp.url; tells the user when it failed.
    void GOTO_INTERNET(const std::string& htmfile);

  protected:
    void reveal(forms::Control& control) override { REF(control); }
};
internet_linker_form& internet_linker();

// Where temp.url goes: the program folder when the user owns it and may write there,
// else the user's own folder (the Windows folder).
std::string shortcut_folder(const std::string& program_folder);

// Starts the launcher: loads and shows the window (the message loop then runs it).
void start();

}  // namespace launcher
