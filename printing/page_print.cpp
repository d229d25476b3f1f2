// PRINT_PAGE: one page of the book on the printer, from its title to its footer. A failing
// step is skipped and the page goes on.
#include "printing/page_print.h"

#include "chrome/chapter_form.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "printing/print_surface.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "usertools/notes.h"
#include "viewer/viewer_state.h"

namespace {

std::string note_text() {
    std::string note;
    RT_SKIP(note = added_text().Text5.Text);
    return note;
}

// The captions of the printed elements, each after an empty line.
void append_captions(int16_t picture_count) {
    auto type_of = [](int32_t element) {
        std::string type;
        RT_SKIP(type = MediaItems(element, 1));
        return type;
    };
    auto caption_of = [](int32_t element) {
        std::string caption;
        RT_SKIP(caption = MediaItems(element, 2));
        return caption;
    };
    if (picture_count == 1) {
        if (rt::Right(type_of(MediaIndex), 3) != "avi")
            WorkText += "\r\n\r\n\\BCaption:\\b " + caption_of(MediaIndex);
        return;
    }
    for (int32_t n = 1; n <= picture_count; ++n) {
        const bool video = rt::Right(type_of(n - 1), 3) == "avi";
        WorkText += std::string("\r\n\r\n") +
                    (video ? "\\BCaption for Video #" : "\\BCaption for Picture #") + std::to_string(n) +
                    ":\\b " + caption_of(n - 1);
    }
}

// A table or chart block runs from its marker to the end of the page: only the block is left
// out of the printed text.
void cut_blocks() {
    const std::string lower = rt::LCase(WorkText);
    size_t cut = std::min(lower.find("[table]"), lower.find("[chart]"));
    if (cut != std::string::npos) WorkText.resize(cut);
}

}  // namespace

void PRINT_PAGE(rt::Integer& Mode) {
    using printing::replace_every;
    auto& P = printing::printer();
    // Step 1: "Fact File" pages, and "g" pages printed small, print without pictures.
    const int16_t EntryMode = Mode;
    if (rt::Right(PageTitle, 9) == "Fact File") Mode = 0;
    if (LayoutCode == "g" && Mode == 2) Mode = 0;
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(P.FontName(PrinterFontName));
    if (Mode == 1) PRINT_HEADER();
    PRINT_TITLE();
    RT_SKIP(P.FontBold(false));

    // The element and the number of pictures are settled before any branch, so every path
    // prints the pictures of the project entry.
    if (ProjectPrinting == -1)
        RT_SKIP(MediaIndex = rt::CInt(slide_show().found_list.ItemData(slide_show().found_list.ListIndex)));
    const int16_t PictureCount = PrintAllPictures == 1 && MediaCount > 1 ? MediaCount.value() : int16_t(1);
    const std::string note = PrintUserNotes == 1 ? note_text() : std::string();
    const std::string indented_note = replace_every(note, "\r\n", "\r\n  ");

    bool print_body = true;
    bool pictures_after = false;
    int32_t side_picture_left = -1;
    if (PrintPicturesOnly == 1) {
        RT_SKIP(P.FontSize(12));
        if (note.empty()) {
            print_body = false;
            pictures_after = true;
        } else {
            WorkText = "  " + indented_note;
            pictures_after = Mode == 1;
        }
    } else {
        RT_SKIP(P.FontSize(12));
        RT_SKIP(P.CurrentY(P.CurrentY() + P.TextHeight("P") / 2));
        PREPARE_PRINT_TEXT();
        cut_blocks();
        if ((Mode == 1 || Mode == 2) && rt::Right(PictureFile, 3) == "tbl") {
            TABLE_TO_MARKUP();
            WorkText = WorkText.size() < 3 ? TableMarkupText : WorkText + "\r\n\r\n" + TableMarkupText;
            TableMarkupText.clear();
        }
        if (WorkText.ends_with("\r\n")) WorkText.resize(WorkText.size() - 2);
        if (Mode != 0 && MediaCount != 0 && (ProjectPrinting != -1 || KeepTextShown == -1))
            append_captions(PictureCount);
        WorkText = "  " + WorkText;
        WorkText = replace_every(WorkText, "\\h\\H", "\\h \\H");
        WorkText = replace_every(WorkText, "\r\n", "\r\n  ");
        WorkText = replace_every(WorkText, "    ", "  ");
        if (!note.empty()) WorkText += "\r\n\r\n  \\B* User Added Text:\\b\r\n  " + indented_note;
        // A page with no text at all ends at once in mode 0.
        if (WorkText.find_first_not_of(' ') == std::string::npos && Mode == 0) print_body = false;
        if (print_body) {
            PictureRowHeight = 0;
            if (Mode == 2) side_picture_left = printing::print_small_pictures(PictureCount);
        }
        pictures_after = Mode == 1;
    }
    if (print_body) {
        printing::prepare_print_characters();
        printing::print_text(Mode, side_picture_left);
    }
    if (pictures_after && Mode != 2 && LayoutCode != "g" && MediaCount != 0)
        printing::print_large_pictures(PictureCount);

    // The end of the page.
    if (EntryMode == 1) {
        PRINT_FOOTER();
        RT_SKIP(P.NewPage());
    } else {
        PRINT_END_FOOTER();
    }
    PictureFile = ShownPictureFile;
    PrintCharacters.clear();
    RT_SKIP(chapter().Picbuf2.Clear());
}
