// The web-link window of the viewer: the menus set LinkServiceKey and show it modally; it
// shows the service's gateway text and opens the service in the browser on OK.
#pragma once

#include <string>

#include "weblink/linker_form.h"
#include "weblink/web_service.h"

class internet_linker_form : public weblink::LinkerForm {
  public:
    internet_linker_form() : LinkerForm(660, 3450) {}

    void Form_Load() override;
    void OK_click() override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void aheading_MouseDown(int16_t Button, int16_t Shift, float X, float Y);

  protected:
    void design() override;
    void reveal(forms::Control& control) override;
};
internet_linker_form& internet_linker();

// Opens a web address in the browser through temp.url in the Windows folder (written in
// lower case); tells the reader when no browser could be started.
void OPEN_WEB_ADDRESS(const std::string& address);

namespace usertools {
// The web service as the settings give it (address start and password).
weblink::WebService web_service();
}  // namespace usertools
