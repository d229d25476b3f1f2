// The entry formatting, the accent folding and the find-and-replace, by tables of cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/entry_format.h"
#include "dictionary/share_lib.h"
#include "platform/runtime/error.h"

namespace {

using dictionary::format_entry;

struct FormatCase {
    const char* set;
    const char* raw;
    const char* expected;
};

TEST(EntryFormat, TheHouseStyleBecomesReadableMarkup) {
    const FormatCase cases[] = {
        {"nat_hist", "a \\Jlink\\j\\Kt\\k b", "a \\Jlink\\j\\Kt\\k b\\p"},
        {"maindict", "\\Bcat\\b \\In.\\i \\B1\\b a small animal. \\B2\\b \\Icolloq.\\i a person.",
         "\\Bcat\\b\\p\\Inoun\\i\\p\\B1\\b a small animal. \\B2\\b\\p\\Icolloquial\\i\\pa person.\\p"},
        {"maindict", "\\Bgive\\b \\B1\\b \\Iv.tr.\\i hand over.",
         "\\Bgive\\b \\B1\\b \\Itransitive verb\\i\\phand over.\\p"},
        {"maindict", "see \\JMUSIC\\j\\KMUSIC\\k.", "see MUSIC.\\p"},
        {"maindict", "(foll. by", "(followed by\\p"},
        {"maindict", "(usu. in \\Ipl.\\i)", "(usually in\\p\\Iplural\\i\\p)\\p"},
        {"maindict", "\\Bwho\\b \\Iinterrog.pron.\\i", "\\Bwho\\b\\p\\Iinterrogative pronoun\\i\\p"},
        {"maindict", "\\Bphr\\b", "\\Bphrase\\b\\p"},
        {"maindict", "\\Iadj.\\i, \\Badj\\b", "\\p\\Iadjective\\i\\p, \\Badjective\\b\\p"},  // both forms
        {"maindict", "\\Bx\\b \\B1\\b\\p\\B2\\b\\p\\B4\\b\\p", "\\Bx\\b \\B1\\b \\B2\\b \\B4\\b\\p"},
        {"maindict", "a\\p\\p\\p\\pb", "a\\p\\pb\\p"},  // four breaks become two
        {"maindict", "a \\X b", "a  b\\p"},             // removed after the blank tidying
        {"maindict", "\\IPhilos.\\i", "\\p\\IPhilosphy\\i\\p"},
        {"maindict", "in\\Sc.", "in\\Sc.\\p"},  // no opener before it: unchanged
        // A target without its end drops the rest of the text, and never hangs.
        {"maindict", "see \\JX\\j\\Kunclosed target", "see X"},
        {"maindict", "\\Konly a target", "\\Konly a target\\p"},  // the copy would be empty: kept
    };
    for (const FormatCase& c : cases) EXPECT_EQ(format_entry(c.raw, c.set), c.expected) << c.raw;
}

TEST(EntryFormat, TheTableHoldsItsRowsInOrder) {
    EXPECT_STREQ(dictionary::kAbbreviations[0].abbreviation, "v.aux");
    EXPECT_STREQ(dictionary::kAbbreviations[100].expansion, "Philosphy");
    EXPECT_STREQ(dictionary::kAbbreviations[140].abbreviation, "Zool");
}

TEST(EntryFormat, AnEntryPastSixteenBitPositionsKeepsItsLatePartsUnchanged) {
    std::string raw = "\\Bbig\\b \\In.\\i " + std::string(40000, 'x') + " \\In.\\i";
    std::string out = format_entry(raw, "maindict");
    // Every pass over the whole text meets the late label and fails, so nothing changes but
    // the closing line break and the passes that find nothing at all.
    EXPECT_EQ(out.substr(0, 15), "\\Bbig\\b \\In.\\i ");
    EXPECT_EQ(out.size(), raw.size() + 2);
}

// The formatting in one scan gives what the passes give, on every abbreviation after every
// opener before either stop, as a label, and on the texts where passes meet each other's work.
TEST(EntryFormat, OneScanGivesWhatThePassesGive) {
    std::vector<std::string> raws = {
        "", "n.", "\\", " n.", "(n\\",
        "\\In.\\iv.",                 // a label right before an abbreviation: after its line break
        "\\In.\\i\\pv.",              // ... after a line break of its own
        "\\Iv.\\in.",                 // ... of an earlier row
        "\\In.\\i\\Iv.\\i",           // labels side by side
        "\\Iv\\In.\\i",               // a stop that gets a line break before it
        " adj\\Iv.\\i (n\\Iv.\\i",    // ... of a later and an earlier row
        "\\Bn\\Bn\\Bn\\",             // one pass's places overlap on their backslash
        "\\In\\Bn\\ \\pn\\pn\\",      // different passes share the backslash
        " pres. part. (past part\\",  // an abbreviation ending another one
        " part. \\Ipres. part.\\i",
        "(v.aux. (v.auxx. \\Iv.aux\\",  // a compound and its first part
        "\\In.pl.\\i \\Irel.pron.\\i (interrog.pron\\",
        " n.. (n.\\p \\In..\\i",      // an expansion followed by another stop
        "\\I n.\\i \\In. \\In.\\",    // labels that are not quite labels
        "\\Jn.\\j\\Kx\\k \\X(n.\\x",  // codes removed before the abbreviations
        "  n.  \\p v. \\p\\p\\p(n.", "caf\xE9 \\I\xE9n.\\i na\xEFve. (n.\xE9",
        "\\B1\\b\\p \\In.\\i\\B2\\b\\p (n. \\B3\\b\\p",
        "\\B1\\b\\p\\B3\\b\\p",  // numbering stops at the first number missing
        "\\B2\\b\\p two \\B1\\b\\p one \\B3\\b\\p\\p three \\B5\\b\\p",  // a number before a lower one
        "\\B3\\b\\p \\B1\\b\\p \\B3\\b\\p\\p\\p \\B2\\b\\p \\B3\\b\\p",
        "\\B1\\b \\p \\B2\\b\\p\\p\\p x \\B10\\b\\p \\B3\\b  \\p\\B4\\b\\X\\p",  // breaks tidied first
        "\\In.\\i " + std::string(33000, 'x') + " (n.",  // past the replacers' 16-bit positions
        std::string(16000, 'x') + " (Antiq. (Antiq. (Antiq. (Antiq. (Antiq.",
        // Blanks and line breaks meeting across dropped codes and targets.
        "a \\J \\j  \\Kt\\k \\p   \\X \\p \\x  b",
        "\\p \\p  \\p   \\p\\p\\p\\p\\p    \\p c  \\B1\\b \\p\\p \\In.\\i \\p",
        "  \\p\\X\\p \\x\\J \\P \\K\\p\\k\\p",
        // Runs of blanks longer than the sixteen characters written at a time.
        "a" + std::string(37, ' ') + "\\p" + std::string(50, ' ') + "b  \\X" + std::string(33, ' ') + "c" +
            std::string(17, ' '),
        // Loose backslashes, whose next character a pass reads apart from them.
        "\\Bx\\b $\\B1\\b\\p\\!B2\\b\\p\\ \\Ipl.\\i) \\Iinterrog.pron.\\i",
        "a\\  b \\\\Jj \\\\p  \\\\Kk \\k\\",
        "x \\Ka\\\\Jk b\\k y \\K\\ \\k z",  // ... inside hidden targets
        "x \\Ka\\k\\p\\",
        "\\K\\k a \\Kb\\Bn. (n.",  // an empty target, one left open
        "(n\\Iv.\\i (n\\In.\\i",   // a change that stops at a label's backslash
        "\\Iv.\\i(n.\\Iv.\\in.",   // labels and changes side by side, apart and not
    };
    // Sixty-four characters holding more than eight and more than sixteen stops, some of them
    // after an abbreviation, at every place of the text.
    for (size_t at = 0; at < 64; at += 7)
        raws.push_back(std::string(at, 'x') +
                       " (n. (v\\In.\\i\\p\\p\\p\\Bn\\Bn\\Bn\\ (adj. \\p\\p\\p\\p (n. (n. (n. (n." +
                       std::string(70, '.') + " (n. \\In.\\i");
    // Codes whose letter could end an abbreviation, right before a stop, at every place of the
    // sixty-four characters the stops are listed by.
    for (size_t at = 0; at < 64; at += 5) {
        const std::string codes = "\\n. \\Bn. (\\v\\i \\Iv\\v\\i \\pn.\\n. \\Cadj\\j. ";
        raws.push_back(std::string(at, 'x') + codes + codes + codes);
    }
    // Every code and break at every place of the sixty-four characters the places are marked
    // by, and at the end of the text.
    for (size_t at = 0; at < 70; ++at) {
        const std::string codes = "\\Jw\\j\\Kt\\k  \\p \\X\\x \\B1\\b\\p\\p\\p (n. \\In.\\i \\p\\p";
        raws.push_back(std::string(at, 'x') + codes + std::string(at, 'y') + codes);
    }
    // A loose backslash at every place of the sixty-four characters the places are marked by
    // (of the raw entry, and of the text the line breaks are tidied in), where a scan that read
    // it as a code would give another text than the passes; and one ending the raw entry, where
    // the closing line break comes after it.
    for (size_t at = 0; at < 150; ++at) {
        const char* loose[] = {"\\\\p \\p", "a\\ \\p", "\\\\\\p", "\\Kt\\\\k\\k \\p"};
        raws.push_back(std::string(at, 'x') + loose[at % 4] + std::string(150 - at, 'y') +
                       " (n. \\p  \\p (n.");
    }
    for (size_t length : {1, 63, 64, 65, 79, 80, 81, 150})
        for (const char* end : {"\\", " \\", "\\p\\", "\\K\\"})
            raws.push_back(std::string(length, 'x') + end);
    // Raw entries whose end meets the closing line break: blanks, line breaks and removed codes
    // before it, a target left open, and these at every place of the sixty-four characters.
    for (size_t length = 0; length < 150; length += 7)
        for (const char* end :
             {" ", "  ", "   \\p ", "\\p\\p", " \\X ", "\\x", "\\Kt", " \\K", "\\K\\p", "\\J"})
            raws.push_back(std::string(length, 'x') + " (n." + end);
    // Hundreds of labels with their full stops, which make more edits than places, and
    // changes between them.
    std::string labels;
    for (int k = 0; k < 600; ++k) labels += k % 3 == 0 ? "\\In.\\i\\Iadj.\\i (v. " : "\\In.\\i";
    raws.push_back(labels);
    // Text between two places as long as the sixty-four characters copied at a time, and longer.
    for (size_t gap : {62, 63, 64, 65, 66, 127, 128, 129, 200}) {
        const std::string text(gap, 'z');
        raws.push_back("\\p " + text + " \\p" + text + "  \\X" + text + "\\p \\p" + text.substr(3) +
                       "\\p\\p\\p");
    }
    for (const dictionary::Abbreviation& row : dictionary::kAbbreviations) {
        const std::string a = row.abbreviation;
        std::string all = "\\I" + a + ".\\i";
        for (const char* opener : {"\\B", "\\I", "\\C", "(", "\\p", " "})
            for (const char* stop : {".", "\\", ".\\i"}) all += std::string(opener) + a + stop + "x ";
        raws.push_back(all);
    }
    for (const std::string& raw : raws)
        EXPECT_EQ(format_entry(raw, "maindict"), dictionary::format_entry_by_passes(raw, "maindict")) << raw;
}

struct FoldCase {
    const char* in;
    const char* out;
};

TEST(Folding, AccentsFoldAndSomeSignsStay) {
    const FoldCase cases[] = {
        {"\xC6gir", "aegir"},    {"\xC9t\xE9", "ete"},
        {"na\xEFve", "naive"},   {"ABC", "ABC"},
        {"a\x96z\x97", "a-z-"},  {"\xD7\xF7\xDE\xFE\xDF", "\xD7\xF7\xDE\xFE\xDF"},
        {"\xFF\xDD\xFD", "yyy"}, {"\xD1\xF1\xC7\xE7", "nncc"},
    };
    for (const FoldCase& c : cases) EXPECT_EQ(dictionary::fold_accents(c.in), c.out) << c.in;
}

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* repl;
    bool whole, match_case;
    const char* expected;
};

