// RENDER_ARTICLE_TEXT: the article layout in the article window.
#include <algorithm>

#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/markup_layout.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

void RENDER_ARTICLE_TEXT() {
    textarea_form& w = textarea();
    // Step 1: entry and restart check.
    RT_SKIP(w.Picture1.Tag = std::string());
    BusyFlag = 0;
    if (RenderState == -1 || RenderState == 2) {
        RenderState = 2;
        return;
    }
    RenderState = -1;
    HitWidth1 = 0;
    HitWidth2 = 0;
    HitWidth3 = 0;

    textengine::LayoutTarget t;
    t.Picture1 = &w.Picture1;
    t.VScroll1 = &w.VScroll1;
    t.window = &w;
    t.aheading = &w.aheading;
    // Positions are 16-bit: a text longer than 32767 characters is laid out up to there.
    std::string text = PageText.substr(0, std::min<size_t>(PageText.size(), 32767));
    t.text = text;
    t.twips_per_pixel = double(TwipsPerPixel);
    t.left_margin = TextLeftMargin;
    t.top_margin = TextTopMargin;
    t.line_width_limit = TextViewState.LineWidthLimit;
    t.font_name = TextFontName;
    t.font_size = TextFontSize;
    t.text_color = COLORREF(int32_t(TextColor));
    t.back_color = COLORREF(int32_t(TextBackColor));
    t.heading_color = COLORREF(int32_t(HeadingColor));
    t.jump_color = COLORREF(int32_t(JumpColor));
    t.line_starts = &LineStarts;
    t.line_tops = &LineTops;
    t.link_areas = &LinkAreas;
    t.line_height = &LineHeight;
    t.line_count = &TextViewState.LineCount;
    t.first_page_shown = &TextViewState.FirstPageShown;
    t.lines_per_page = &TextViewState.LinesPerPage;
    ++textengine::facts().layouts_running;
    try {
        textengine::run_markup_layout(t);
    } catch (...) {
        --textengine::facts().layouts_running;
        throw;
    }
    --textengine::facts().layouts_running;
}
