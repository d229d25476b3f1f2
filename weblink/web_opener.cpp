#include "weblink/web_opener.h"

#include <filesystem>

#include "platform/runtime/error.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/services/shell_calls.h"

namespace weblink {

bool write_internet_shortcut(const std::string& path, const std::string& url) {
    // A line break in the address would add lines to the file.
    if (url.find_first_of("\r\n") != std::string::npos) return false;
    return rt::replace_file_contents(path, "[InternetShortcut]\r\nURL=" + url + "\r\n",
                                     /*private_file=*/true);
}

int32_t open_through_shortcut(HWND owner, const std::string& path, const std::string& url) {
    if (!write_internet_shortcut(path, url)) return 0;
    int32_t result = 0;
    RT_SKIP(result = ShellExecuteA(owner, "Open", path.c_str(), "", "", 5));
    // The opener has read the address by now.
    std::error_code ec;
    std::string target;
    if (rt::skip([&] { target = rt::map_path(path); })) std::filesystem::remove(target, ec);
    return result;
}

std::string browser_failure_message(int32_t result, const std::string& address) {
    if (result >= 32) return {};
    if (result == 31)
        return "There appears to be no Internet Browser or connections on this machine. If you have an "
               "Internet "
               "Browser installed, and can start it manually, do so and head for the web address '" +
               address + "'.";
    return "There was a problem starting your Internet connection. If you have an Internet Browser "
           "installed, "
           "and can start it manually, do so and head for the web address '" +
           address + "'.";
}

}  // namespace weblink
