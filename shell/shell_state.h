// Module-level state of the application shell, shared by the whole main program: the
// program and data folders, the names taken from menu.dat, the screen facts, the
// command-line switches, the settings variables, the current position in the book and the
// topic opener's parking slots. Numbers keep the widths the program gives them (rt::Integer
// 16 bits, rt::Long 32 bits, both raising Overflow out of range); texts are Windows-1252.
// Code uses the design names; each is bound to its member of the one State.
#pragma once

#include <set>
#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

namespace shell {

struct State {
    std::string AppPath;             // the program's folder, no closing backslash ("D:" at a root)
    std::string DataDir;             // the content folder found at start
    std::string WindowsDir;          // the Windows folder followed by "\"
    std::string ProgramTitle;        // menu.dat line 1: product title, settings section, box caption
    std::string ProgramFileName;     // menu.dat line 2: program file name with a 4-character extension
    std::string HelpFileName;        // ProgramFileName without its last 3 characters, then "hlp"
    std::string DialogBitmap;        // "\dback256.bmp" at 256 colours, else "\dback.bmp"
    std::string ButtonBitmap;        // "\bback256.bmp" at 256 colours, else "\bback.bmp"
    rt::Integer TwipsPerPixel;       // 15, or 12 with large fonts
    rt::Integer ScreenWidthPixels;   // screen width in pixels
    rt::Long ColorCount;             // display colours (1000 when the count overflows)
    rt::Integer SplashShown;         // 1 once the splash form has unloaded
    rt::Integer DebugSwitch;         // -1: picture-loading errors are shown
    rt::Integer NoIniSwitch;         // -1: the settings file is not rewritten at exit
    rt::Integer NoPrintSwitch;       // -1: printing refused
    std::string StartTopic;          // the /p= title
    rt::Integer BusyFlag;            // -1 while a user command (or a text render) runs
    rt::Integer SoundOn;             // 1 play a page's sound by itself, 0 do not
    rt::Integer MovieOn;             // 1 play a page's movie by itself
    rt::Integer BackgroundSound;     // 10 background music on, 0 off
    rt::Integer SmallPictures;       // -1 pictures small, 0 full size
    rt::Integer VideoSpeed;          // tenths of a percent, 1000 normal
    rt::Long StepDuration;           // ms each documentary or tour page stays
    std::string TextFontName;        // face of the article text
    double TextFontSize = 0;         // points of the article text
    rt::Long TextColor;              // &HBBGGRR colour of the article text
    rt::Long TextBackColor;          // &HBBGGRR colour of the article background
    rt::Long HeadingColor;           // &HBBGGRR colour of headings
    rt::Long PopupColor;             // &HBBGGRR colour of pop-up links
    rt::Long JumpColor;              // &HBBGGRR colour of jump links
    std::string PrinterFontName;     // face of printed headers and footers
    std::string PictureDir;          // DataDir & "\pics\"
    std::string MovieDir;            // DataDir & "\movies\"
    std::string SoundDir;            // DataDir & "\sounds\"
    rt::Integer NoColorWarning;      // non-zero: no 256-colour warning at start
    rt::Integer DefaultsApplied;     // 1 when this run fell back to the default settings
    rt::Integer CurrentChapter;      // from 1; -1 / 0 before the first page
    rt::Integer CurrentSection;      // from 1
    rt::Long CurrentPage;            // page within its section, from 1
    rt::Long ArticleOffset;          // 1-based position of the page header in chap<N>.inf
    rt::Long PageCount;              // pages in the current section
    rt::Integer TargetPage;          // page for the next go-to-page command
    rt::Integer OpenedTopicChapter;  // chapter of the topic last opened in mode 0
    rt::Long OpenedTopic;            // title-index record of the topic last opened in mode 0
    rt::Long SavedArticleOffset;     // ArticleOffset as it was when the latest request started
    rt::Long SavedPage;              // CurrentPage as it was when the latest request started
    rt::Long SavedPageCount;         // PageCount as it was when the latest request started
    rt::Integer SavedChapter;        // CurrentChapter as it was when the latest request started
    rt::Integer SavedSection;        // CurrentSection as it was when the latest request started
    std::string PendingTopic;        // "-" & request, a project or tour file, "contents", or ""
    rt::Integer ParkedPage;          // CurrentPage of the request running when a topic was parked
    rt::Integer ParkedChapter;       // CurrentChapter of the request running when a topic was parked
    rt::Integer ParkedSection;       // CurrentSection of the request running when a topic was parked
    rt::Integer ParkedShowMode;      // PageShowMode of the request running when a topic was parked
    std::string ChartBlock;          // a topic's table or chart block read by GOTO_TOPIC in mode 1
    rt::Array2<std::string> ContentsNames{
        50, 50};  // row c: chapter c + 1; column 0 its name, column s section s's name (empty ends)
    rt::Array2<std::string> ContentsAttributes{50, 50};  // the attribute read with each name, kept as read
    rt::Integer ChapterCount;                            // chapters read from menu.dat
    rt::Integer MessageResult;  // the button that closed the last box: 1 OK, 6 Yes, 7 No, 2 Cancel; 0 while a
                                // box opens
    rt::Integer ContentsAreaCount;  // frames 0 .. ContentsAreaCount - 1 of chapter.cborder
    std::string DialogChoice;       // what the last modal picker chose ("" nothing)
    bool StartupFinished = false;   // the main window's start-up has run (pokes open at once)
    std::string HeldPoke;           // the last title poked before that, opened when it has run
    // Content files told missing or damaged in this run (lower-cased paths).
    std::set<std::string> ReportedFiles;
};

// Back to the state the program starts with.
void reset_state();

}  // namespace shell

