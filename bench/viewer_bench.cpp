// Preparing a 32 KB page in memory as the page display does: reading its lines with their
// field codes, the corrections, the heading line, three search terms marked, the element
// file read and the "See Also" block.
// Absolute timings: no peer or floor runs beside them in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "viewer/page_text.h"

namespace {

std::string page_source() {
    std::string s =
        "\"Benchmark Page\",1,0,a,0\r\nEN Benchmark Page\r\nPN bench\r\nDT1 x1901\r\nDT2 1980\r\n";
    const std::string para =
        "The river flows past the \\JOld Mill\\j (built in 1850), then 1/2 mile to the lake; pop (1990) "
        "5,000; "
        "area 12 sq km -- a quiet place where herons fish and otters play in the reeds.";
    while (s.size() < 32 * 1024) s += para + "\r\n";
    return s + "#\r\n\"Next Page\",2,0,a,0\r\n";
}

void BM_PreparePage32K(benchmark::State& state) {
    const std::string source = page_source();
    const std::string element =
        "2\r\na.jpg,0,\"The river at dawn, with herons\"\r\nb.jpg,0,\"Otters\"\r\n#Zebra\r\n#Apple\r\n";
    const std::vector<std::string> terms = {"river", "herons", "otters"};
    for (auto _ : state) {
        viewer::StringLineSource src(source);
        std::string header;
        src.next(header);
        viewer::PageHeader h = viewer::parse_header(header);
        viewer::TextReadContext ctx;
        ctx.chapter = 6;
        ctx.title = h.title;
        viewer::PageLines lines = viewer::read_page_lines(src, ctx, "Tolvar", 1);
        std::string text = viewer::correct_text(lines.text, 6, h.title);
        text = "\\H" + h.title + "\\h\\b\\p" + text;
        text = viewer::highlight_text(text, h.title.size(), terms, false);
        viewer::ElementFile ef = viewer::parse_element_file(element, true);
        for (auto& e : ef.elements) viewer::highlight_caption(e[2], terms);
        text += viewer::see_also_block(ef.topics);
        text += viewer::choose_footer(6, 1, 1, 3, false) + "\\p";
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_PreparePage32K)->Unit(benchmark::kMicrosecond);

}  // namespace
