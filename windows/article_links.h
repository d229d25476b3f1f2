// The article window's link texts: the cleaning that turns a link's words into the title
// or address it names, and the check of a web address before it is opened.
#pragma once

#include <string>

namespace windows {

// The link text with its style codes removed, punctuation and brackets trimmed, accents
// folded and a text over 100 characters cut to 97 and "...".
std::string clean_link_text(std::string s);

// The address a web link opens, or "" when it is not a well-formed http or https address
// with a host. Blanks are dropped; an address without a scheme gets "http://".
std::string web_link_address(std::string s);

// True when the address's host is the publisher's own site.
bool publisher_address(const std::string& url);

}  // namespace windows
