// Kill tests of the writers of the reader's files: a child process of the running program
// saves a project, or stores and removes a note, over and over, and is killed at a random
// moment of a write. After every kill the file holds one of the versions written, whole; the next save
// in the program removes the temporary files the kills left. Each test prints its figures.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/tests/viewer_fixture.h"
#include "platform/runtime/profile.h"
#include "projects/projects_state.h"
#include "projects/slide_show.h"
#include "shell/named_words.h"
#include "shell/shell_state.h"
#include "usertools/notes.h"
#include "usertools/user_files.h"
#include "usertools/usertools_state.h"

using namespace viewer_test;

namespace {

struct KillFigures {
    int kills = 0;
    int broken = 0;        // files found holding neither version
    int temporaries = 0;   // temporaries found beside the file after the kills, summed
    int most_at_once = 0;  // the most found after one kill
};

class UserFileKills : public ViewerTest {
  protected:
    void start_book() {
        prepare();
        p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
        ASSERT_TRUE(start_and_show());
    }
    // `rounds` times: a child runs `write` over and over and is killed, every other time at
    // a random moment within the time one write takes, the others as soon as it has begun
    // writing a temporary file; then `whole` judges the file, and the temporaries beside it
    // in `folder` are counted.
    KillFigures kill_while_writing(int rounds, const fs::path& folder, const std::function<void()>& write,
                                   const std::function<bool()>& whole) {
        const auto t0 = std::chrono::steady_clock::now();
        write();
        const auto one_write =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
        KillFigures figures;
        std::mt19937 random(12345);
        std::uniform_int_distribution<int64_t> delay(0, one_write.count());
        for (int i = 0; i < rounds; ++i) {
            const std::map<std::string, fs::file_time_type> before = temporaries(folder);
            std::fflush(nullptr);
            const pid_t child = ::fork();
            if (child == 0)
                for (;;) write();
            if (child < 0) break;
            if (i % 2 == 0) {
                ::usleep(static_cast<useconds_t>(delay(random)));
            } else {
                const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (temporaries(folder) == before && std::chrono::steady_clock::now() < give_up)
                    ::usleep(200);
            }
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ++figures.kills;
            if (!whole()) ++figures.broken;
            const int found = static_cast<int>(temporaries(folder).size());
            figures.temporaries += found;
            figures.most_at_once = std::max(figures.most_at_once, found);
        }
        return figures;
    }
    // Prints the figures of the kills and of what the next write left, and checks them: no
    // broken file, and no temporary left after the next write.
    static void report(const char* what, const KillFigures& figures, const fs::path& folder) {
        const int after = static_cast<int>(temporaries(folder).size());
        std::printf(
            "[kill figures] %s: %d kills, %d broken files, %d temporaries found after them (at most %d "
            "at once), %d after the next write\n",
            what, figures.kills, figures.broken, figures.temporaries, figures.most_at_once, after);
        EXPECT_EQ(figures.kills, 40);
        EXPECT_EQ(figures.broken, 0);
        EXPECT_EQ(after, 0);
    }
    // Files beside the reader's files that are not theirs, hidden temporaries and "temp.!!!",
    // with the time each was last written.
    static std::map<std::string, fs::file_time_type> temporaries(const fs::path& folder) {
        std::map<std::string, fs::file_time_type> found;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            const std::string name = e.path().filename().string();
            if (name.front() == '.' || name == "temp.!!!") found[name] = fs::last_write_time(e.path(), ec);
        }
        return found;
    }
};

