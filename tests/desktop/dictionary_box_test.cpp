// The dictionary's search box with real keys and the desktop's clipboard: a word copied out
// of another program's text, with the blanks and the line end around it, is pasted and found.
#include <cstdlib>
#include <string>

#include "tests/desktop/viewer_desktop.h"

namespace {

using namespace desktop_test;

// The contents screen's Dictionaries item and the dictionary window's search box.
constexpr int kDictionariesX = 162, kDictionariesY = 400, kBoxX = 305, kBoxY = 206;

using DictionaryBoxOnDesktop = ViewerOnDesktop;

TEST_F(DictionaryBoxOnDesktop, APastedWordWithBlanksAndALineEndIsFound) {
    tour::Launch launch;
    launch.arguments = {"noini"};
    ASSERT_TRUE(start(launch));
    t().click(kDictionariesX, kDictionariesY);
    t().key("Down");
    t().key("Down");
    t().key("Return");
    t().shot("dictionary");
    // Enter opens the entry the box finds and writes its key into the box, all selected.
    for (const char* copied : {"  telescope\n", "telescope \r\n", "\ttundra\t", " zenith"}) {
        std::string word = copied;
        word = word.substr(word.find_first_not_of(" \t"));
        word = word.substr(0, word.find_last_not_of(" \t\r\n") + 1);
        t().click(kBoxX, kBoxY);
        chord("ctrl+a");
        ASSERT_TRUE(offer_selection(copied));
        chord("ctrl+v");
        t().key("Return");
        t().shot("pasted-" + word);
        chord("ctrl+c");
        EXPECT_EQ(read_selection(), word) << "pasted: \"" << copied << "\"";
    }
}

}  // namespace
