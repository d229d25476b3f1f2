// A synthetic book compiled once with bookc into a temporary folder of its own, removed
// again when the benchmark ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class TempSyntheticBook {
  public:
    // Writes a book of `articles` articles into <temp>/<name>-<pid>/<subfolder>, with a
    // picture on `pictures_in_five` of every five pages.
    TempSyntheticBook(const std::string& name, const std::string& subfolder, int articles,
                      int pictures_in_five = 1)
        : root_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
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
