// The header, title and footers of a printed page. A failing step is skipped.
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/format.h"
#include "printing/page_print.h"
#include "printing/print_surface.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"

namespace {

using printing::PrintSurface;

void centre(PrintSurface& P, const std::string& line) {
    P.CurrentX(P.ScaleLeft() + (P.ScaleWidth() - P.TextWidth(line)) / 2);
}

// Steps the size down one point at a time from `first` + 1 until the line is narrower than
// the printable width, then prints it. A line too wide at every size prints at the smallest
// size, so the step-down always ends.
void print_stepped_down(PrintSurface& P, const std::string& line, float first) {
    float size = first + 1;
    do {
        size -= 1;
        RT_SKIP(P.FontSize(size));
        RT_SKIP(centre(P, line));
    } while (!(P.ScaleLeft() < P.CurrentX()) && size > printing::kSmallestSize);
    RT_SKIP(P.Print(line));
}

void footer_at(PrintSurface& P, float y) {
    const std::string line = printing::footer_line();
    RT_SKIP(P.CurrentY(y));
    RT_SKIP(centre(P, line));
    RT_SKIP(P.Print(line));
}

}  // namespace

std::string printing::footer_line() {
    int32_t position = 0, count = 0;
    if (ProjectPrinting == -1) {
        RT_SKIP(position = slide_show().found_list.ListIndex + 1);
        RT_SKIP(count = slide_show().found_list.ListCount);
    } else {
        position = CurrentPage.value();
        count = PageCount.value();
    }
    std::string line = "Page " + std::to_string(position) + " of " + std::to_string(count);
    if (PrintDateTime != 0) {
        const double now = rt::Now();
        line += ", printed at " + rt::Format(now, "h:mm AM/PM") + " on " + rt::Format(now, "d-mmmm");
    }
    return line;
}

void PRINT_HEADER() {
    auto& P = printing::printer();
    RT_SKIP(P.FontName(PrinterFontName));
    RT_SKIP(P.ForeColor(0));
    RT_SKIP(P.FontBold(true));
    RT_SKIP(P.CurrentY(P.TwipsPerPixelY() * 50));
    print_stepped_down(P, ProgramTitle, 20);
    std::string second;
    if (ProjectMode == -1)
        RT_SKIP(second = slide_show().Text2.Text);
    else
        RT_SKIP(second = ContentsNames(CurrentChapter - 1, 0));
    print_stepped_down(P, second, 18);
    std::string third = second;
    if (ProjectMode == -1)
        RT_SKIP(third = "By " + slide_show().Text1.Text.get());
    else
        RT_SKIP(third = ContentsNames(CurrentChapter - 1, CurrentSection));
    if (third != second) print_stepped_down(P, third, 18);
    RT_SKIP(P.CurrentY(P.CurrentY() - P.TextHeight("P")));
}

void PRINT_TITLE() {
    auto& P = printing::printer();
    RT_SKIP(P.ForeColor(0));
    RT_SKIP(P.FontBold(true));
    if (ProjectPrinting == -1) RT_SKIP(PageTitle = slide_show().Text4.Text);
    if (P.CurrentY() > P.ScaleHeight() / 4 * 3) RT_SKIP(P.NewPage());
    if (CurrentPage != 0 || ProjectPrinting == -1)
        RT_SKIP(P.CurrentY(P.CurrentY() + P.TextHeight(PageTitle)));
    print_stepped_down(P, PageTitle, 18);
}

void PRINT_FOOTER() {
    auto& P = printing::printer();
    RT_SKIP(P.ForeColor(0));
    RT_SKIP(P.ScaleMode(1));
    RT_SKIP(P.FontBold(true));
    RT_SKIP(P.FontItalic(true));
    RT_SKIP(P.FontSize(12));
    RT_SKIP(P.FontName(PrinterFontName));
    footer_at(P, P.ScaleHeight() - P.TextHeight("P"));
    RT_SKIP(P.FontItalic(false));
    RT_SKIP(P.FontBold(false));
}

void PRINT_END_FOOTER() {
    auto& P = printing::printer();
    RT_SKIP(P.ScaleMode(1));
    RT_SKIP(P.ForeColor(0));
    RT_SKIP(P.FontBold(true));
    RT_SKIP(P.FontItalic(true));
    RT_SKIP(P.FontSize(12));
    // The footer prints in the printer font also after a text that left the Symbol font on.
    RT_SKIP(P.FontName(PrinterFontName));
    footer_at(P, P.CurrentY() + 2 * P.TextHeight("P"));
    RT_SKIP(P.FontItalic(false));
}
