// MAKE_PLAIN_TEXT on a table of cases.
#include <gtest/gtest.h>

#include "chrome/chrome_state.h"
#include "dictionary/dictionary_state.h"
#include "printing/printing_state.h"
#include "projects/projects_state.h"
#include "shell/helpers.h"
#include "shell/shell_state.h"
#include "shell/topic_opener.h"
#include "textengine/textengine_state.h"
#include "viewer/viewer_state.h"
#include "windows/text_windows.h"
#include "windows/windows_state.h"

namespace {

struct Case {
    const char* body;
    const char* footer;
    const char* plain;
};

TEST(PlainText, ConvertsMarkupByItsFixedReplacements) {
    const Case cases[] = {
        {"one\\ptwo", "", "one\r\ntwo"},
        {"one\\p\\ptwo", "", "one\r\n\r\ntwo"},
        {"one\\p\\p\\ptwo", "", "one\r\n\r\n\r\ntwo"},
        {"\\Bbold\\b and \\Iitalic\\i", "", "bold and italic"},
        {"keep \\0 drop \\3 and \\7", "", "keep \\0 drop  and "},
        {"see \\JEgypt\\Ksp_12\\k\\j now", "", "see Egypt now"},
        {"see \\JEgypt\\Kancient egypt\\k\\j now", "", "see Egypt ancient egypt  now"},
        {"no\xBF"
         "break",
         "", "no break"},
        {"\\U\\B\\C0000FFTitle\\c\\u\\b text", "", "Title text"},
        {"body\\pfooter text\\p", "footer text", "body\r\n"},
        {"ends xy", "", "ends xy"},
        {"H\\D2\\dO", "", "H2O"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        PageHeading = "Heading";
        PageFooter = c.footer;
        PageText = std::string("\\HHeading\\h\\b\\p") + c.body;
        MAKE_PLAIN_TEXT();
        EXPECT_EQ(TextBuffer(0), c.plain);
        EXPECT_EQ(TextBuffer(1), "");
    }
}

TEST(PlainText, AnSpTargetAtTheFirstPositionIsKeptAsText) {
    PageHeading = "";
    PageFooter = "";
    // The heading line is 8 characters here, so the text's first "sp_" comes first.
    PageText = "\\H\\h\\b\\psp_ \\JA\\Ksp_3\\k\\j";
    MAKE_PLAIN_TEXT();
    EXPECT_EQ(TextBuffer(0), "sp_ A sp_3 ");
}

TEST(PlainText, APageLongerThanPositionsCanHoldLosesAllItsCodes) {
    PageHeading = "";
    PageFooter = "";
    std::string filler(40000, 'x');
    PageText = "\\H\\h\\b\\p\\Bstart\\b " + filler + " \\Bend\\b\\p\\JA\\Ksp_3\\k\\j";
    MAKE_PLAIN_TEXT();
    EXPECT_EQ(TextBuffer(0), "start " + filler + " end\r\nA");
}

TEST(PlainText, ATextShorterThanItsHeadingIsNotCut) {
    PageHeading = "A long heading that is not there";
    PageFooter = "";
    PageText = "short";
    MAKE_PLAIN_TEXT();
    EXPECT_EQ(TextBuffer(0), "short");
}

}  // namespace
