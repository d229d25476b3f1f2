// The single-instance test: a per-user lock (flock on <runtime folder>/<name>.lock) that
// the first running copy of a program holds for the rest of its life.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace services {

class InstanceLock {
  public:
    // Takes the lock for `name` (the program file's base name, e.g. "tolvar99"); nothing
    // when another process holds it. When the lock file cannot be made at all (no safe
    // runtime folder), the test cannot tell and the lock is given, unheld, so the
    // program still starts.
    static std::unique_ptr<InstanceLock> acquire(std::string_view name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

// True when another copy of program `name` runs for this user. The first call that finds
// none takes the lock and keeps it until the process ends; later calls give false again.
bool previous_instance_running(std::string_view name);
// Lets go of the lock for `name` that previous_instance_running took: the program's windows
// have closed, and a copy started now runs while this one finishes its end.
void end_instance(std::string_view name);

}  // namespace services
