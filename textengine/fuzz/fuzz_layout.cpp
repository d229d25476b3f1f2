// Fuzz target: random marked-up text laid out in the article and caption windows, then
// scrolled, hit-tested and converted to plain text. Events run once per measured line,
// so the pumps per run are bounded by the text's length (at most 4 KB here).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/helpers.h"
#include "shell/program_reset.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "tests/support/harness.h"
#include "textengine/dictionary_layout.h"
#include "textengine/tests/definition_form.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/ccaption.h"
#include "windows/text_windows.h"
#include "windows/textarea.h"
#include "windows/windows_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    static forms::harness::OwnWindowsFolder windows_folder;  // the settings the main window reads
    if (!ready) program::reset();
    static auto* screen = new forms::harness::Program();  // the headless screen, kept to the end
    if (!ready) {
        TwipsPerPixel = 15;
        TextFontName = "Arial";
        TextFontSize = 12;
        TextBackColor = 0xFFFFFF;
        JumpColor = 0x008000;
        HeadingColor = 0x800000;
        TextViewState.BaseFontSize = 12;
        TextVisible = 1;
        textarea().Move(0, 0, 3000, 2400);
        textarea().Show();
        ccaption().Move(0, 0, 2400, 1500);
        ccaption().Show();
        forms::form<dict_form>().Show();
        forms::form<dict_form>().pane.load_settings(15);
        // The forms go before the run time's own tables at exit.
        std::atexit([] { program::reset(); });
        ready = true;
    }
    std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4096));
    RenderState = 0;
    PendingTopic.clear();
    PageText = text;
    REFLOW_ARTICLE();
    textarea_form& w = textarea();
    int16_t max = w.VScroll1.Max;
    if (max > 0) w.VScroll1.Value = int16_t(text.size() % (max + 1));
    for (int row = 0; row < 3; ++row)
        FIND_WORD_AT_POINT(row, int16_t((text.size() * 37 + row * 400) % 3000), int16_t(row));
    PageHeading = "x";
    PageFooter = text.size() % 2 ? "y" : "";
    MAKE_PLAIN_TEXT();
    MediaCaption = text;
    RENDER_CAPTION_TEXT();
    ccaption_form& c = ccaption();
    if (c.VScroll2.Max > 0) c.VScroll2.Value = c.VScroll2.Max.get();
    dict_form& d = forms::form<dict_form>();
    d.pane.EntryText = text;
    // The definition's measuring loop must leave what measuring piece by piece leaves.
    auto laid_out = [&d] {
        std::string s = std::to_string(d.pane.LineCount) + "/" + std::to_string(d.pane.LinesPerPage) + "/" +
                        std::to_string(d.pane.LastLineStart) + "/" + std::to_string(d.VScroll1.Max.get()) +
                        ":";
        for (int i = 0; i <= kLineTableTop; ++i) s += std::to_string(d.pane.LineStarts(i)) + ",";
        for (int i = 0; i <= d.pane.LinkAreas.UBound(); ++i) {
            const LinkAreaRecord& r = d.pane.LinkAreas(i);
            s += "|" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
                 "," + r.LinkText + "," + r.Target;
        }
        return s;
    };
    textengine::print_definition_by_pieces(d.pane);
    const std::string by_pieces = laid_out();
    textengine::print_definition(d.pane);
    if (laid_out() != by_pieces) std::abort();
    screen->pump();
    return 0;
}
