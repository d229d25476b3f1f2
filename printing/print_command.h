// The Print command: the refusal when printing is turned off, the job driver behind the
// main window's Print button (chapter.print_topic_mousedown), and the end of a printer
// document with its one message to the reader.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/printer.h"

// When the command line turned printing off ("noprint"), tells the reader so and returns
// true. The page print commands ask it first; printing a project is not refused.
bool PRINTING_REFUSED();

namespace printing {

// The progress figure of the page `done` (from 1) of `range_length`: the whole part of the
// percentage, or "1" when that is empty or the percentage rounds to 0.
std::string percent_text(int32_t done, int32_t range_length);

// The steps in which the print runs (a page range, a project) differ.
struct PageRun {
    int32_t pages = 0;
    // Whether the progress window still shows: the reader has not cancelled.
    std::function<bool()> progress_shown;
    // The progress figure after `done` pages (from 1).
    std::function<std::string(int32_t done)> percent;
    // Opens the page after the one printed.
    std::function<void()> next_page;
};

// Prints the pages of a run: for each, the progress line, the page in the way the print
// dialog chose (the header once, before the first page printed with its text), then the
// next page opened. Returns false when the reader cancelled.
bool print_pages(const PageRun& run);

// Ends the printer document and sends it; nothing is said yet.
forms::PrintOutcome end_document();

// The one message at the end of a print job: `done_text` and where the document went when
// it was printed or saved (in a box of that `style`), else why nothing came out. `aborted`
// jobs say so instead of `done_text`.
void report_outcome(const forms::PrintOutcome& outcome, const std::string& done_text, bool aborted,
                    int16_t style = 64);

}  // namespace printing