TEST_F(UserFileKills, ProjectSavesLeaveTheFileWholeAndTheNextSaveCleansUp) {
    start_book();
    PendingProjectFile = "D:\\program\\projects\\The Planets.kvq";
    slide_show().request(ProjectRequest::load);
    PendingProjectFile.clear();
    slide_show().Visible = true;
    p().advance(5);
    auto& w = slide_show();
    // A large project with a long note, so that a kill often falls inside a write.
    while (w.found_list.ListCount < 501) {
        w.found_list.AddItem("Saturn");
        ProjectPages(w.found_list.NewIndex) = std::string(150, 'h');
    }
    const fs::path folder = root_ / "program" / "projects";
    const std::string file = (folder / "The Planets.kvq").string();
    write_file(file, read_file(file) + "[Notes]\r\n\"Mars\"=" + std::string(200000, 'n') + "\r\n");
    std::string version[2];
    for (int v = 0; v < 2; ++v) {
        w.Text2.Text = std::string(v ? "Version B" : "Version A");
        ASSERT_TRUE(WRITE_PROJECT_FILE(ProjectFile, ProjectFile));
        version[v] = read_file(file);
    }
    const KillFigures figures = kill_while_writing(
        40, folder,
        [&] {
            static int i = 0;
            slide_show().Text2.Text = std::string(++i % 2 ? "Version B" : "Version A");
            WRITE_PROJECT_FILE(ProjectFile, ProjectFile);
        },
        [&] {
            const std::string now = read_file(file);
            return now == version[0] || now == version[1];
        });
    // The next save, from the window's Save button.
    w.Text2.Text = std::string("Version C");
    p().advance(5);
    p().click("slide_show.msave");
    EXPECT_EQ(ProjectChanged, 0);
    report("project saves", figures, folder);
    EXPECT_NE(read_file(file).find("name=Version C\r\n"), std::string::npos);
}

TEST_F(UserFileKills, NoteRemovalsLeaveTheFileWholeAndTheNextRemovalCleansUp) {
    start_book();
    const fs::path folder = root_ / "windows";
    const std::string file = windows_file("tolvar99.uat");
    // Many long notes of other pages, so that a kill often falls inside a write.
    std::string others = "[USERTEXT]\r\n";
    for (int i = 0; i < 300; ++i)
        others += "\"Page " + std::to_string(i) + "\"=" + std::string(1000, 'n') + "\r\n";
    write_file(file, others);
    const std::string without = others;
    const std::string with = others + "\"Saturn\"=rings\r\n";
    const KillFigures figures = kill_while_writing(
        40, folder,
        [&] {
            rt::write_profile_string("USERTEXT", "\"Saturn\"", "rings", WindowsDir + "tolvar99.uat");
            DELETE_FILE_ENTRY(WindowsDir, "tolvar99.uat", "Saturn");
        },
        [&] {
            const std::string now = read_file(file);
            return now == with || now == without;
        });
    // The next removal, as the reader makes it: the note of a page emptied in the note
    // window, and another page opened.
    write_file(file, with);
    open_page("Saturn");
    ASSERT_EQ(added_text().Text5.Text.get(), "rings");
    added_text().Text5.Text = std::string();
    open_page("Jupiter");
    report("note removals", figures, folder);
    EXPECT_EQ(read_file(file), without);
}

}  // namespace

// Temporaries that killed writers left beside the settings and bookmark files go when the
// program next starts, however rarely those files are saved; one of a running process stays.
TEST_F(UserFileKills, TemporariesOfEndedWritersGoAtTheNextStart) {
    prepare();
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended);
    const std::vector<std::string> left = {".tolvar99.ini.~" + dead + "-0.tmp",
                                           ".tolvar99.bok.~" + dead + "-7.tmp"};
    for (const std::string& name : left) write_file(windows_file(name), "half a file");
    const std::string running = ".tolvar99.uat.~1-0.tmp";  // process 1 runs as long as the machine
    write_file(windows_file(running), "being written");
    p().on_modal("vidstart", [](forms::Form& f) { f.unload(); });
    ASSERT_TRUE(start_and_show());
    for (const std::string& name : left) EXPECT_FALSE(fs::exists(windows_file(name))) << name;
    EXPECT_TRUE(fs::exists(windows_file(running)));
}
