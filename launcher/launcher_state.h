// Shared state of the launcher: the declarations the text engine needs of its host
// (textengine/host.h), bound here to the launcher's own members, and the launcher's
// program folder and web service.
#pragma once

#include <string>

#include "platform/runtime/numbers.h"
#include "textengine/host.h"
#include "weblink/web_service.h"

namespace launcher {

struct State {
    // What the text engine reads of its host; the launcher has no pages.
    rt::Integer BusyFlag;
    std::string PendingTopic, PageText, PageButtonMask, PageHeading, PageFooter;
    rt::Integer PageShowMode, PrintRunning;
    std::string TextFontName = "Arial";
    double TextFontSize = 10.5;
    rt::Long TextColor, HeadingColor = 0xFF0000, JumpColor = 0x008000;

    std::string ProgramFolder;       // the launcher's folder, no closing backslash
    int32_t ColorCount = 0;          // the display's colour count
    std::string ButtonPicture;       // "\bback256.bmp" at 256 colours, else "\bback.bmp"
    weblink::WebService WebService;  // from the viewer's settings, else the built-in values
};

// Back to the state the launcher starts with.
void reset_state();

}  // namespace launcher

extern std::string& ProgramFolder;
extern int32_t& LauncherColorCount;
extern std::string& ButtonPicture;
extern weblink::WebService& LauncherWebService;
