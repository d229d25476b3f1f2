#include "platform/services/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "platform/services/service_util.h"

namespace services {

std::unique_ptr<InstanceLock> InstanceLock::acquire(std::string_view name) {
    std::string safe;
    for (char c : name) safe += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    if (safe.empty() || safe == "." || safe == "..") safe = "program";
    auto folder = runtime_folder();
    if (!folder) return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
    std::string path = *folder + "/" + safe + ".lock";
    // O_CLOEXEC: programs this one starts must not inherit (and so keep) the lock.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

namespace {

std::mutex g_held_mutex;
std::map<std::string, std::unique_ptr<InstanceLock>, std::less<>>& held_locks() {
    static std::map<std::string, std::unique_ptr<InstanceLock>, std::less<>> held;
    return held;
}

}  // namespace

bool previous_instance_running(std::string_view name) {
    std::lock_guard lock(g_held_mutex);
    auto& held = held_locks();
    if (held.count(name)) return false;
    auto l = InstanceLock::acquire(name);
    if (!l) return true;
    held.emplace(std::string(name), std::move(l));
    return false;
}

void end_instance(std::string_view name) {
    std::lock_guard lock(g_held_mutex);
    auto& held = held_locks();
    if (auto it = held.find(name); it != held.end()) held.erase(it);
}

}  // namespace services
