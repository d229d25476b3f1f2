// Fuzz target of a section's page list (c<chapter>s<section>n.idx): the input replaces the
// page list of Saturn's section; the reader opens Saturn, pages on three times and jumps to
// the section's end. While the reader is in that section (a damaged list may lead out of
// it), the section counts no more pages than its list holds records, or than the number of
// the page shown where the list is too short to hold it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/fuzz/book_fuzz.h"
#include "chrome/chapter_form.h"
#include "shell/shell_state.h"
#include "shell/title_index.h"
#include "viewer/page_display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& b = book_fuzz::book();
    static const shell::TitleRecord saturn = *shell::TitleIndex::program_index().record(
        shell::TitleIndex::program_index().find_title(shell::title_key("Saturn")));
    b.write("program/" + shell::page_list_name(saturn.Chapter, saturn.Section), data, size);
    const int64_t records = (int64_t(size) + 3) / 7;  // rounded as the list's length is
    if (!b.open_page("Saturn")) std::abort();
    auto check = [&] {
        const bool in_section = CurrentChapter == saturn.Chapter && CurrentSection == saturn.Section;
        if (PageCount < 0 || (in_section && PageCount > std::max<int64_t>(records, CurrentPage.value())))
            std::abort();
        for (int32_t page = 0; page <= 3; ++page)
            if (READ_TOPIC_NUMBER(saturn.Chapter, saturn.Section, page) < -1) std::abort();
    };
    check();
    for (int step = 0; step < 3; ++step) {
        if (!b.run([&] {
                chapter().next_step_mousedown(1, 0, 0, 0);
                b.screen->advance(20);
            }))
            std::abort();
        check();
    }
    if (!b.run([&] {
            chapter().endd_mousedown(1, 0, 0, 0);
            b.screen->advance(20);
        }))
        std::abort();
    check();
    return 0;
}
