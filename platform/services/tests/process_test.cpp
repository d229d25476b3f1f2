#include "platform/services/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/runtime/error.h"
#include "platform/runtime/paths.h"
#include "platform/services/tests/test_support.h"

namespace services {
namespace {

using testing::EnvGuard;
using testing::TempDir;

TEST(FindProgram, MapsWindowsNameToExecutableBesideItWithoutRegardToCase) {
    struct Case {
        std::vector<std::pair<std::string, bool>> files;  // name, executable
        std::string asked;
        std::string expected;  // empty: not found
    };
    const std::vector<Case> cases = {
        {{{"update", true}}, "UPDATE.EXE", "update"},
        {{{"update.sh", true}}, "Update.exe", "update.sh"},
        {{{"UPDATE.EXE", true}}, "update.exe", "UPDATE.EXE"},
        {{{"Update", true}, {"update.sh", true}}, "UPDATE.EXE", "Update"},
        {{{"update", false}}, "UPDATE.EXE", ""},
        {{{"other", true}}, "UPDATE.EXE", ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        for (const auto& [name, exec] : c.files) {
            testing::write_file(dir / name, "#!/bin/sh\n");
            ::chmod((dir / name).c_str(), exec ? 0755 : 0644);
        }
        auto found = find_program(dir / c.asked);
        if (c.expected.empty()) {
            EXPECT_FALSE(found) << c.asked;
        } else {
            ASSERT_TRUE(found) << c.asked;
            EXPECT_EQ(*found, dir / c.expected);
        }
    }
}

TEST(FindProgram, MapsDriveLettersAndBackslashesThroughThePathMapper) {
    TempDir dir;
    std::filesystem::create_directory(dir / "Programs");
    testing::write_script(dir / "Programs/update", "exit 0\n");
    rt::set_drive('Q', dir.path());
    auto found = find_program("Q:\\PROGRAMS\\UPDATE.EXE");
    rt::set_drive('Q', "");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, dir / "Programs/update");
}

TEST(StartProgram, PassesShellCharactersAsPlainArgumentBytes) {
    TempDir dir;
    const std::string record = dir / "args.txt";
    testing::write_recorder(dir / "tool", record);
    const std::vector<std::string> args = {"Title With Blanks",
                                           "; touch " + (dir / "pwned1"),
                                           "$(touch " + (dir / "pwned2") + ")",
                                           "`id`",
                                           "a\"b'c",
                                           "*",
                                           ""};
    StartResult r = start_program(dir / "TOOL.EXE", args);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_TRUE(testing::wait_for_file(record));
    EXPECT_EQ(testing::lines_of(testing::read_file(record)), args);
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned1"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
}

TEST(StartProgram, MissingProgramIsFileNotFound) {
    TempDir dir;
    for (std::string program :
         {dir / "NOSUCH.EXE", std::string("C:\\nowhere\\x.exe"), dir / "x; touch " + (dir / "pwned")}) {
        StartResult r = start_program(program, {});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, rt::errnum::FileNotFound) << program;
        EXPECT_FALSE(r.message.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_EQ(start_program("", {}).error, rt::errnum::InvalidCall);
}

TEST(SplitCommandLine, FollowsTheWindowsQuotingRules) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"a b  c", {"a", "b", "c"}},
        {"\"Kelma 99\" host \"\"", {"Kelma 99", "host", ""}},
        {R"(a\\b "c\"d" e\\\"f)", {R"(a\\b)", "c\"d", "e\\\"f"}},
        {R"("C:\Program Files\x.exe" /p)", {R"(C:\Program Files\x.exe)", "/p"}},
        {"  ", {}},
        {"say; rm -rf $HOME", {"say;", "rm", "-rf", "$HOME"}},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(split_command_line(line), expected) << line;
}

TEST(Shell, StartsTheUpdateProgramWithItsSixQuotedArguments) {
    TempDir dir;
    const std::string record = dir / "args.txt";
    testing::write_recorder(dir / "update", record);
    StartResult r =
        shell(dir / "UPDATE.EXE" +
              " \"Kelma 99\" \"www.example.test\" \"user\" \"secret\" \"products/x/updates\" \"x.upd\"");
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_TRUE(testing::wait_for_file(record));
    EXPECT_EQ(testing::lines_of(testing::read_file(record)),
              (std::vector<std::string>{"Kelma 99", "www.example.test", "user", "secret",
                                        "products/x/updates", "x.upd"}));
}

TEST(Shell, TextEditorOpensTheRestOfTheLineAsOneDocument) {
    TempDir dir;
    const std::string record = dir / "args.txt";
    testing::write_recorder(dir / "xdg-open", record);
    EnvGuard path("PATH", dir.path() + ":/usr/bin:/bin");
    EnvGuard display("DISPLAY", ":99");
    const std::string doc = dir / "data with blanks/S/SolarSys.049";
    StartResult r = shell("notepad.exe " + doc, WindowStyle::Maximized);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_TRUE(testing::wait_for_file(record));
    EXPECT_EQ(testing::lines_of(testing::read_file(record)), std::vector<std::string>{doc});
}

TEST(OpenDocument, UsesTheEditorInTheTerminalWhenThereIsNoDesktop) {
    TempDir dir;
    const std::string record = dir / "args.txt";
    testing::write_recorder(dir / "myeditor", record);
    EnvGuard display("DISPLAY", nullptr);
    EnvGuard wayland("WAYLAND_DISPLAY", nullptr);
    EnvGuard editor("EDITOR", dir / "myeditor");
    StartResult r = open_document(dir / "notes.txt");
    ASSERT_TRUE(r.ok) << r.message;
    // The editor was waited for.
    EXPECT_EQ(testing::lines_of(testing::read_file(record)), std::vector<std::string>{dir / "notes.txt"});
}

TEST(OpenDocument, WithoutAnyProgramIsReportedNotRun) {
    TempDir dir;
    EnvGuard path("PATH", dir.path());
    EnvGuard editor("EDITOR", nullptr);
    StartResult r = open_document(dir / "notes.txt");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, rt::errnum::FileNotFound);
}

