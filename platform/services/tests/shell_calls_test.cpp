#include "platform/services/shell_calls.h"

#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "platform/services/tests/test_support.h"

namespace services {
namespace {

using testing::EnvGuard;
using testing::TempDir;

// Fake programs first on PATH record their arguments.
class ShellCallsTest : public ::testing::Test {
  protected:
    std::vector<std::string> recorded() {
        if (!testing::wait_for_file(record_)) return {};
        auto lines = testing::lines_of(testing::read_file(record_));
        std::filesystem::remove(record_);
        return lines;
    }
    TempDir dir_;
    std::string record_ = dir_ / "called.txt";
    EnvGuard path_{"PATH", dir_.path() + ":/usr/bin:/bin"};
    EnvGuard display_{"DISPLAY", ":99"};
    EnvGuard cmd_{"TOLVAR_WALLPAPER_CMD", nullptr};
    EnvGuard desktop_{"XDG_CURRENT_DESKTOP", nullptr};
    EnvGuard bus_{"DBUS_SESSION_BUS_ADDRESS", nullptr};
};

TEST_F(ShellCallsTest, SystemParametersInfoSetsTheWallpaper) {
    const std::string picture = dir_ / "lion.bmp";
    testing::write_file(picture, "BM fake bitmap");
    testing::write_recorder(dir_ / "setbg", record_);
    EnvGuard cmd("TOLVAR_WALLPAPER_CMD", "setbg");
    EXPECT_EQ(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, picture.c_str(),
                                    SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE),
              1);
    EXPECT_EQ(recorded(), std::vector<std::string>{picture});
    // A missing picture, no path, another action: FALSE.
    EXPECT_EQ(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, (dir_ / "none.bmp").c_str(), 0), 0);
    EXPECT_EQ(SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, nullptr, 0), 0);
    EXPECT_EQ(SystemParametersInfoA(21, 0, picture.c_str(), 0), 0);
}

TEST_F(ShellCallsTest, ShellExecuteOpensDocumentsAndStartsPrograms) {
    testing::write_recorder(dir_ / "xdg-open", record_);
    const std::string doc = dir_ / "notes 1.txt";
    testing::write_file(doc, "text");
    EXPECT_GT(ShellExecuteA(nullptr, "Open", "notes 1.txt", nullptr, dir_.path().c_str(), 1), 32);
    EXPECT_EQ(recorded(), std::vector<std::string>{doc});

    const std::string program_record = dir_ / "program.txt";
    testing::write_recorder(dir_ / "update", program_record);
    EXPECT_GT(ShellExecuteA(nullptr, "open", (dir_ / "UPDATE.EXE").c_str(), "\"a b\" c", nullptr, 1), 32);
    ASSERT_TRUE(testing::wait_for_file(program_record));
    EXPECT_EQ(testing::lines_of(testing::read_file(program_record)), (std::vector<std::string>{"a b", "c"}));

    EXPECT_EQ(ShellExecuteA(nullptr, "print", doc.c_str(), nullptr, nullptr, 1), 31);
    EXPECT_LE(ShellExecuteA(nullptr, "Open", nullptr, nullptr, nullptr, 1), 32);
    EXPECT_LE(ShellExecuteA(nullptr, "Open", (dir_ / "nothing.exe").c_str(), "x", nullptr, 1), 32);
}

TEST_F(ShellCallsTest, ShellReturnsATaskIdOrRaises) {
    testing::write_recorder(dir_ / "update", record_);
    const double id = rt::Shell(dir_ / "update.exe" + " one \"two three\"", 1);
    EXPECT_GT(id, 0);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"one", "two three"}));
    struct Case {
        std::string line;
        int16_t style;
        int32_t error;
    } cases[] = {{dir_ / "missing.exe", 1, 53}, {"   ", 1, 5}, {dir_ / "update.exe", 5, 5}};
    for (const Case& c : cases) {
        try {
            rt::Shell(c.line, c.style);
            ADD_FAILURE() << c.line << " did not raise";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), c.error) << c.line;
        }
    }
}

}  // namespace
}  // namespace services
