// STAND-IN, to be replaced by the owners of these names: the least of the shell's
// helpers and of neighbouring page, print, project and dictionary state that the text
// engine and its two windows use, so that they build and are tested before those parts
// land. Every definition in textengine_needs.cpp is weak: the owner's real definition
// takes its place as soon as it is linked. (GOTO_TOPIC and REPLACE_ALL are the shell's
// own, declared in topic_opener.h and helpers.h.)
#pragma once

#include <functional>
#include <string>

#include "platform/runtime/numbers.h"
#include "projects/project_state.h"  // TourRunning
#include "shell/globals.h"
#include "shell/helpers.h"
#include "shell/topic_opener.h"
#include "viewer/page_history.h"  // PageShowMode

// ---- Page viewer state (page display) -------------------------------------------------------
extern std::string PageText;        // the current page's marked-up text
extern std::string PageHeading;     // the heading the page display puts in front of the text
extern std::string PageFooter;      // the footer it appends (with "\p"), or ""
extern std::string PageButtonMask;  // "caption" while the caption text is shown in the text window
extern std::string MediaCaption;    // the caption of the shown media element
extern rt::Integer TextVisible;     // 1 while the text window belongs beside the picture
extern std::string LayoutCode;      // the page's layout letters
extern rt::Integer CaptionWindowOpen;
// Refreshes the text window when it is visible.
void REFRESH_TEXT_WINDOW();

// ---- Printing, projects and tours -----------------------------------------------------------
extern rt::Integer PrintRunning;  // 1 while pages are printed
extern rt::Integer ProjectMode;   // -1 while a project plays; a press steps it

// ---- Dictionary -----------------------------------------------------------------------------
extern std::string DictionaryWord;  // the word handed to the main dictionary

namespace textengine_needs {
// Shows the dictionary window (stand-in: nothing).
extern std::function<void()> show_dictionary;
// Steps a playing project (stand-in: nothing).
extern std::function<void()> step_project;
// What REFRESH_TEXT_WINDOW runs (the article window installs it).
extern std::function<void()> refresh_text_window;
}  // namespace textengine_needs