TEST(RunAndWait, GivesExitCodeAndOutputAndKillsAProgramThatHangs) {
    TempDir dir;
    testing::write_script(dir / "talk", "echo out; echo err >&2; exit 3\n");
    RunResult r = run_and_wait({dir / "talk"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.output, "out\n");
    EXPECT_EQ(r.errors, "err\n");

    testing::write_script(dir / "hang", "exec sleep 30\n");
    RunResult h = run_and_wait({dir / "hang"}, std::chrono::milliseconds(200));
    EXPECT_TRUE(h.timed_out);
    EXPECT_FALSE(h.succeeded());

    EXPECT_FALSE(run_and_wait({"no-such-program-here"}).started);
}

// The viewer ignores SIGPIPE (its own output to a pipe whose reader has gone fails instead of
// ending it); the programs it starts get every signal at its default again, so that a program
// writing into a closed pipe ends as it would when started from a shell.
TEST(StartProgram, ProgramsGetSignalsAtTheirDefaultWhateverTheStarterIgnores) {
    struct IgnoredPipe {
        void (*before)(int) = signal(SIGPIPE, SIG_IGN);
        ~IgnoredPipe() { signal(SIGPIPE, before); }
    } ignored;
    TempDir dir;
    // The signals its shell ignores, a mask in hexadecimal, into the file named first: a shell
    // keeps ignoring what it inherited ignored.
    testing::write_script(dir / "ignored",
                          "sed -n 's/^SigIgn:\\t//p' /proc/$$/status > \"$1.part\"\n"
                          "mv \"$1.part\" \"$1\"\n");
    const std::string started = dir / "started.txt", waited = dir / "waited.txt";
    ASSERT_TRUE(start_program(dir / "ignored", {started}).ok);
    ASSERT_TRUE(run_and_wait({dir / "ignored", waited}).succeeded());
    ASSERT_TRUE(testing::wait_for_file(started));
    for (const std::string& file : {started, waited}) {
        const std::string mask = testing::read_file(file);
        SCOPED_TRACE(file + ": " + mask);
        ASSERT_FALSE(mask.empty());
        EXPECT_EQ(std::strtoull(mask.c_str(), nullptr, 16) & (1ull << (SIGPIPE - 1)), 0u);
    }
}

}  // namespace
}  // namespace services