TEST(FindReplace, WholeWordsAndCase) {
    const ReplaceCase cases[] = {
        {"ab", "abc", "x", false, false, "ab"},                               // find longer than text
        {"hello", "z", "x", false, false, "hello"},                           // not found
        {"\\Bone\\b and \\Btwo\\b", "\\b", "", false, false, "one and two"},  // all four codes
        {"\\Bone\\b", "\\b", "", false, true, "\\Bone"},                      // case kept
        {"cat, cat.", "cat", "dog", true, false, "cat, cat."},                // punctuation no boundary
        {"cat a cat\nx cat", "cat", "dog", true, false, "dog a dog\nx dog"},  // ends, blanks, LF
        {"concat cat", "cat", "dog", true, false, "concat dog"},              // inside a word: kept
        {"aaa", "aa", "b", false, false, "ba"},                               // never overlapping
        {"x\xBFy", "\xBF", " ", false, false, "x y"},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(dictionary::sl_find_replace(c.text, c.find, c.repl, c.whole, c.match_case), c.expected)
            << c.text << " / " << c.find;
}

TEST(FindReplace, PositionsPastSixteenBitsOverflow) {
    std::string text(40000, 'a');
    text += "\\b";
    try {
        dictionary::sl_find_replace(text, "\\b", "", false, false);
        FAIL() << "no overflow";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::errnum::Overflow);
    }
}

TEST(ShareLib, TheDesignTestIsFalseForOurBuilds) {
    EXPECT_FALSE(dictionary::sl_check_design());
    EXPECT_FALSE(dictionary::is_design_environment_path("/usr/bin/tolvar99"));
    EXPECT_FALSE(dictionary::is_design_environment_path(""));
    EXPECT_TRUE(dictionary::is_design_environment_path("C:\\tools\\dev.exe"));
    EXPECT_FALSE(dictionary::is_design_environment_path("C:\\my.tools\\dev.exe"));  // a dotted folder
}

}  // namespace
