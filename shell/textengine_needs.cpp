// STAND-IN definitions for textengine_needs.h; weak, so that the owners' definitions win.
#include "shell/textengine_needs.h"

#define TEXTENGINE_STANDIN __attribute__((weak))

TEXTENGINE_STANDIN std::string PageText;
TEXTENGINE_STANDIN std::string PageHeading;
TEXTENGINE_STANDIN std::string PageFooter;
TEXTENGINE_STANDIN std::string PageButtonMask;
TEXTENGINE_STANDIN std::string MediaCaption;
TEXTENGINE_STANDIN rt::Integer TextVisible;
TEXTENGINE_STANDIN std::string LayoutCode;
TEXTENGINE_STANDIN rt::Integer CaptionWindowOpen;
TEXTENGINE_STANDIN rt::Integer PrintRunning;
TEXTENGINE_STANDIN rt::Integer ProjectMode;
TEXTENGINE_STANDIN std::string DictionaryWord;

namespace textengine_needs {
TEXTENGINE_STANDIN std::function<void()> show_dictionary;
TEXTENGINE_STANDIN std::function<void()> step_project;
// Refreshing the text window is the page viewer's; the stand-in asks whoever installed
// a refresher (the article window does).
TEXTENGINE_STANDIN std::function<void()> refresh_text_window;
}  // namespace textengine_needs

TEXTENGINE_STANDIN void REFRESH_TEXT_WINDOW() {
    if (textengine_needs::refresh_text_window) textengine_needs::refresh_text_window();
}
