// Module-level state of the application shell, shared by the whole main program:
// the program and data folders, the names taken from menu.dat, the screen facts, the
// command-line switches, the settings variables, the current position in the book and
// the topic opener's parking slots. Numbers keep the widths the program gives them
// (rt::Integer 16 bits, rt::Long 32 bits, both raising Overflow out of range); texts are
// Windows-1252.
#pragma once

#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

// ---- Folders and names ------------------------------------------------------------------
extern std::string AppPath;          // the program's folder, no closing backslash ("D:" at a root)
extern std::string DataDir;          // the content folder found at start
extern std::string WindowsDir;       // the Windows folder followed by "\"
extern std::string ProgramTitle;     // menu.dat line 1: product title, settings section, box caption
extern std::string ProgramFileName;  // menu.dat line 2: program file name with a 4-character extension
extern std::string HelpFileName;     // ProgramFileName without its last 3 characters, then "hlp"
extern std::string DialogBitmap;     // "\dback256.bmp" at 256 colours, else "\dback.bmp"
extern std::string ButtonBitmap;     // "\bback256.bmp" at 256 colours, else "\bback.bmp"

// ---- Screen facts ---------------------------------------------------------------------------
extern rt::Integer TwipsPerPixel;      // 15, or 12 with large fonts
extern rt::Integer ScreenWidthPixels;  // screen width in pixels
extern rt::Long ColorCount;            // display colours (1000 when the count overflows)
extern rt::Integer SplashShown;        // 1 once the splash form has unloaded

// ---- Command line ------------------------------------------------------------------------
extern rt::Integer DebugSwitch;    // -1: picture-loading errors are shown
extern rt::Integer NoIniSwitch;    // -1: the settings file is not rewritten at exit
extern rt::Integer NoPrintSwitch;  // -1: printing refused
extern std::string StartTopic;     // the /p= title

// ---- Busy flag ---------------------------------------------------------------------------
extern rt::Integer BusyFlag;  // -1 while a user command (or a text render) runs

// ---- Settings (settings file) ---------------------------------------------------------------
extern rt::Integer SoundOn;          // 1 play a page's sound by itself, 0 do not
extern rt::Integer MovieOn;          // 1 play a page's movie by itself
extern rt::Integer BackgroundSound;  // 10 background music on, 0 off
extern rt::Integer SmallPictures;    // -1 pictures small, 0 full size
extern rt::Integer VideoSpeed;       // tenths of a percent, 1000 normal
extern rt::Long StepDuration;        // ms each documentary or tour page stays
extern std::string TextFontName;     // face of the article text
extern double TextFontSize;          // points of the article text
extern rt::Long TextColor;           // &HBBGGRR colours
extern rt::Long TextBackColor;
extern rt::Long HeadingColor;
extern rt::Long PopupColor;
extern rt::Long JumpColor;
extern std::string PrinterFontName;  // face of printed headers and footers
extern std::string PictureDir;       // DataDir & "\pics\"
extern std::string MovieDir;         // DataDir & "\movies\"
extern std::string SoundDir;         // DataDir & "\sounds\"
extern rt::Integer NoColorWarning;   // non-zero: no 256-colour warning at start
extern rt::Integer DefaultsApplied;  // 1 when this run fell back to the default settings

// ---- Current position (topic opener) -----------------------------------------------------
extern rt::Integer CurrentChapter;      // from 1; -1 / 0 before the first page
extern rt::Integer CurrentSection;      // from 1
extern rt::Long CurrentPage;            // page within its section, from 1
extern rt::Long ArticleOffset;          // 1-based position of the page header in chap<N>.inf
extern rt::Long PageCount;              // pages in the current section
extern rt::Integer TargetPage;          // page for the next go-to-page command
extern rt::Integer OpenedTopicChapter;  // chapter of the topic last opened in mode 0

// The position as it was when the latest request started.
extern rt::Long SavedArticleOffset;
extern rt::Long SavedPage;
extern rt::Long SavedPageCount;
extern rt::Integer SavedChapter;
extern rt::Integer SavedSection;

// A request parked while a render runs, and the position of the running request.
extern std::string PendingTopic;  // "-" & request, a project or tour file, "contents", or ""
extern rt::Integer ParkedPage;
extern rt::Integer ParkedChapter;
extern rt::Integer ParkedSection;
extern rt::Integer ParkedShowMode;

extern std::string ChartBlock;  // a topic's table or chart block read by GOTO_TOPIC in mode 1

// ---- Chapter table (menu.dat) ------------------------------------------------------------
// Row c: chapter c + 1; column 0 its name, column s the name of section s. An empty
// chapter name ends the chapters, an empty section name a chapter's sections.
extern rt::Array2<std::string> ContentsNames;       // 0..50 x 0..50
extern rt::Array2<std::string> ContentsAttributes;  // the attribute read with each name, kept as read
extern rt::Integer ChapterCount;

// ---- Contents screen hot spots --------------------------------------------------------------
extern rt::Integer ContentsAreaCount;  // frames 0 .. ContentsAreaCount - 1 of chapter.cborder
