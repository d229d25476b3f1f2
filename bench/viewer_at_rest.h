// The viewer in its real window, timed from outside as its user meets it: the processor time a
// process has used so far (all its threads, from /proc), and a wait until the viewer sleeps.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include "tools/screentour/tour.h"

// Processor seconds a process has used so far, all its threads.
inline double cpu_seconds_of(pid_t pid) {
    double ns = 0;
    std::error_code ec;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        unsigned long long run = 0;
        if (std::ifstream(task.path() / "schedstat") >> run) ns += double(run);
    }
    return ns * 1e-9;
}

// Waits until the program the tour runs sleeps: no processor time used for 30 ms (at most
// `seconds`); false when it does not come to rest or ended.
inline bool viewer_at_rest(tour::Tour& t, int seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    double last = cpu_seconds_of(t.viewer_pid());
    while (std::chrono::steady_clock::now() < end && t.running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const double now = cpu_seconds_of(t.viewer_pid());
        if (now == last) return true;
        last = now;
    }
    return false;
}
