// The book's contents on the printer: a title sheet with the product's title and its
// publisher, then sheets of the chapters, each with its sections below it.
#include <algorithm>
#include <string>

#include "platform/forms/printer.h"
#include "platform/forms/screen.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numbers.h"
#include "printing/print_command.h"
#include "printing/print_dialog.h"
#include "printing/printing_state.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"

namespace {

constexpr const char* kPublisher = "By Corvane Publishing";
constexpr int32_t kLastEntry = 50;  // the chapter table's last row and column

// Prints a line centred in the left nine tenths of the sheet, after a new sheet when the
// line would pass the foot of this one.
void centred(forms::PrinterObject& P, const std::string& text) {
    RT_SKIP({
        if (P.CurrentY + P.TextHeight(text) > P.ScaleHeight) P.NewPage();
        const float w = float(rt::CLng(P.Width));
        P.CurrentX = (w - w / 10 - P.TextWidth(text)) / 2;
        P.Print(text);
    });
}

// Prints a line at a left edge, after a new sheet when it would pass the foot.
void at_left(forms::PrinterObject& P, float left, const std::string& text) {
    RT_SKIP({
        if (P.CurrentY + P.TextHeight("W") > P.ScaleHeight) P.NewPage();
        P.CurrentX = left;
        P.Print(text);
    });
}

std::string entry(int32_t i, int32_t j) {
    std::string name;
    RT_SKIP(name = ContentsNames(i, j));
    return name;
}

}  // namespace

void PRINT_BOOK_CONTENTS() {
    auto& P = forms::Printer();
    shell::set_pointer(forms::vbHourglass);
    RT_SKIP(P.FontName = PrinterFontName);
    RT_SKIP(P.FontSize = 24);
    RT_SKIP(P.FontBold = true);

    // The title sheet: both lines a third of the way down.
    RT_SKIP(P.CurrentY = (P.ScaleHeight - P.TextHeight("W")) / 3);
    RT_SKIP(P.FontSize = 24);
    centred(P, ProgramTitle);
    RT_SKIP(P.FontSize = 24);
    centred(P, kPublisher);
    RT_SKIP(P.NewPage());

    // The contents sheets' heading, then an empty line.
    RT_SKIP(P.FontSize = 18);
    centred(P, ProgramTitle);
    RT_SKIP(P.FontSize = 14);
    centred(P, kPublisher);
    RT_SKIP(P.FontSize = 12);
    RT_SKIP(P.CurrentY = P.CurrentY + P.TextHeight("W"));

    float w = 0, seven_tenths = 0;
    RT_SKIP(w = float(rt::CLng(P.Width)));
    RT_SKIP(seven_tenths = float(rt::CLng(P.Height)) / 10 * 7);
    const int32_t chapters = std::min<int32_t>(ChapterCount, kLastEntry + 1);
    for (int32_t i = 0; i < chapters; ++i) {
        // A chapter low on the sheet starts the next one.
        RT_SKIP(if (P.CurrentY > seven_tenths) P.NewPage());
        RT_SKIP(P.FontSize = 14);
        at_left(P, w / 10, entry(i, 0));
        // Its sections, and the first empty entry as the line between chapters.
        for (int32_t j = 0; j < kLastEntry && !entry(i, j).empty();) {
            ++j;
            RT_SKIP(P.FontSize = 12);
            RT_SKIP(P.FontItalic = true);
            RT_SKIP(P.FontBold = false);
            at_left(P, w / 7, entry(i, j));
            RT_SKIP(P.FontItalic = false);
            RT_SKIP(P.FontBold = true);
        }
    }
    const forms::PrintOutcome outcome = printing::end_document();
    shell::set_pointer(forms::vbDefault);
    printing::report_outcome(outcome, "The Contents has been printed...", false);
    PrintDialogDone = 1;
    if (auto* f = forms::form_instance<print_form_form>(); f && f->loaded()) RT_SKIP(f->unload());
}
