// Reading a [CHART] block into the chart variables, by character positions: the title and
// the row count by line, the axis keys and "yseries=" at their first occurrence anywhere,
// then the names line and one line per row. A step that fails is skipped.
#include <cstddef>

#include "charts/charts.h"
#include "charts/charts_state.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "shell/shell_state.h"
#include "viewer/page_text.h"
#include "viewer/viewer_state.h"

namespace charts {

namespace {

// The largest ChartData the reader sizes; a bigger one counts as out of memory.
constexpr size_t MaxChartCells = size_t{1} << 22;

// Position (1-based) of the first occurrence of what at or after start (1-based), 0 when
// there is none.
int32_t find_from(const std::string& text, int32_t start, std::string_view what) {
    if (start < 1) rt::raise(rt::errnum::InvalidCall);
    if (static_cast<size_t>(start) > text.size() + 1) return 0;
    size_t p = text.find(what, static_cast<size_t>(start - 1));
    return p == std::string::npos ? 0 : static_cast<int32_t>(p + 1);
}

}  // namespace

std::string block_text(bool is_table) {
    std::string text;
    if (!ChartBlock.empty()) {
        RT_SKIP(text = rt::Mid(ChartBlock, 10));
        // The topic's closing line "#" is not the block's: left on, it would end the last
        // row's last value and that value would draw nothing.
        if (text.ends_with("\r\n#")) text.resize(text.size() - 3);
        return text;
    }
    RT_SKIP(text = rt::Mid(PageText, rt::Len(PageHeading) + 9));
    RT_SKIP(text = rt::Left(text, rt::Len(text) - rt::Len(PageFooter) - 2));
    // The page display marks the words of the last search in the page's own text. A chart
    // draws its texts as they stand, so it reads the block unmarked; a table keeps the marks,
    // which draw a found word's cell in red.
    if (!is_table) text = viewer::remove_search_marks(std::move(text));
    RT_SKIP(text = rt::Mid(text, 10));
    return text;
}

void READ_CHART_BLOCK(std::string text) {
    // Each read starts afresh, so a damaged block never shows the previous chart's values.
    ChartTitle.clear();
    ChartRowCount = 0;
    ChartMinX = 0;
    ChartMaxX = 0;
    ChartIncrements = 0;
    ChartSeriesCount = 0;
    ChartDrawSeriesCount = 0;
    ChartSeriesNames.Erase();
    ChartData.Erase();

    // "\p" is a line break anywhere, however long the block.
    text = rt::Replace(text, "\\p", "\r\n");

    int32_t p = 0, p2 = 0, c = 0;
    RT_SKIP(p = find_from(text, 1, "\r"));
    RT_SKIP(ChartTitle = rt::Mid(text, 9, p - 9));
    RT_SKIP(p2 = find_from(text, p + 1, "\r"));
    RT_SKIP(ChartRowCount = rt::CInt(rt::Mid(text, p + 9, p2 - p - 9)));

    // The axis keys, each at its first occurrence; c ends the line of the last key found.
    auto key_value = [&](std::string_view key) {
        const int32_t k = find_from(text, 1, key);
        c = find_from(text, k, "\r");
        return rt::Mid(text, k + static_cast<int32_t>(key.size()), c - k - static_cast<int32_t>(key.size()));
    };
    RT_SKIP(ChartMinX = rt::CLng(key_value("minx=")));
    RT_SKIP(ChartMaxX = rt::CLng(key_value("maxx=")));
    RT_SKIP(ChartIncrements = rt::CLng(key_value("increments=")));
    RT_SKIP(ChartSeriesCount = rt::CInt(key_value("yseries=")));
    ChartDrawSeriesCount = ChartSeriesCount;
    // The names follow the line break after the last key line found.
    size_t base = static_cast<size_t>(c) + 1;  // 0-based start of what is left

    // A separator search in what is left; 0-based result or npos.
    auto next = [&](size_t from, char sep) { return text.find(sep, from); };

    // Series names: a name whose separator is missing stays empty, and so do the rest.
    const int series = ChartSeriesCount;
    if (RT_SKIP(ChartSeriesNames.ReDim(0, series))) {
        size_t pos = base;
        size_t e = std::string::npos;
        for (int s = 0; s < series; ++s) {
            e = pos <= text.size() ? next(pos, s == series - 1 ? '\r' : ',') : std::string::npos;
            if (e == std::string::npos) break;
            ChartSeriesNames(s) = text.substr(pos, e - pos);
            pos = e + 1;
        }
        if (series > 0) base = e == std::string::npos ? text.size() : e + 2;
    }

    // Data rows: a row whose separator is missing ends the reading; the last field of the
    // last row takes the rest of the block.
    const int rows = ChartRowCount;
    bool sized = false;
    RT_SKIP({
        const int32_t upper = rt::Integer(ChartRowCount + 1);
        if (upper >= 0 && series >= 0 &&
            static_cast<size_t>(upper + 1) * static_cast<size_t>(series + 1) > MaxChartCells)
            rt::raise(rt::errnum::OutOfMemory);
        ChartData.ReDim(0, upper, 0, series);
        sized = true;
    });
    if (!sized || series < 0) return;
    for (int r = 0; r < rows && base <= text.size(); ++r) {
        size_t pos = base, e = 0;
        bool complete = true;
        for (int f = 0; f <= series; ++f) {
            if (r == rows - 1 && f == series) {
                ChartData(r, f) = text.substr(std::min(pos, text.size()));
                e = text.size();
                break;
            }
            e = pos <= text.size() ? next(pos, f == series ? '\r' : ',') : std::string::npos;
            if (e == std::string::npos) {
                complete = false;
                break;
            }
            ChartData(r, f) = text.substr(pos, e - pos);
            pos = e + 1;
        }
        if (!complete) break;
        base = e + 2;
    }
}

}  // namespace charts
