// textarea.VScroll1_Change: repaints the article window from the line given by the
// scroll value through the shared scroll repaint.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "platform/forms/screen.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/helpers.h"
#include "shell/pointer.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/article_lines.h"
#include "textengine/scroll_repaint.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

void textarea_form::VScroll1_Change() {
    forms::PictureBox& pic = Picture1;
    RT_SKIP(pic.MousePointer = 0);
    if (TextViewState.RepaintLock == -1) return;
    RT_SKIP(textengine::fill_white(pic, pic.Width, pic.Height));
    int32_t v = std::abs(int32_t(VScroll1.Value.get()));
    TextBuffer.ReDim(0, 1);
    {
        int32_t skip = LineStarts.contains(v) ? int32_t(LineStarts(v)) : 0;
        TextBuffer(0) = size_t(skip) <= PageText.size() ? PageText.substr(size_t(skip)) : PageText;
    }
    HitWidth1 = 0;
    HitWidth2 = 0;
    HitWidth3 = 0;
    // The table now describes the page on screen; a layout still measuring leaves it alone.
    textengine::facts().link_areas_rebuilt = true;
    textengine::ScrollRepaint r{pic,
                                textengine::article_source(),
                                textengine::article_look(),
                                COLORREF(int32_t(TextBackColor)),
                                LinkAreas,
                                LineHeight,
                                float(TwipsPerPixel),
                                float(TextLeftMargin),
                                float(TextTopMargin),
                                2,
                                v,
                                TextViewState.LinesPerPage};
    textengine::repaint_lines(r);
    TextBuffer(0).clear();
    shell::set_pointer(0);
}
