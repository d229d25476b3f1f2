// Fuzz target of the item tables as the result list reads them: the input holds, split by
// its first two bytes' shares, the item table holdp1.inf, the title index encyc.inf and the
// media index dindex.dat. For the first topics and some beyond, the row's title line, label,
// item entry and media summary are read as a result row is drawn; each read ends, and a
// summary counts at most 32767 element lines. A summary whose count overflows raises error 6,
// which the result list skips as it skips any failing statement (seed count_overflows.bin).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/runtime/error.h"
#include "search/fuzz/fuzz_folder.h"
#include "search/result_records.h"
#include "search/search_state.h"
#include "shell/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& f = search_fuzz::folder();
    if (size < 2) return 0;
    const size_t rest = size - 2;
    const size_t first = (static_cast<size_t>(data[0]) * rest) / 256;
    const size_t second = first + (static_cast<size_t>(data[1]) * (rest - first)) / 256;
    f.write("holdp1.inf", data + 2, first);
    f.write("encyc.inf", data + 2 + first, second - first);
    f.write("dindex.dat", data + 2 + second, rest - second);
    TopicInfo.ReDim(0, 30000);
    shell::read_item_table(AppPath + "\\holdp1.inf", TopicInfo);
    search::TitleIndexReader titles;
    for (int32_t t : {-1, 0, 1, 2, 3, 5, 8, 13, 29999, 30000, 2147483647}) {
        const std::string line = titles.line(t);
        if (search::media_offset(line) < 0) std::abort();
        try {
            const search::MediaSummary s = search::media_summary(line, true);
            if (s.lines < 0 || s.lines > 32767) std::abort();
        } catch (const rt::Error& e) {
            if (e.number() != rt::errnum::Overflow) throw;
        }
        (void)search::row_label(search::row_text(line));
        const int32_t entry = search::item_entry(t);
        (void)search::media_type_of(entry);
        (void)search::chapter_number_of(entry);
    }
    return 0;
}
