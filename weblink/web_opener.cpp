#include "weblink/web_opener.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "platform/services/shell_calls.h"

namespace weblink {

namespace {

bool write_all(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

bool write_internet_shortcut(const std::string& path, const std::string& url) {
    // A line break in the address would add lines to the file.
    if (url.find_first_of("\r\n") != std::string::npos) return false;
    std::string target;
    if (!rt::skip([&] { target = rt::map_path(path); })) return false;
    std::string temp = target + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // A temporary left by an earlier run that ended early.
        ::unlink(temp.c_str());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return false;
    }
    bool ok = write_all(fd, "[InternetShortcut]\r\nURL=" + url + "\r\n");
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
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
