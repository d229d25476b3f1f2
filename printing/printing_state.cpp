#include "printing/printing_state.h"

#include "textengine/host.h"  // the same names, declared for the text engine

namespace printing {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

}  // namespace printing

rt::Integer& PrintRunning = printing::the_state.PrintRunning;
rt::Integer& PrintHighlightMode = printing::the_state.PrintHighlightMode;
rt::Integer& PrintHighlightedOnly = printing::the_state.PrintHighlightedOnly;
rt::Integer& PrintPicturesOnly = printing::the_state.PrintPicturesOnly;
rt::Integer& PrintPicturesLarge = printing::the_state.PrintPicturesLarge;
rt::Integer& PrintPicturesSmall = printing::the_state.PrintPicturesSmall;
rt::Integer& PrintAllPictures = printing::the_state.PrintAllPictures;
rt::Integer& PrintUserNotes = printing::the_state.PrintUserNotes;
rt::Integer& PrintDateTime = printing::the_state.PrintDateTime;
rt::Long& PrintFromPage = printing::the_state.PrintFromPage;
rt::Long& PrintToPage = printing::the_state.PrintToPage;
rt::Integer& PrintDialogDone = printing::the_state.PrintDialogDone;
rt::Integer& PageBeforePrint = printing::the_state.PageBeforePrint;
rt::Integer& LastPrintRange = printing::the_state.LastPrintRange;
rt::Integer& LastPrintPictures = printing::the_state.LastPrintPictures;
rt::Integer& LastPrintNotes = printing::the_state.LastPrintNotes;
rt::Integer& LastPrintDateTime = printing::the_state.LastPrintDateTime;
std::string& WorkText = printing::the_state.WorkText;
std::string& TableMarkupText = printing::the_state.TableMarkupText;
std::vector<char>& PrintCharacters = printing::the_state.PrintCharacters;
rt::Integer& RunWidth = printing::the_state.RunWidth;
rt::Integer& PictureRowHeight = printing::the_state.PictureRowHeight;
rt::Integer& PictureStartY = printing::the_state.PictureStartY;
rt::Integer& PictureBottom = printing::the_state.PictureBottom;
printing::PrintSurface*& Surface = printing::the_state.surface;
