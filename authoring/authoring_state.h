// Shared state of the authoring kit. Code uses the design names; each is bound to its member
// of the one State.
#pragma once

#include <optional>
#include <string>

#include "authoring/chapter_file.h"
#include "platform/runtime/numbers.h"

namespace authoring {

// Where the page whose text is open for editing stands in the book.
struct EditPlace {
    rt::Integer chapter, section;
    rt::Long page, page_count, article_offset;
};

// Memory kept from one read or rewrite of a chapter file to the next, so that each finds what
// the one before used: a file of megabytes taken from the C library and given back at every
// step command left its heap so that the memory went back to the system and was faulted in
// again at the next, which then cost several times more, or not, by what had run before.
struct ChapterMemory {
    std::string text;    // a file's bytes as last read (read_whole)
    std::string joined;  // a chapter file's new bytes as last written
    LineStore lines;     // the lines of the texts split
};

struct State {
    rt::Integer TextEditing;     // 1 while the page text is open for editing
    std::string EditOpenedText;  // the edit box's text when the edit opened
    rt::Integer PageSaveFailed;  // the last SAVE_PAGE_TEXT wrote nothing
    std::string HotSpotName;     // the hot spot whose popup text the popup editor edits
    rt::Integer BatchRunning;    // 1 while Pic, Web Section or Check lets events run
    // The page the open edit belongs to: its text is written there whatever page shows by
    // then, and it is where the reader is put back when leaving it is refused.
    std::optional<EditPlace> EditedPage;
    // The edit box's text as last written into its page (unset until a save).
    std::optional<std::string> EditSavedText;
    ChapterMemory chapter_memory;
};

// Back to the state the program starts with.
void reset_state();
ChapterMemory& chapter_memory();

}  // namespace authoring

extern rt::Integer& TextEditing;
extern std::string& EditOpenedText;
extern rt::Integer& PageSaveFailed;
extern std::string& HotSpotName;
extern rt::Integer& BatchRunning;
extern std::optional<authoring::EditPlace>& EditedPage;
extern std::optional<std::string>& EditSavedText;
