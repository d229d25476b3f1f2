// A temporary folder for file tests: drive C: (the program folder) and the Windows folder
// point into it while the test runs; every file number is closed at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"

namespace rt_test {

class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/rtb-test-XXXXXX";
        root_ = mkdtemp(tmpl);
        std::filesystem::create_directories(root_ + "/app");
        rt::reset_paths();
        rt::set_app_path(root_ + "/app");
        rt::set_windows_dir(root_ + "/windows");
    }
    void TearDown() override {
        rt::Close();
        rt::reset_paths();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // Linux path below the temporary folder.
    std::string at(const std::string& rel) const { return root_ + "/" + rel; }
    // Writes a file (Linux path below the folder), creating its folders.
    void write(const std::string& rel, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(at(rel)).parent_path());
        std::ofstream(at(rel), std::ios::binary) << bytes;
    }
    std::string read(const std::string& rel) const {
        std::ifstream f(at(rel), std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& rel) const { return std::filesystem::exists(at(rel)); }

    std::string root_;
};

// The number of the run-time error that `statement` raises, 0 when none.
template <class F>
int error_of(F&& statement) {
    try {
        statement();
    } catch (const rt::Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace rt_test
