#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/hypertext_editor.h"
#include "authoring/popup_editor.h"

namespace {

using authoring::CaptionParts;

struct CaptionCase {
    const char* name;
    CaptionParts in;
    const char* stored;
};

// Each kind, the sound credit, an empty holder, quotes and line breaks: stored, then split back.
TEST(CaptionEditor, StoresAndSplitsEveryKind) {
    const CaptionCase cases[] = {
        {"photo",
         {0, false, "A lake", "Corvane Publishing", ""},
         "A lake \\H\\BPhotograph:\\b Corvane Publishing"},
        {"video", {1, false, "Waves", "Tomas Verhoek", ""}, "Waves \\H\\BVideo:\\b Tomas Verhoek"},
        {"diagram", {2, false, "Orbit", "Mirela Okafor", ""}, "Orbit \\H\\BDiagram:\\b Mirela Okafor"},
        {"animation", {3, false, "Spin", "X", ""}, "Spin \\H\\BAnimation:\\b X"},
        {"drawing", {4, false, "Map", "Y", ""}, "Map \\H\\BDrawing:\\b Y"},
        {"sound",
         {0, true, "Choir", "Corvane Publishing", "Halden Picture Library"},
         "Choir \\H\\BPhotograph:\\b Corvane Publishing \\h\\H\\BSound:\\b Halden Picture Library"},
        {"lines", {0, false, "One\r\nTwo", "Z", ""}, "One\\pTwo \\H\\BPhotograph:\\b Z"},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(authoring::compose_caption(c.in), c.stored);
        CaptionParts back = authoring::split_caption(c.stored);
        EXPECT_EQ(back.kind, c.in.kind);
        EXPECT_EQ(back.sound, c.in.sound);
        EXPECT_EQ(back.holder, c.in.holder);
        EXPECT_EQ(back.sound_holder, c.in.sound_holder);
        // The editor's opener has turned "\p" into CR LF before the split.
        EXPECT_EQ(back.body,
                  std::string(c.in.body).find("\r\n") != std::string::npos ? "One\\pTwo" : c.in.body);
    }
}

TEST(CaptionEditor, StoresWithoutPrefixQuotesAsApostrophesAndTrimsBlanks) {
    EXPECT_EQ(authoring::compose_caption({2, false, "Body  ", "   ", ""}), "Body \\H");
    EXPECT_EQ(authoring::compose_caption({0, true, "Say \"hi\"", " \"Q\" Ltd ", "\"S\""}),
              "Say 'hi' \\H\\BPhotograph:\\b 'Q' Ltd \\h\\H\\BSound:\\b 'S'");
}

// Captions the split rule has no answer for keep everything before "\H" as the body.
TEST(CaptionEditor, SplitsOddCaptionsWithoutLosingTheBody) {
    struct Odd {
        const char* stored;
        const char* body;
        const char* holder;
    } cases[] = {
        {"No copyright part at all", "No copyright part at all", ""},
        {"Body \\H", "Body", ""},
        {"\\H\\BPhotograph:\\b P", "", "P"},
        {" \\H\\BDrawing:\\b D", "", "D"},
        {"Body \\H \\h\\H\\BSound:\\b S", "Body", ""},
        {"", "", ""},
    };
    for (const Odd& c : cases) {
        SCOPED_TRACE(c.stored);
        CaptionParts p = authoring::split_caption(c.stored);
        EXPECT_EQ(p.body, c.body);
        EXPECT_EQ(p.holder, c.holder);
    }
}

TEST(HypertextEditor, ReadsTopicRowsUpToTheEndRow) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> topics;
    } cases[] = {
        {"rows",
         "head\r\nTopics:\r\n1,\"Sun\",a,b,c,d,e\r\n2,Moon,a,b,c,d,e\r\n3,#,0,0,0,0,0\r\n",
         {"Sun", "Moon"}},
        {"bang end", "Topics:\r\n1,\"A, B\",a,b,c,d,e\r\n9,!,0,0,0,0,0\r\n", {"A, B"}},
        {"no end row: the last row is not taken",
         "Topics:\r\n1,Sun,a,b,c,d,e\r\n2,Moon,a,b,c,d,e\r\n",
         {"Sun"}},
        {"no Topics line: from the second line",
         "1,Skip,a,b,c,d,e\r\n2,Sun,a,b,c,d,e\r\n3,#,0,0,0,0,0\r\n",
         {"Sun"}},
        {"short rows read on", "Topics:\r\n1,Sun\r\na,b,c,d,e\r\n2,#,0,0,0,0,0\r\n", {"Sun"}},
        {"unclosed quote", "Topics:\r\n1,\"Sun,a,b", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(authoring::index_topics(c.text), c.topics);
    }
}

TEST(HypertextEditor, ReadsAPageBlockUpToItsEnd) {
    const std::string text =
        "[HYTEXT]\r\n\"Sun#.\"\r\n\"Moon\"\r\nx\r\n\"Stars\"\r\n#\r\n\"Moon#.\"\r\n\"Sun\"";
    EXPECT_EQ(authoring::page_references(text, text.find("\"Sun#.") + 1),
              (std::vector<std::string>{"Moon", "Stars"}));
    // An unclosed last block stops at the end of the file.
    EXPECT_EQ(authoring::page_references(text, text.find("\"Moon#.") + 1), (std::vector<std::string>{"Sun"}));
    EXPECT_TRUE(authoring::page_references(text, 0).empty());
    EXPECT_TRUE(authoring::page_references(text, text.size() + 5).empty());
}

TEST(HypertextEditor, RewritesOnlyThePageBlock) {
    const std::string head = "[HYTEXT]\r\n\"A#.\"\r\n\"x\"\r\n#\r\n";
    const std::string tail = "\"C#.\"\r\n\"y\"\r\n#\r\n";
    const std::string old_b = "\"B#.\"\r\n\"old\"\r\n#\r\n";
    const std::string new_b = "\"B#.\"\r\n\"n1\"\r\n\"n2\"\r\n#\r\n";
    EXPECT_EQ(authoring::rewrite_references(head + old_b + tail, "B", {"n1", "n2"}), head + new_b + tail);
    EXPECT_EQ(authoring::rewrite_references(head + tail, "B", {"n1", "n2"}), head + tail + new_b);
    // An unclosed block is replaced up to the end of the file.
    EXPECT_EQ(authoring::rewrite_references(head + "\"B#.\"\r\n\"old\"", "B", {"n1", "n2"}), head + new_b);
}

}  // namespace
