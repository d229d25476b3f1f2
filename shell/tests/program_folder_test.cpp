#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/paths.h"
#include "shell/helpers.h"

namespace {

namespace fs = std::filesystem;

// An installed tree in a temporary folder (<prefix>/bin beside the book's folders) and the
// path variables of the environment, given back with the drive table at the end.
class ProgramFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("program-folder-" + std::to_string(::getpid()));
        fs::create_directories(bin());
        for (const char* name : {"TOLVAR_PROGRAM_DIR", "TOLVAR_DRIVES"}) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(name);
        }
        rt::reset_paths();
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        rt::reset_paths();
        fs::remove_all(root_);
    }
    fs::path bin() const { return root_ / "prefix" / "bin"; }
    // The book where the build installs it, relative to the programs' folder.
    fs::path book() const { return fs::weakly_canonical(bin() / TOLVAR_INSTALLED_BOOK); }
    void install_book() {
        fs::create_directories(book() / "program");
        fs::create_directories(book() / "tolvar99");
        std::ofstream(book() / "program" / "menu.dat") << "Tolvar Encyclopedia 99\r\ntolvar99\r\n";
    }

    fs::path root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(ProgramFolder, InstalledProgramFindsItsBookOnDriveD) {
    install_book();
    shell::set_program_folder(bin());
    EXPECT_EQ(rt::app_path(), "D:\\program");
    EXPECT_EQ(rt::drive_folder('D'), book().string());
    EXPECT_EQ(fs::path(rt::map_path("D:\\program\\MENU.DAT")), book() / "program" / "menu.dat");
}

TEST_F(ProgramFolder, EnvironmentAndBuildTreeKeepTheirFolders) {
    // TOLVAR_PROGRAM_DIR wins over an installed book.
    install_book();
    ::setenv("TOLVAR_PROGRAM_DIR", (root_ / "elsewhere").c_str(), 1);
    shell::set_program_folder(bin());
    EXPECT_EQ(rt::app_path(), "C:");
    EXPECT_EQ(rt::drive_folder('C'), (root_ / "elsewhere").string());
    EXPECT_FALSE(rt::drive_folder('D'));

    // A drive D: of the user's own is left alone, and so is the program folder.
    ::unsetenv("TOLVAR_PROGRAM_DIR");
    ::setenv("TOLVAR_DRIVES", ("D=" + (root_ / "cd").string()).c_str(), 1);
    rt::reset_paths();
    shell::set_program_folder(bin());
    EXPECT_EQ(rt::app_path(), "C:");
    EXPECT_EQ(rt::drive_folder('D'), (root_ / "cd").string());

    // A program in the build, with no book installed beside it, keeps its own folder.
    ::unsetenv("TOLVAR_DRIVES");
    rt::reset_paths();
    fs::remove_all(book());
    shell::set_program_folder(bin());
    EXPECT_EQ(rt::app_path(), "C:");
    EXPECT_FALSE(rt::drive_folder('D'));
}

}  // namespace
