#include "platform/runtime/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/runtime/path_internal.h"

namespace rt {

namespace {

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder as the registry keeps it: its real path, so that every spelling of it (a link to
// it, "..", a closing slash) is the same folder; as written while it does not exist.
std::string folder_key(const std::string& linux_folder) {
    char real[PATH_MAX];
    if (::realpath(linux_folder.c_str(), real)) return real;
    return std::filesystem::path(linux_folder).lexically_normal().string();
}

// The user's own folders: those added for good, and those of the OwnFolder objects alive.
struct OwnFolders {
    std::vector<std::string> lasting, scoped;
};
std::mutex own_mutex;
OwnFolders& own_folders() {
    static OwnFolders folders;
    return folders;
}

}  // namespace

std::string home_folder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    // Without HOME (a service, a cron job, `env -i`): the home the system gives the user.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    const std::string home = found->pw_dir ? found->pw_dir : "";
    // A user without a home has one that does not exist ("/nonexistent").
    if (home.empty() || home[0] != '/' || !is_folder(home)) return {};
    return home;
}

bool private_folder(const std::string& linux_folder, std::string* why) {
    const char* path = linux_folder.c_str();
    if (::mkdir(path, 0700) != 0 && errno != EEXIST) {
        if (why) *why = "cannot create " + linux_folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::lstat(path, &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (why) *why = linux_folder + " is not a folder";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        if (why) *why = linux_folder + " belongs to another user";
        return false;
    }
    if ((st.st_mode & 077) != 0 && ::chmod(path, 0700) != 0) {
        if (why) *why = linux_folder + " is open to other users";
        return false;
    }
    return true;
}

std::string temp_folder() {
    std::error_code ec;
    std::string temp = std::filesystem::temp_directory_path(ec).string();
    if (ec || temp.empty()) temp = "/tmp";
    while (temp.size() > 1 && temp.back() == '/') temp.pop_back();
    return temp;
}

std::string private_temp_folder(std::string* why) {
    const std::string folder = temp_folder() + "/tolvar99-" + std::to_string(::geteuid());
    return private_folder(folder, why) ? folder : std::string();
}

bool make_own_folders(const std::string& linux_folder) {
    if (linux_folder.empty()) return false;
    for (size_t next = linux_folder.find('/', 1);; next = linux_folder.find('/', next + 1)) {
        const std::string sofar = linux_folder.substr(0, next);
        if (!sofar.empty() && sofar.back() != '/' && ::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (next == std::string::npos) break;
    }
    return is_folder(linux_folder);
}

void add_own_folder(const std::string& linux_folder) {
    const std::string key = folder_key(linux_folder);
    std::lock_guard lock(own_mutex);
    auto& lasting = own_folders().lasting;
    if (std::find(lasting.begin(), lasting.end(), key) == lasting.end()) lasting.push_back(key);
}

OwnFolder::OwnFolder(std::string linux_folder) : key_(folder_key(linux_folder)) {
    std::lock_guard lock(own_mutex);
    own_folders().scoped.push_back(key_);
}

OwnFolder::~OwnFolder() {
    std::lock_guard lock(own_mutex);
    auto& scoped = own_folders().scoped;
    scoped.erase(std::find(scoped.begin(), scoped.end(), key_));
}

namespace detail {

void forget_own_folders() {
    std::lock_guard lock(own_mutex);
    own_folders().lasting.clear();
}

mode_t new_file_mode(const std::string& linux_path) {
    const std::string folder = folder_key(std::filesystem::path(linux_path).parent_path().string());
    std::lock_guard lock(own_mutex);
    const OwnFolders& own = own_folders();
    const bool mine = std::find(own.lasting.begin(), own.lasting.end(), folder) != own.lasting.end() ||
                      std::find(own.scoped.begin(), own.scoped.end(), folder) != own.scoped.end();
    return mine ? 0600 : 0666;
}

}  // namespace detail

}  // namespace rt
