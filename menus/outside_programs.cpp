#include "menus/outside_programs.h"

#include <array>

#include "menus/menus_state.h"
#include "platform/runtime/text.h"
#include "shell/shell_state.h"
#include "viewer/viewer_state.h"

namespace menus {

namespace {

// Folder and file of the Activities programs 1 to 6 under the data directory. Program 5 is
// the one the info strip's "Return to Timeline" button starts.
constexpr std::array<const char*, 6> kActivities = {"quiz\\QUIZ.EXE",         "atlas\\ATLAS.EXE",
                                                    "gallery\\GALLERY.EXE",   "puzzle\\PUZZLE.EXE",
                                                    "timeline\\TIMELINE.EXE", "sketch\\SKETCH.EXE"};
constexpr const char* kUpdateProgram = "UPDATE.EXE";
constexpr const char* kUpdateFolder = "products/kelma99/updates";
constexpr const char* kUpdateFile = "kelma99.upd";

// The host part of the web service's address ("HTTP://host" -> "host").
std::string web_host() {
    std::string a = WebServiceAddress;
    auto p = a.find("://");
    if (p != std::string::npos) a = a.substr(p + 3);
    while (!a.empty() && a.back() == '/') a.pop_back();
    return a;
}

}  // namespace

std::string activity_program_path(int k) {
    if (k < 1 || k > static_cast<int>(kActivities.size())) return {};
    return DataDir + "\\" + kActivities[static_cast<size_t>(k - 1)];
}

std::string update_program_path() {
    return AppPath + "\\" + kUpdateProgram;
}

std::vector<std::string> update_program_arguments() {
    return {ProgramTitle, web_host(), UpdateUserName, UpdatePassword, kUpdateFolder, kUpdateFile};
}

std::string query_escape(const std::string& cp1252) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : rt::to_utf8(cp1252)) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string related_sites_address(bool search) {
    std::string base = WebServiceAddress;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + (search ? "/cgi-bin/searchsites.cgi?" : "/cgi-bin/relatedsites.cgi?") +
           "heading=" + query_escape(PageTitle) + "&" + "chapnum=" + std::to_string(CurrentChapter.value());
}

}  // namespace menus
