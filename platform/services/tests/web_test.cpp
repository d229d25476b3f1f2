#include "platform/services/web.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "platform/services/tests/test_support.h"

namespace services {
namespace {

using testing::EnvGuard;
using testing::TempDir;

// A fake xdg-open first on PATH that records its arguments.
class WebTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::write_recorder(dir_ / "xdg-open", record_); }
    std::vector<std::string> opened() {
        if (!testing::wait_for_file(record_)) return {};
        auto lines = testing::lines_of(testing::read_file(record_));
        std::filesystem::remove(record_);
        return lines;
    }
    TempDir dir_;
    std::string record_ = dir_ / "opened.txt";
    EnvGuard path_{"PATH", dir_.path() + ":/usr/bin:/bin"};
};

TEST_F(WebTest, OpensAllowedAddressesAsOneArgument) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://www.example.test/cgi-bin/x?heading=Solar+System&chapnum=3",
         "http://www.example.test/cgi-bin/x?heading=Solar+System&chapnum=3"},
        {"HTTPS://example.test/a b", "HTTPS://example.test/a%20b"},
        {"mailto:someone@example.test", "mailto:someone@example.test"},
        {"ftp://example.test/f;x=$(id)", "ftp://example.test/f;x=$(id)"},
        {"file:///tmp/caf\xE9.html", "file:///tmp/caf%C3%A9.html"},
    };
    for (const auto& [url, sent] : cases) {
        WebResult r = open_url(url);
        ASSERT_TRUE(r.ok()) << url << ": " << r.message;
        EXPECT_GT(r.shell_code, 32);
        EXPECT_EQ(opened(), std::vector<std::string>{sent});
    }
}

TEST_F(WebTest, RefusesOtherSchemesAndControlCharacters) {
    for (std::string url :
         {"javascript:alert(1)", "/usr/bin/xterm", "-e", "C:\\update.exe", "", "smb://host/share",
          "http://example.test/\nfile:///etc/passwd", "www.example.test"}) {
        WebResult r = open_url(url);
        EXPECT_EQ(r.status, WebStatus::Refused) << url;
        EXPECT_LT(r.shell_code, 32);
    }
    EXPECT_FALSE(std::filesystem::exists(record_));
}

TEST_F(WebTest, OpensTheAddressOfAnInternetShortcut) {
    const std::string url_file = dir_ / "temp.url";
    testing::write_file(url_file, "[InternetShortcut]\r\nURL=http://www.example.test/cgi/heading=mars\r\n");
    EXPECT_EQ(read_internet_shortcut(url_file), "http://www.example.test/cgi/heading=mars");
    WebResult r = open_internet_shortcut(url_file);
    ASSERT_TRUE(r.ok()) << r.message;
    // The file was read before the call returned, so the caller may delete it at once.
    std::filesystem::remove(url_file);
    EXPECT_EQ(opened(), std::vector<std::string>{"http://www.example.test/cgi/heading=mars"});
}

TEST_F(WebTest, ShortcutProblemsGiveTheShellsFailureCodes) {
    const std::string url_file = dir_ / "temp.url";
    EXPECT_EQ(open_internet_shortcut(dir_ / "missing.url").shell_code, 2);
    testing::write_file(url_file, "[Other]\r\nURL=http://example.test/\r\n");
    EXPECT_EQ(open_internet_shortcut(url_file).status, WebStatus::BadFormat);
    testing::write_file(url_file, "[InternetShortcut]\r\nURL=javascript:alert(1)\r\n");
    EXPECT_EQ(open_internet_shortcut(url_file).status, WebStatus::Refused);
    testing::write_file(url_file, std::string("\0\xff\xfe[InternetShortcut]\0garbage", 28));
    EXPECT_FALSE(open_internet_shortcut(url_file).ok());
    EXPECT_FALSE(std::filesystem::exists(record_));
}

TEST_F(WebTest, ShellOpenOfAShortcutOpensItsAddress) {
    const std::string url_file = dir_ / "TEMP.URL";
    testing::write_file(url_file, "[InternetShortcut]\r\nURL=http://example.test/x\r\n");
    EXPECT_GT(shell_open(url_file), 32);
    EXPECT_EQ(opened(), std::vector<std::string>{"http://example.test/x"});
}

// The opener's result is waited for: its exit status gives the shell's code, what it
// writes (the address, which may hold a password) reaches no stream of ours, and no ended
// opener is left unreaped.
TEST_F(WebTest, TheOpenersResultIsWaitedForAndItsOutputKeptQuiet) {
    struct Case {
        int exit_code;
        WebStatus status;
        int32_t shell_code;
    } cases[] = {{0, WebStatus::Opened, 42}, {3, WebStatus::NoBrowser, 31}, {4, WebStatus::OpenerFailed, 27}};
    const std::string url = "http://example.test/x?password=s3cr3tvalue";
    for (const Case& c : cases) {
        testing::write_recorder(dir_ / "xdg-open", record_, c.exit_code,
                                "echo \"opening $1\"; echo \"xdg-open: no method for '$1'\" >&2\n");
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        WebResult r = open_url(url);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.status, c.status) << c.exit_code;
        EXPECT_EQ(r.shell_code, c.shell_code) << c.exit_code;
        EXPECT_EQ(r.message.find("s3cr3t"), std::string::npos) << r.message;
        EXPECT_EQ(out.find("s3cr3t"), std::string::npos) << out;
        EXPECT_EQ(err.find("s3cr3t"), std::string::npos) << err;
        EXPECT_EQ(opened(), std::vector<std::string>{url});
        EXPECT_LE(::waitpid(-1, nullptr, WNOHANG), 0) << "an ended opener was left unreaped";
    }
}

TEST(Web, NoBrowserIsNoAssociation) {
    TempDir empty;
    EnvGuard path("PATH", empty.path());
    WebResult r = open_url("http://example.test/");
    EXPECT_EQ(r.status, WebStatus::NoBrowser);
    EXPECT_EQ(r.shell_code, 31);
}

}  // namespace
}  // namespace services
