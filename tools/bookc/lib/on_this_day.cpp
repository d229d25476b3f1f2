#include "on_this_day.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "files.h"
#include "text1252.h"

namespace bookc {
namespace {

constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kWeekdays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr int kMonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};  // February of a leap year

bool leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// 0 for Sunday (Zeller's congruence on the Gregorian calendar).
int weekday(int year, int month, int day) {
    if (month < 3) month += 12, year -= 1;
    const int k = year % 100, j = year / 100;
    const int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 Saturday
    return (h + 6) % 7;
}

int day_of_year(int year, int month, int day) {
    int n = day;
    for (int m = 1; m < month; ++m) n += m == 2 ? (leap(year) ? 29 : 28) : kMonthDays[m - 1];
    return n;
}

std::string ordinal(int n) {
    const int tens = n % 100;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : n % 10 == 1            ? "st"
                         : n % 10 == 2            ? "nd"
                         : n % 10 == 3            ? "rd"
                                                  : "th";
    return std::to_string(n) + suffix;
}

// The value's first `count` - 1 fields up to a bar each, and the rest (a text, whose links
// may hold bars of their own) as the last.
std::vector<std::string> split_bars(const std::string& value, size_t count) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < count) {
        const size_t bar = value.find('|', start);
        if (bar == std::string::npos) break;
        parts.push_back(trim(value.substr(start, bar - start)));
        start = bar + 1;
    }
    parts.push_back(trim(value.substr(start)));
    return parts;
}

struct Source {
    std::vector<std::pair<int, std::string>> years;          // year, section
    std::map<std::string, std::vector<std::string>> events;  // "yyyy-mm-dd": texts
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> anniversaries;  // "mm-dd"
};

// "mm-dd" of a valid day of a leap year, else "".
std::string month_day(const std::string& text) {
    int m = 0, d = 0;
    char dash = 0;
    std::istringstream in(text);
    if (!(in >> m >> dash >> d) || dash != '-' || !in.eof() || m < 1 || m > 12 || d < 1 ||
        d > kMonthDays[m - 1])
        return {};
    char key[32];  // room for any int, so that no compiler sees a cut
    std::snprintf(key, sizeof key, "%02d-%02d", m, d);
    return key;
}

Source read_source(const std::filesystem::path& file) {
    Source s;
    std::istringstream in(read_file(file));
    std::string line;
    int n = 0;
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = utf8_to_1252(line, file.string() + ":" + std::to_string(n));
        if (trim(line).empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) fail("expected \"key: value\"");
        const std::string key = trim(line.substr(0, colon));
        const size_t fields = key == "anniversary" ? 3 : 2;
        const std::vector<std::string> parts = split_bars(line.substr(colon + 1), fields);
        if (key == "year") {
            if (parts.size() != 2 || parts[0].size() != 4 ||
                parts[0].find_first_not_of("0123456789") != std::string::npos)
                fail("year: <yyyy> | <section>");
            s.years.push_back({std::stoi(parts[0]), parts[1]});
        } else if (key == "event") {
            const std::string md =
                parts.size() == 2 && parts[0].size() == 10 ? month_day(parts[0].substr(5)) : "";
            if (md.empty() || parts[0][4] != '-') fail("event: <yyyy-mm-dd> | <text>");
            s.events[parts[0]].push_back(parts[1]);
        } else if (key == "anniversary") {
            const std::string md = parts.size() == 3 ? month_day(parts[0]) : "";
            if (md.empty()) fail("anniversary: <mm-dd> | <yyyy> | <text>");
            s.anniversaries[md].push_back({parts[1], parts[2]});
        } else {
            fail("unknown key " + key);
        }
    }
    return s;
}

}  // namespace

std::string date_title(int year, int month, int day) {
    return std::string(kMonths[month - 1]) + " " + std::to_string(day) + ", " + std::to_string(year);
}

void add_on_this_day(Book& book, const std::filesystem::path& file) {
    const Source s = read_source(file);
    for (const auto& [year, section_name] : s.years) {
        int chapter = 0, section = 0;
        for (size_t c = 0; c < book.chapters.size(); ++c)
            for (size_t k = 0; k < book.chapters[c].sections.size(); ++k)
                if (book.chapters[c].sections[k].name == section_name)
                    chapter = int(c) + 1, section = int(k) + 1;
        if (!chapter)
            throw std::runtime_error(file.string() + ": no such section in book.txt: " + section_name);
        int page = 0;
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= kMonthDays[month - 1]; ++day) {
                Article a;
                a.title = date_title(year, month, day);
                a.chapter = chapter;
                a.section = section;
                a.page = ++page;
                a.origin = file.string() + " (" + a.title + ")";
                // The same day in the other years (February 29 only in the leap years).
                const bool no_such_day = month == 2 && day == 29 && !leap(year);
                std::vector<std::string> others;
                for (const auto& [other, unused] : s.years)
                    if (other != year && !(month == 2 && day == 29 && !leap(other)))
                        others.push_back("[[" + date_title(other, month, day) + "]]");
                std::string same_day;
                for (size_t i = 0; i < others.size(); ++i)
                    same_day += (i == 0 ? "" : i + 1 == others.size() ? " and " : ", ") + others[i];
                if (no_such_day) {
                    // The menu asks for February 29 in every year: a common year's page says so.
                    a.lines.push_back(std::to_string(year) +
                                      " was not a leap year: its February had 28 days, "
                                      "and the day after [[" +
                                      date_title(year, 2, 28) + "]] was [[" + date_title(year, 3, 1) + "]].");
                } else {
                    const int n = day_of_year(year, month, day), left = (leap(year) ? 366 : 365) - n;
                    std::string line = a.title + " was a " + kWeekdays[weekday(year, month, day)] + ", ";
                    if (left == 0)
                        line += "the last day of " + std::to_string(year) + ".";
                    else
                        line += "the " + ordinal(n) + " day of " + std::to_string(year) + "; " +
                                std::to_string(left) +
                                (left == 1 ? " day of the year was" : " days of the year were") +
                                " still to come.";
                    a.lines.push_back(line);
                }
                char key[48];
                std::snprintf(key, sizeof key, "%04d-%02d-%02d", year, month, day);
                if (auto e = s.events.find(key); e != s.events.end()) {
                    a.lines.emplace_back();
                    a.lines.push_back("\\BIn " + std::to_string(year) + "\\b");
                    for (const std::string& text : e->second) a.lines.push_back(text);
                }
                if (auto e = s.anniversaries.find(std::string(key).substr(5)); e != s.anniversaries.end()) {
                    a.lines.emplace_back();
                    a.lines.push_back("\\BOn this day in other years\\b");
                    for (const auto& [when, text] : e->second)
                        a.lines.push_back("\\B" + when + ":\\b " + text);
                }
                if (!same_day.empty()) {
                    a.lines.emplace_back();
                    a.lines.push_back(
                        std::string(no_such_day ? "February 29 of a leap year: " : "The same day in ") +
                        same_day + ".");
                }
                for (std::string& line : a.lines) line = expand_links(line);
                book.articles.push_back(std::move(a));
            }
        }
    }
    // Every event must find its page.
    for (const auto& [date, texts] : s.events) {
        bool found = false;
        for (const auto& [year, unused] : s.years)
            found = found || date.starts_with(std::to_string(year) + "-");
        if (!found) throw std::runtime_error(file.string() + ": an event of a year without pages: " + date);
    }
}

}  // namespace bookc
