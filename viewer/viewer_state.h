// Shared state of the page viewer: the current page's title, text and media, the history of
// shown pages and the page display's modes. Code uses the design names; each is bound to its
// member of the one State.
#pragma once

#include <string>

#include "platform/runtime/array.h"
#include "platform/runtime/numbers.h"

namespace viewer {

struct State {
    std::string PageTitle;                // the current page's title
    std::string PageText;                 // the current page's marked-up text
    std::string PageHeading;              // the heading the page display puts in front of the text
    std::string PageFooter;               // the footer it appends (with "\p"), or ""
    std::string PageButtonMask;           // "caption" while the caption text is shown in the text window
    std::string MediaCaption;             // the caption of the shown media element
    std::string LayoutCode;               // the page's layout letters
    rt::Array2<std::string> MediaItems;   // the current page's media elements (file, type, caption)
    rt::Integer MediaIndex;               // the media element on display
    std::string MediaFile;                // the current page's movie
    rt::Array<std::string> VisitedPages;  // keys of the pages shown, in the order shown (0 to 2000)
    rt::Integer VisitedCount;             // the next free index of VisitedPages
    rt::Array<std::string> BackPages;     // the back-navigation list (0 to 2000)
    rt::Integer BackIndex;                // the position in BackPages
    rt::Integer PageShowMode;             // how the next page display runs (0 an ordinary new page)
    rt::Integer HistoryMode;  // 0: the next page display does not add the page to the recently shown pages
    // Tables and charts use these of the page display.
    std::string PictureFile;                 // the lower-cased media element shown for the page ("0": none)
    std::string ShownPictureFile;            // the file last shown in the picture pane
    rt::Array2<std::string> PictureRegions;  // the picture pane's click regions (0 To 8, 0 To 25)
    rt::Integer MediaCount;                  // the number of elements in MediaItems
    rt::Integer RelatedCount;                // related topics of the page
    rt::Integer RequestedMediaIndex;         // the element a tour or project shows next
    rt::Array<std::string> RecentPages{0, 99};  // titles of pages left, newest last
    rt::Integer AtlasLinkPresent;               // -1 when the page links to the atlas
    rt::Integer UpdateTextPresent;              // not 0 when the page has an Internet update text
    rt::Integer DdeTopicReceived;               // -1 when the page came from the timeline program
    rt::Integer HeadingLinkState;    // the article heading's link state (-1, 2 and 3: more information)
    rt::Long CurrentTopicNumber;     // the page's title-index record, -1 for update articles
    std::string ElementFileName;     // the page element file of the page shown last
    std::string CoordinateText1;     // latitude word of the last place entry read
    std::string CoordinateText2;     // longitude word of the last place entry read
    rt::Integer PageHasCoordinates;  // -1 when the page shown has a coordinate field of its own
    std::string PreviousTitle;       // the title of the page being left
    std::string HeaderTitle;         // the title field of the header just read
    rt::Integer SectionComplete;     // 1 when the page source had no further page
    std::string BirthText;           // the birth text of the last plain DT1 line
    std::string SourceLine;          // the source-work line of the page shown
    // The strips' drawing cache: (1, 0) the page title last drawn in the info strip, (3, 0)
    // the caption last drawn in the title strip, (0, 1) the left edge (px) of the info
    // strip's title. Code that wipes a strip empties its cell.
    rt::Array2<std::string> InfoStripItems{0, 5, 0, 2};
    rt::Integer ResumeSoundAfterSeek;  // 1 when the last press on the sound bar stopped the sound
};

// Back to the state the program starts with.
void reset_state();

// Twips per screen pixel, 15 before the start-up has measured them.
float px();

}  // namespace viewer

extern std::string& PageTitle;
extern std::string& PageText;
extern std::string& PageHeading;
extern std::string& PageFooter;
extern std::string& PageButtonMask;
extern std::string& MediaCaption;
extern std::string& LayoutCode;
extern rt::Array2<std::string>& MediaItems;
extern rt::Integer& MediaIndex;
extern std::string& MediaFile;
extern rt::Array<std::string>& VisitedPages;
extern rt::Integer& VisitedCount;
extern rt::Array<std::string>& BackPages;
extern rt::Integer& BackIndex;
extern rt::Integer& PageShowMode;
extern rt::Integer& HistoryMode;
extern std::string& PictureFile;
extern std::string& ShownPictureFile;
extern rt::Array2<std::string>& PictureRegions;
extern rt::Integer& MediaCount;
extern rt::Integer& RelatedCount;
extern rt::Integer& RequestedMediaIndex;
extern rt::Array<std::string>& RecentPages;
extern rt::Integer& AtlasLinkPresent;
extern rt::Integer& UpdateTextPresent;
extern rt::Integer& DdeTopicReceived;
extern rt::Integer& HeadingLinkState;
extern rt::Long& CurrentTopicNumber;
extern std::string& ElementFileName;
extern std::string& CoordinateText1;
extern std::string& CoordinateText2;
extern rt::Integer& PageHasCoordinates;
extern std::string& PreviousTitle;
extern std::string& HeaderTitle;
extern rt::Integer& SectionComplete;
extern std::string& BirthText;
extern std::string& SourceLine;
extern rt::Array2<std::string>& InfoStripItems;
extern rt::Integer& ResumeSoundAfterSeek;
