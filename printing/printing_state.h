// Shared state of printing. Code uses the design names; each is bound to its member of the
// one State.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/numbers.h"

namespace printing {

class PrintSurface;

struct State {
    rt::Integer PrintRunning;          // 1 while pages are printed
    rt::Integer PrintHighlightMode;    // 0 no highlights, 1 in colour, 2 underlined
    rt::Integer PrintHighlightedOnly;  // the print dialog's "Print Only Highlighted Text" as last chosen
    // The print job: the print dialog's choices (1 chosen, 0 not).
    rt::Integer PrintPicturesOnly;
    rt::Integer PrintPicturesLarge;
    rt::Integer PrintPicturesSmall;
    rt::Integer PrintAllPictures;
    rt::Integer PrintUserNotes;
    rt::Integer PrintDateTime;
    rt::Long PrintFromPage;  // the range: first and last page
    rt::Long PrintToPage;
    rt::Integer PrintDialogDone;  // 1: the dialog was cancelled or printed the contents itself
    rt::Integer PageBeforePrint;  // the page on show when a range job began
    // The print dialog's choices remembered for its next opening while the program runs.
    rt::Integer LastPrintRange;     // range index + 1
    rt::Integer LastPrintPictures;  // picture choice index + 1
    rt::Integer LastPrintNotes;     // -1: notes were included
    rt::Integer LastPrintDateTime;  // -1: date and time were included
    // The page print engine's state shared by its stages.
    std::string WorkText;               // the text being assembled, then printed
    std::string TableMarkupText;        // the shown table as mark-up
    std::vector<char> PrintCharacters;  // the prepared text, one character a cell
    rt::Integer RunWidth;               // width of the pending run, twips (0: none)
    rt::Integer PictureRowHeight;       // printer pixels: the tallest picture of the row
    rt::Integer PictureStartY;          // twips: CurrentY when a single small picture is placed
    rt::Integer PictureBottom;          // twips: bottom of the small picture beside the text
    PrintSurface* surface = nullptr;    // where pages print (nullptr: the run time's Printer)
};

// Back to the state the program starts with.
void reset_state();

}  // namespace printing

extern rt::Integer& PrintRunning;
extern rt::Integer& PrintHighlightMode;
extern rt::Integer& PrintHighlightedOnly;
extern rt::Integer& PrintPicturesOnly;
extern rt::Integer& PrintPicturesLarge;
extern rt::Integer& PrintPicturesSmall;
extern rt::Integer& PrintAllPictures;
extern rt::Integer& PrintUserNotes;
extern rt::Integer& PrintDateTime;
extern rt::Long& PrintFromPage;
extern rt::Long& PrintToPage;
extern rt::Integer& PrintDialogDone;
extern rt::Integer& PageBeforePrint;
extern rt::Integer& LastPrintRange;
extern rt::Integer& LastPrintPictures;
extern rt::Integer& LastPrintNotes;
extern rt::Integer& LastPrintDateTime;
extern std::string& WorkText;
extern std::string& TableMarkupText;
extern std::vector<char>& PrintCharacters;
extern rt::Integer& RunWidth;
extern rt::Integer& PictureRowHeight;
extern rt::Integer& PictureStartY;
extern rt::Integer& PictureBottom;
extern printing::PrintSurface*& Surface;
