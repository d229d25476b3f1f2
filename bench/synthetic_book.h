// A synthetic book compiled once with bookc into a temporary folder of its own, removed
// again when the benchmark ends. In a smoke run (bench/smoke.h) it has at most 1,000
// articles: the test build's sanitized bookc takes some 20 CPU-seconds for 99,000.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/smoke.h"

class TempSyntheticBook {
  public:
    // Writes a book of `articles` articles into <temp>/<name>-<pid>/<subfolder>, with a
    // picture on `pictures_in_five` of every five pages.
    TempSyntheticBook(const std::string& name, const std::string& subfolder, int articles,
                      int pictures_in_five = 1)
        : root_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        if (bench_smoke_run()) articles = std::min(articles, 1000);
        std::string cmd = std::string(TOLVAR_BOOKC) + " --synthetic " + std::to_string(articles) + " " +
                          (root_ / subfolder).string() + " --pictures-in-five " +
                          std::to_string(pictures_in_five) + " > /dev/null";
        if (std::system(cmd.c_str()) != 0) std::abort();
    }
    ~TempSyntheticBook() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempSyntheticBook(const TempSyntheticBook&) = delete;
    TempSyntheticBook& operator=(const TempSyntheticBook&) = delete;

    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};
