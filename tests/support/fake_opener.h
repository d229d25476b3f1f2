// A stand-in for the desktop's browser opener in program tests: PATH holds only a folder
// with an `xdg-open` script that notes its arguments ("a|b|") in a file and exits with a
// chosen code, after a chosen number of seconds, or no opener at all. The destructor puts
// PATH back.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace forms::harness {

class FakeOpener {
  public:
    explicit FakeOpener(std::filesystem::path folder)
        : folder_(std::move(folder)), old_path_(std::getenv("PATH") ? std::getenv("PATH") : "") {}
    ~FakeOpener() { setenv("PATH", old_path_.c_str(), 1); }
    FakeOpener(const FakeOpener&) = delete;

    // An opener that exits with `code` after `seconds`; without `code`, none on PATH.
    void install(std::optional<int> code, int seconds = 0) {
        namespace fs = std::filesystem;
        fs::remove_all(folder_ / "bin");
        fs::remove(log());
        fs::create_directories(folder_ / "bin");
        setenv("PATH", (folder_ / "bin").c_str(), 1);
        if (!code) return;
        std::ofstream(folder_ / "bin" / "xdg-open")
            << "#!/bin/sh\nprintf '%s|' \"$@\" >> '" << log().string() << "'\n/bin/sleep " << seconds
            << "\nexit " << *code << "\n";
        fs::permissions(folder_ / "bin" / "xdg-open", fs::perms::owner_all);
    }
    // What the opener was given, waiting up to 5 s for it in real time (`tick` runs between
    // looks); empty when it never ran.
    std::string opened(const std::function<void()>& tick = {}) {
        for (int i = 0; i < 250 && !std::filesystem::exists(log()); ++i) {
            if (tick) tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::ifstream in(log());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool ran() const { return std::filesystem::exists(log()); }

  private:
    std::filesystem::path log() const { return folder_ / "opened.txt"; }
    std::filesystem::path folder_;
    std::string old_path_;
};

}  // namespace forms::harness
