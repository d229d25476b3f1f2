// Link texts of the article window: the cleaning that makes a title or an address of a
// link's words, and the check of a web address before it is opened.
#include <gtest/gtest.h>

#include <string>

#include "shell/program_reset.h"
#include "windows/article_links.h"

namespace {

struct CleanCase {
    const char* link;
    const char* cleaned;
};

class CleanLinkText : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanLinkText, GivesTheTitleTheLinkNames) {
    program::reset();
    EXPECT_EQ(windows::clean_link_text(GetParam().link), GetParam().cleaned);
}

INSTANTIATE_TEST_SUITE_P(
    Links, CleanLinkText,
    ::testing::Values(CleanCase{"\\BVolcano\\b", "Volcano"}, CleanCase{"(Volcano)", "Volcano"},
                      CleanCase{"Volcano,", "Volcano"}, CleanCase{"'Volcano'", "Volcano'"},
                      CleanCase{"'Volcano", "Volcano"}, CleanCase{"i.t.a.", "i.t.a."},
                      CleanCase{"Click here for even more related topics...",
                                "Click here for even more related topics."},
                      CleanCase{"\\J(Volcano)\\j", "\\JVolcano\\j"},
                      CleanCase{"Pacific Ocean.", "Pacific Ocean"}, CleanCase{"()", ""}, CleanCase{"", ""}));

TEST(CleanLinkTextLong, CutsPast100Characters) {
    program::reset();
    std::string cleaned = windows::clean_link_text(std::string(150, 'a'));
    EXPECT_EQ(cleaned, std::string(97, 'a') + "...");
    // A 32 KB link text is cut the same way.
    EXPECT_EQ(windows::clean_link_text(std::string(32768, 'b')).size(), 100u);
}

struct AddressCase {
    const char* link;
    const char* url;  // "" when refused
};

class WebLinkAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebLinkAddress, IsWellFormedOrRefused) {
    EXPECT_EQ(windows::web_link_address(GetParam().link), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebLinkAddress,
    ::testing::Values(AddressCase{"www.corvane.com", "http://www.corvane.com"},
                      AddressCase{"http://www.corvane.com/atlas", "http://www.corvane.com/atlas"},
                      AddressCase{"HTTPS://example.edu/a?b=1", "https://example.edu/a?b=1"},
                      AddressCase{"www. example .com", "http://www.example.com"},
                      AddressCase{"http://http://example.com", ""}, AddressCase{"javascript://x.com", ""},
                      AddressCase{"file:///etc/passwd.com", ""}, AddressCase{".com", ""},
                      AddressCase{"user@evil.com", ""}, AddressCase{"example.com/\"quoted\"", ""},
                      AddressCase{"example.com:99999999", ""},
                      AddressCase{"example.com:8080/x", "http://example.com:8080/x"}, AddressCase{"", ""}));

TEST(PublisherAddress, IsTheHostsOwnName) {
    EXPECT_TRUE(windows::publisher_address("http://www.corvane.com/x"));
    EXPECT_TRUE(windows::publisher_address("https://corvane.com"));
    EXPECT_FALSE(windows::publisher_address("http://corvane.com.evil.org/"));
    EXPECT_FALSE(windows::publisher_address("http://example.com/corvane.com"));
    EXPECT_FALSE(windows::publisher_address(""));
}

}  // namespace
