#include "windows/article_links.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "search/search_words.h"
#include "shell/helpers.h"

namespace windows {

namespace {

void replace(std::string& s, const char* find, const char* by) {
    std::string f(find), b(by);
    s = REPLACE_ALL(s, f, b);
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One trimming pass: closing punctuation, then unmatched single quotes.
void trim_pass(std::string& s) {
    if (lower(s) == "i.t.a.") return;
    for (char c : {',', ';', ':', '.'})
        if (!s.empty() && s.back() == c) s.pop_back();
    if (!s.empty() && s.back() == '\'' && s.substr(0, s.size() - 1).find('\'') == std::string::npos)
        s.pop_back();
    if (!s.empty() && s.front() == '\'' && (s.size() < 2 || s.find('\'', 1) == std::string::npos))
        s.erase(0, 1);
}

}  // namespace

std::string clean_link_text(std::string s) {
    for (const char* code : {"\\B", "\\I", "\\i", "\\b"}) replace(s, code, "");
    replace(s, "\\J(", "(\\J");
    replace(s, ")\\j", "\\j)");
    replace(s, ",\\j", "\\j,");
    replace(s, ";\\j", "\\j;");
    replace(s, ":\\j", "\\j:");
    replace(s, ".\\j", "\\j.");
    replace(s, ":\\j", "\\j:");
    replace(s, ".\\j", "\\j.");
    if (!s.empty() && s.front() == '(') s.erase(0, 1);
    trim_pass(s);
    if (s.ends_with(")") && s.find('(') == std::string::npos) s.pop_back();
    trim_pass(s);
    if (s.ends_with("))")) s.pop_back();
    if (s.ends_with("''")) s.pop_back();
    if (!s.empty() && s.front() == '\'') s.erase(0, 1);
    s = FOLD_ACCENTS(s);
    if (s.size() > 100) s = s.substr(0, 97) + "...";
    return s;
}

std::string web_link_address(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    std::string low = lower(s);
    std::string scheme = "http://";
    if (low.rfind("http://", 0) == 0) {
        s.erase(0, 7);
    } else if (low.rfind("https://", 0) == 0) {
        scheme = "https://";
        s.erase(0, 8);
    }
    // Anything else that names a scheme (a second "http://", "javascript:", "file:") is refused.
    if (s.find("://") != std::string::npos) return "";
    size_t end = s.find_first_of("/?#");
    std::string host = s.substr(0, end);
    std::string rest = end == std::string::npos ? "" : s.substr(end);
    if (size_t colon = host.find(':'); colon != std::string::npos) {
        std::string port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit)) return "";
        host.erase(colon);
    }
    if (host.empty() || host.size() > 253 || host.find('.') == std::string::npos || host.front() == '.' ||
        host.back() == '.' || host.find("..") != std::string::npos)
        return "";
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return "";
    for (char c : rest) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 32 || u >= 127 || c == '"' || c == '<' || c == '>' || c == '\\' || c == '`') return "";
    }
    return scheme + s;
}

bool publisher_address(const std::string& url) {
    size_t start = url.find("://");
    if (start == std::string::npos) return false;
    std::string host = lower(url.substr(start + 3, url.find_first_of(":/?#", start + 3) - (start + 3)));
    std::vector<std::string> labels;
    size_t from = 0;
    for (size_t dot; (dot = host.find('.', from)) != std::string::npos; from = dot + 1)
        labels.push_back(host.substr(from, dot - from));
    labels.push_back(host.substr(from));
    return labels.size() >= 2 && labels[labels.size() - 2] == "corvane";
}

}  // namespace windows
