// What the text engine needs of the program it runs in: plain declarations of shared
// variables that the host defines. The viewer's program library binds them to its folders'
// state (shell, viewer, printing); another host (the launcher, a test) defines them
// itself, as textengine/tests/own_host does.
#pragma once

#include <string>

#include "platform/runtime/numbers.h"

extern rt::Integer& BusyFlag;        // -1 while a user command (or a text render) runs
extern std::string& PendingTopic;    // a request parked while a layout runs, or ""
extern std::string& PageText;        // the current page's marked-up text
extern std::string& PageButtonMask;  // "caption" while the caption text is shown in the text window
extern rt::Integer& PageShowMode;    // how the page display runs (0 an ordinary new page)
extern rt::Integer& PrintRunning;    // 1 while pages are printed
extern std::string& PageHeading;     // the heading the page display puts in front of the text
extern std::string& PageFooter;      // the footer it appends, or ""

// The article text's settings.
extern std::string& TextFontName;  // face of the article text
extern double& TextFontSize;       // points of the article text
extern rt::Long& TextColor;        // &HBBGGRR colours
extern rt::Long& HeadingColor;
extern rt::Long& JumpColor;