extern std::string& AppPath;
extern std::string& DataDir;
extern std::string& WindowsDir;
extern std::string& ProgramTitle;
extern std::string& ProgramFileName;
extern std::string& HelpFileName;
extern std::string& DialogBitmap;
extern std::string& ButtonBitmap;
extern rt::Integer& TwipsPerPixel;
// One screen pixel in twips, and n pixels, as the forms' float positions and sizes take them.
inline float px() {
    return static_cast<float>(TwipsPerPixel);
}
inline float px(float n) {
    return n * px();
}
extern rt::Integer& ScreenWidthPixels;
extern rt::Long& ColorCount;
extern rt::Integer& SplashShown;
extern rt::Integer& DebugSwitch;
extern rt::Integer& NoIniSwitch;
extern rt::Integer& NoPrintSwitch;
extern std::string& StartTopic;
extern rt::Integer& BusyFlag;
extern rt::Integer& SoundOn;
extern rt::Integer& MovieOn;
extern rt::Integer& BackgroundSound;
extern rt::Integer& SmallPictures;
extern rt::Integer& VideoSpeed;
extern rt::Long& StepDuration;
extern std::string& TextFontName;
extern double& TextFontSize;
extern rt::Long& TextColor;
extern rt::Long& TextBackColor;
extern rt::Long& HeadingColor;
extern rt::Long& PopupColor;
extern rt::Long& JumpColor;
extern std::string& PrinterFontName;
extern std::string& PictureDir;
extern std::string& MovieDir;
extern std::string& SoundDir;
extern rt::Integer& NoColorWarning;
extern rt::Integer& DefaultsApplied;
extern rt::Integer& CurrentChapter;
extern rt::Integer& CurrentSection;
extern rt::Long& CurrentPage;
extern rt::Long& ArticleOffset;
extern rt::Long& PageCount;
extern rt::Integer& TargetPage;
extern rt::Integer& OpenedTopicChapter;
extern rt::Long& OpenedTopic;
extern rt::Long& SavedArticleOffset;
extern rt::Long& SavedPage;
extern rt::Long& SavedPageCount;
extern rt::Integer& SavedChapter;
extern rt::Integer& SavedSection;
extern std::string& PendingTopic;
extern rt::Integer& ParkedPage;
extern rt::Integer& ParkedChapter;
extern rt::Integer& ParkedSection;
extern rt::Integer& ParkedShowMode;
extern std::string& ChartBlock;
extern rt::Array2<std::string>& ContentsNames;
extern rt::Array2<std::string>& ContentsAttributes;
extern rt::Integer& ChapterCount;
extern rt::Integer& MessageResult;
extern rt::Integer& ContentsAreaCount;
extern std::string& DialogChoice;
extern bool& StartupFinished;
extern std::string& HeldPoke;
extern std::set<std::string>& ReportedFiles;
