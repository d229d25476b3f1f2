#include "platform/runtime/user_folders.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "platform/runtime/files.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/profile.h"
#include "temp_folder.h"

using rt_test::error_of;

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;  // nobody

// What another user, a link or a pipe put in one of the user's own folders while it was open to
// others (another user's file needs root to plant: skipped without it). Each holds a second
// key beside the one a writer sets.
enum class Planted { theirs, link, pipe };
struct PlantedKind {
    Planted kind;
    const char* name;
    const char* why;
};
constexpr PlantedKind kPlanted[] = {{Planted::theirs, "another user's file", "it belongs to another user"},
                                    {Planted::link, "a link", "it is a link"},
                                    {Planted::pipe, "a pipe", "it is a named pipe, not a file"}};
constexpr const char* kForged = "[s]\r\nk=planted\r\nforged=1\r\n";

class UserFolders : public rt_test::TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        old_umask_ = ::umask(022);
        for (const char* name : {"HOME", "XDG_DATA_HOME", "TOLVAR_WINDOWS_DIR", "TMPDIR"})
            if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
    }
    void TearDown() override {
        ::umask(old_umask_);
        for (const char* name : {"HOME", "XDG_DATA_HOME", "TOLVAR_WINDOWS_DIR", "TMPDIR"}) ::unsetenv(name);
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
        TempFolder::TearDown();
    }
    mode_t mode_of(const std::string& rel) const {
        struct stat st {};
        return ::stat(at(rel).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    uid_t owner_of(const std::string& path) const {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_uid;
    }
    // The file `rel` made anew by each of the run time's writers.
    static std::vector<std::pair<const char*, std::function<void(const std::string&)>>> writers() {
        return {
            {"replace_file_contents", [](const std::string& p) { rt::replace_file_contents(p, "x"); }},
            {"write_profile_string",
             [](const std::string& p) { rt::write_profile_string("s", "k", "v", p); }},
            {"Open For Output",
             [](const std::string& p) {
                 rt::Open(p, rt::OpenMode::Output, 1);
                 rt::Close(1);
             }},
            {"Open For Append",
             [](const std::string& p) {
                 rt::Open(p, rt::OpenMode::Append, 1);
                 rt::Close(1);
             }},
            {"Open For Binary",
             [](const std::string& p) {
                 rt::Open(p, rt::OpenMode::Binary, 1);
                 rt::Close(1);
             }},
        };
    }
    // Puts `kind` at `rel` (a link leads to "elsewhere/NAME", which holds the forged text);
    // false when it cannot be planted here.
    bool plant(const std::string& rel, Planted kind) {
        const std::string name = fs::path(rel).filename().string();
        switch (kind) {
            case Planted::theirs:
                if (::geteuid() != 0) return false;
                write(rel, kForged);
                fs::permissions(at(rel), fs::perms(0666));
                return ::chown(at(rel).c_str(), kOtherUser, kOtherUser) == 0;
            case Planted::link:
                write("elsewhere/" + name, kForged);
                fs::create_symlink(at("elsewhere/" + name), at(rel));
                return true;
            case Planted::pipe:
                return ::mkfifo(at(rel).c_str(), 0666) == 0;
        }
        return false;
    }
    // What stands at `rel`, not followed: its type, owner, mode and (a file's) contents.
    std::string what_stands(const std::string& rel) const {
        struct stat st {};
        if (::lstat(at(rel).c_str(), &st) != 0) return "nothing";
        const std::string kind = S_ISREG(st.st_mode)    ? "file " + read(rel)
                                 : S_ISLNK(st.st_mode)  ? "link to " + fs::read_symlink(at(rel)).string()
                                 : S_ISFIFO(st.st_mode) ? "pipe"
                                                        : "other";
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", st.st_mode & 07777);
        return kind + " of " + std::to_string(st.st_uid) + ", " + mode;
    }
    // The test's folder emptied, its Windows folder held anew.
    void fresh_windows_folder() {
        fs::remove_all(root_);
        fs::create_directories(at("app"));
        rt::reset_paths();
        rt::set_app_path(at("app"));
        rt::set_windows_dir(at("windows"));
        rt::windows_dir_linux();
    }
    static std::vector<std::string> passed_over() {
        std::vector<std::string> out;
        for (const rt::PassedOverFile& f : rt::take_passed_over_files()) out.push_back(f.path + ": " + f.why);
        return out;
    }
    mode_t old_umask_ = 022;
    std::vector<std::pair<std::string, std::string>> saved_;
};

// Nothing of what is not the user's in their own folder is read, listed or removed, and nothing
// holds a reader up (a pipe nobody writes); the user's own file beside it is read and listed as
// ever. Each is told once, however often it is met.
TEST_F(UserFolders, WhatIsNotTheUsersInTheirOwnFolderIsNeitherReadNorListed) {
    for (const PlantedKind& k : kPlanted) {
        SCOPED_TRACE(k.name);
        fresh_windows_folder();
        write("windows/mine.ini", "[s]\r\nk=mine\r\n");
        if (!plant("windows/planted.ini", k.kind)) continue;
        const std::string before = what_stands("windows/planted.ini");
        const std::string file = rt::windows_dir() + "\\planted.ini";
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(rt::profile_string("s", "forged", "none", file), "none");
            EXPECT_TRUE(rt::profile_keys("s", file).empty());
            EXPECT_EQ(rt::read_file_contents(file), std::nullopt);
            EXPECT_EQ(error_of([&] { rt::Open(file, rt::OpenMode::Input, 1); }), 53);
            EXPECT_EQ(error_of([&] { rt::Open(file, rt::OpenMode::Binary, 1, 0, rt::OpenAccess::Read); }),
                      53);
            EXPECT_EQ(error_of([&] { rt::FileLen(file); }), 53);
            EXPECT_EQ(rt::file_kind(file), rt::FileKind::none);
            EXPECT_EQ(rt::Dir(file), "");
            EXPECT_EQ(rt::Dir(rt::windows_dir() + "\\*.ini"), "mine.ini");
            EXPECT_EQ(rt::Dir(), "");
            EXPECT_EQ(rt::map_path(rt::windows_dir() + "\\PLANTED.INI"), at("windows/PLANTED.INI"));
            EXPECT_EQ(error_of([&] { rt::Kill(file); }), 53);
        }
        EXPECT_EQ(rt::profile_string("s", "k", "", rt::windows_dir() + "\\mine.ini"), "mine");
        EXPECT_EQ(what_stands("windows/planted.ini"), before);
        EXPECT_EQ(passed_over(), std::vector<std::string>{at("windows/planted.ini") + ": " + k.why});
    }
}

// The lines "[s]" and "k=v" printed into `path` opened in `mode`.
void print_lines(const std::string& path, rt::OpenMode mode) {
    rt::Open(path, mode, 1);
    rt::Print(1, {"[s]"});
    rt::Print(1, {"k=v"});
    rt::Close(1);
}

// Each writer of the run time puts the user's own file (0600, holding what it wrote and nothing
// of the planted one) where something not theirs stood, which it first moves aside whole to
// "NAME.set-aside"; a link's file stays as it was. It is told once.
TEST_F(UserFolders, AWriteSetsAsideWhatIsNotTheUsersAndPutsTheirOwnInItsPlace) {
    const std::pair<const char*, std::function<void(const std::string&)>> writers[] = {
        {"replace_file_contents",
         [](const std::string& p) { rt::replace_file_contents(p, "[s]\r\nk=v\r\n"); }},
        {"write_profile_string", [](const std::string& p) { rt::write_profile_string("s", "k", "v", p); }},
        {"Open For Output", [](const std::string& p) { print_lines(p, rt::OpenMode::Output); }},
        {"Open For Append", [](const std::string& p) { print_lines(p, rt::OpenMode::Append); }},
        {"Open For Binary",
         [](const std::string& p) {
             rt::Open(p, rt::OpenMode::Binary, 1);
             rt::Put(1, 1, std::string("[s]\r\nk=v\r\n"));
             rt::Close(1);
         }},
        {"FileCopy", [](const std::string& p) { rt::FileCopy("C:\\source.ini", p); }},
        {"Name", [](const std::string& p) { rt::Name(rt::windows_dir() + "\\moved.ini", p); }},
    };
    for (const PlantedKind& k : kPlanted) {
        for (const auto& writer : writers) {
            const auto& write_it = writer.second;
            SCOPED_TRACE(std::string(k.name) + ", " + writer.first);
            fresh_windows_folder();
            write("app/source.ini", "[s]\r\nk=v\r\n");
            write("windows/moved.ini", "[s]\r\nk=v\r\n");
            fs::permissions(at("windows/moved.ini"), fs::perms(0600));
            if (!plant("windows/planted.ini", k.kind)) continue;
            const std::string before = what_stands("windows/planted.ini");
            EXPECT_EQ(error_of([&] { write_it(rt::windows_dir() + "\\planted.ini"); }), 0);
            EXPECT_EQ(what_stands("windows/planted.ini"),
                      "file [s]\r\nk=v\r\n of " + std::to_string(::geteuid()) + ", 0600");
            EXPECT_EQ(what_stands("windows/planted.ini.set-aside"), before);
            if (k.kind == Planted::link) EXPECT_EQ(read("elsewhere/planted.ini"), kForged);
            EXPECT_EQ(passed_over(), std::vector<std::string>{at("windows/planted.ini") + ": " + k.why});
            // Met again under the name it was set aside to, it is not told again.
            EXPECT_EQ(rt::Dir(rt::windows_dir() + "\\planted.*"), "planted.ini");
            EXPECT_EQ(rt::Dir(), "");
            EXPECT_TRUE(passed_over().empty());
        }
    }
}

// A second thing set aside in the same place takes the next name, never over the first.
TEST_F(UserFolders, WhatIsSetAsideNeverReplacesWhatWasSetAsideBefore) {
    rt::windows_dir_linux();
    const std::string file = rt::windows_dir() + "\\planted.ini";
    ASSERT_TRUE(plant("windows/planted.ini", Planted::pipe));
    ASSERT_TRUE(rt::replace_file_contents(file, "one"));
    ASSERT_TRUE(plant("windows/elsewhere.ini", Planted::link));
    fs::rename(at("windows/elsewhere.ini"), at("windows/planted.ini"));
    ASSERT_TRUE(rt::replace_file_contents(file, "two"));
    EXPECT_EQ(what_stands("windows/planted.ini.set-aside").substr(0, 4), "pipe");
    EXPECT_EQ(what_stands("windows/planted.ini.set-aside-2").substr(0, 7), "link to");
    EXPECT_EQ(read("windows/planted.ini"), "two");
    EXPECT_EQ(passed_over().size(), 2u);
}

// A file of the user's that a writer writes again in place (Append, Binary) is theirs alone
// afterwards, as one replaced whole is.
TEST_F(UserFolders, AFileWrittenInPlaceInAnOwnFolderIsTheUsersAlone) {
    rt::windows_dir_linux();
    const std::pair<const char*, rt::OpenMode> writers[] = {{"append.txt", rt::OpenMode::Append},
                                                            {"binary.dat", rt::OpenMode::Binary}};
    for (const auto& [name, mode] : writers) {
        SCOPED_TRACE(name);
        write(std::string("windows/") + name, "old");
        fs::permissions(at(std::string("windows/") + name), fs::perms(0644));
        rt::Open(rt::windows_dir() + "\\" + name, mode, 1);
        rt::Close(1);
        EXPECT_EQ(mode_of(std::string("windows/") + name), 0600u);
        EXPECT_EQ(read(std::string("windows/") + name), "old");
    }
    EXPECT_TRUE(passed_over().empty());
}

// Every writer makes a new file in one of the user's own folders (the Windows folder, one
// added, one while an OwnFolder lives) the user's alone; elsewhere (a book's folder) with the
// usual mode.
TEST_F(UserFolders, NewFilesInTheUsersOwnFoldersAreTheirsAlone) {
    fs::create_directories(at("app/projects"));
    fs::create_directories(at("mine"));
    fs::create_directories(at("kept"));
    rt::windows_dir_linux();
    rt::add_own_folder(at("mine/"));  // another spelling of the folder
    for (const auto& [name, write] : writers()) {
        SCOPED_TRACE(name);
        const std::string file = std::string(name) + ".txt";
        write(rt::windows_dir() + "\\" + file);
        write(at("mine/" + file));
        write("C:\\projects\\" + file);
        {
            const rt::OwnFolder own(at("kept"));
            write(at("kept/" + file));
        }
        write(at("kept/after " + file));
        EXPECT_EQ(mode_of("windows/" + file), 0600u);
        EXPECT_EQ(mode_of("mine/" + file), 0600u);
        EXPECT_EQ(mode_of("kept/" + file), 0600u);
        EXPECT_EQ(mode_of("app/projects/" + file), 0644u);
        EXPECT_EQ(mode_of("kept/after " + file), 0644u);
    }
}

// A file replaced whole keeps the mode it had outside the user's own folders: wider for an
// author's shared file, narrower for one the user closed; a private file is 0600. In the
// user's own folders a replaced file is the user's 0600 whatever it was.
TEST_F(UserFolders, ARewriteKeepsTheModeItFoundOutsideTheUsersOwnFolders) {
    struct Case {
        const char* rel;
        mode_t before, after;
    } cases[] = {{"windows/shared.ini", 0664, 0600},
                 {"windows/closed.ini", 0400, 0600},
                 {"app/book.ini", 0644, 0644},
                 {"app/group.ini", 0660, 0660}};
    rt::windows_dir_linux();
    for (const Case& c : cases) {
        write(c.rel, "[s]\r\nk=1\r\n");
        fs::permissions(at(c.rel), fs::perms(c.before));
        EXPECT_TRUE(rt::write_profile_string("s", "k", "2", at(c.rel))) << c.rel;
        EXPECT_EQ(mode_of(c.rel), c.after) << c.rel;
        fs::permissions(at(c.rel), fs::perms(c.before));
        EXPECT_TRUE(rt::replace_file_contents(at(c.rel), "[s]\r\nk=3\r\n")) << c.rel;
        EXPECT_EQ(mode_of(c.rel), c.after) << c.rel;
    }
    EXPECT_TRUE(rt::replace_file_contents(at("app/book.ini"), "x", /*private_file=*/true));
    EXPECT_EQ(mode_of("app/book.ini"), 0600u);
}

// A file that stood in one of the user's own folders before it was closed to others (another
// user's, of mode 0606 where the folder let them in) lends nothing to the file written in its
// place: each writer leaves the user's own file, 0600. Its owner needs root to plant.
TEST_F(UserFolders, AFilePlantedInAnOwnFolderIsReplacedByTheUsersOwn) {
    fs::create_directories(at("mine"));
    fs::permissions(at("mine"), fs::perms(0777));
    write("app/source.txt", "copied");
    const std::pair<const char*, std::function<void(const std::string&)>> replacers[] = {
        {"replace_file_contents", [](const std::string& p) { rt::replace_file_contents(p, "x"); }},
        {"write_profile_string", [](const std::string& p) { rt::write_profile_string("s", "k", "v", p); }},
        {"Open For Output",
         [](const std::string& p) {
             rt::Open(p, rt::OpenMode::Output, 1);
             rt::Print(1, {"x"});
             rt::Close(1);
         }},
        {"FileCopy", [](const std::string& p) { rt::FileCopy("C:\\source.txt", p); }},
    };
    for (const auto& [name, replace] : replacers) {
        SCOPED_TRACE(name);
        const std::string file = std::string(name) + ".ini";
        write("mine/" + file, "[s]\r\nk=planted\r\n");
        if (::geteuid() == 0) ASSERT_EQ(::chown(at("mine/" + file).c_str(), kOtherUser, kOtherUser), 0);
        fs::permissions(at("mine/" + file), fs::perms(0606));
        ASSERT_TRUE(rt::add_own_folder(at("mine")));
        replace(at("mine/" + file));
        EXPECT_EQ(read("mine/" + file).find("planted"), std::string::npos) << read("mine/" + file);
        EXPECT_EQ(mode_of("mine/" + file), 0600u);
        EXPECT_EQ(owner_of(at("mine/" + file)), ::geteuid());
    }
    EXPECT_EQ(mode_of("mine"), 0700u);
}

// A rewrite keeps the file's group; where its writer may not give the new file that group (a
// group it is not in), the group loses its rights rather than the writer's own group gaining
// them. The second needs a user who is not in the file's group: as root, the user nobody.
TEST_F(UserFolders, ARewriteOpensTheFileToNoOtherGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give files another group and run as nobody";
    write("app/group.ini", "a");
    ASSERT_EQ(::chown(at("app/group.ini").c_str(), 0, kOtherUser), 0);
    fs::permissions(at("app/group.ini"), fs::perms(0640));
    ASSERT_TRUE(rt::replace_file_contents(at("app/group.ini"), "b"));
    struct stat st {};
    ASSERT_EQ(::stat(at("app/group.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, kOtherUser);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // As nobody, in a folder of nobody's, a file of nobody's whose group is root's.
    fs::create_directories(at("nobody"));
    write("nobody/group.ini", "a");
    for (const char* p : {"nobody", "nobody/group.ini"}) ASSERT_EQ(::chown(at(p).c_str(), kOtherUser, 0), 0);
    fs::permissions(at("nobody/group.ini"), fs::perms(0640));
    fs::permissions(root_, fs::perms::others_exec, fs::perm_options::add);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(kOtherUser) == 0 &&
                        ::setuid(kOtherUser) == 0 && rt::replace_file_contents(at("nobody/group.ini"), "b");
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read("nobody/group.ini"), "b");
    EXPECT_EQ(mode_of("nobody/group.ini"), 0600u);
}

// Folders are made 0700 with the missing folders above them; those that were there keep their
// modes.
TEST_F(UserFolders, MadeFoldersAreTheUsersAlone) {
    fs::create_directories(at("home"));
    fs::permissions(at("home"), fs::perms(0755));
    ASSERT_TRUE(rt::make_own_folders(at("home/.local/share/tolvar99")));
    EXPECT_EQ(mode_of("home"), 0755u);
    for (const char* made : {"home/.local", "home/.local/share", "home/.local/share/tolvar99"})
        EXPECT_EQ(mode_of(made), 0700u) << made;
    write("file", "x");
    EXPECT_FALSE(rt::make_own_folders(at("file")));
    EXPECT_FALSE(rt::make_own_folders(at("file/below")));
}

// A private folder is taken only when it is a folder of the user's (closed to others if it was
// open); one another user made first, a link or a file are refused, and say why.
TEST_F(UserFolders, APrivateFolderIsRefusedUnlessItIsTheUsers) {
    fs::create_directories(at("open"));
    fs::permissions(at("open"), fs::perms(0777));
    write("file", "x");
    fs::create_directory_symlink(at("open"), at("link"));
    struct Case {
        const char* rel;
        const char* why;  // "" when taken
    } cases[] = {
        {"new", ""},
        {"open", ""},
        {"link", " is not a folder"},
        {"file", " is not a folder"},
        {"missing/below", "cannot create "},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(rt::private_folder(at(c.rel), &why), *c.why == '\0') << c.rel;
        if (*c.why) {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            EXPECT_NE(why.find(at(c.rel)), std::string::npos) << why;
        } else {
            EXPECT_EQ(mode_of(c.rel), 0700u) << c.rel;
        }
    }
    if (::geteuid() == 0) {
        fs::create_directories(at("theirs"));
        fs::permissions(at("theirs"), fs::perms(0777));
        ASSERT_EQ(::chown(at("theirs").c_str(), kOtherUser, kOtherUser), 0);
        std::string why;
        EXPECT_FALSE(rt::private_folder(at("theirs"), &why));
        EXPECT_EQ(why, at("theirs") + " belongs to another user");
        EXPECT_EQ(mode_of("theirs"), 0777u);
    }
    ::setenv("TMPDIR", at("tmp").c_str(), 1);
    fs::create_directories(at("tmp"));
    const std::string mine = at("tmp/tolvar99-" + std::to_string(::geteuid()));
    EXPECT_EQ(rt::private_temp_folder(), mine);
    EXPECT_EQ(mode_of("tmp/tolvar99-" + std::to_string(::geteuid())), 0700u);
}

// The home folder: $HOME when it is an absolute path, else the password database's.
TEST_F(UserFolders, TheHomeFolderWithoutHomeIsThePasswordDatabases) {
    const passwd* entry = ::getpwuid(::geteuid());
    const std::string listed = entry && fs::is_directory(entry->pw_dir) ? entry->pw_dir : "";
    struct Case {
        const char* home;  // null: unset
        std::string expected;
    } cases[] = {
        {"/somewhere/else", "/somewhere/else"}, {nullptr, listed}, {"", listed}, {"relative", listed}};
    for (const Case& c : cases) {
        if (c.home)
            ::setenv("HOME", c.home, 1);
        else
            ::unsetenv("HOME");
        EXPECT_EQ(rt::home_folder(), c.expected) << (c.home ? c.home : "(unset)");
    }
}

// The Windows folder in the home's data folder: made with the folders above it, 0700. A data
// folder that another user made first is refused, and the Windows folder is then a new private
// one for this run alone, outside it.
TEST_F(UserFolders, AWindowsFolderAnotherUserMadeIsRefused) {
    ::unsetenv("TOLVAR_WINDOWS_DIR");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", at("home").c_str(), 1);
    ::setenv("TMPDIR", at("tmp").c_str(), 1);
    fs::create_directories(at("home"));
    fs::create_directories(at("tmp"));
    rt::reset_paths();
    EXPECT_EQ(rt::windows_dir_linux(), at("home/.local/share/tolvar99/windows"));
    EXPECT_EQ(rt::windows_dir_refusal(), "");
    for (const char* made : {"home/.local", "home/.local/share", "home/.local/share/tolvar99",
                             "home/.local/share/tolvar99/windows"})
        EXPECT_EQ(mode_of(made), 0700u) << made;
    // A data folder an earlier version left open to others is closed; the folders above it,
    // which are not the program's, keep their modes.
    fs::permissions(at("home/.local/share"), fs::perms(0755));
    fs::permissions(at("home/.local/share/tolvar99"), fs::perms(0755));
    fs::permissions(at("home/.local/share/tolvar99/windows"), fs::perms(0755));
    rt::reset_paths();
    EXPECT_EQ(rt::windows_dir_linux(), at("home/.local/share/tolvar99/windows"));
    EXPECT_EQ(mode_of("home/.local/share/tolvar99"), 0700u);
    EXPECT_EQ(mode_of("home/.local/share"), 0755u);
    if (::geteuid() != 0) return;

    fs::remove_all(at("home/.local"));
    fs::create_directories(at("home/.local/share/tolvar99"));
    fs::permissions(at("home/.local/share/tolvar99"), fs::perms(0777));
    ASSERT_EQ(::chown(at("home/.local/share/tolvar99").c_str(), kOtherUser, kOtherUser), 0);
    rt::reset_paths();
    const std::string folder = rt::windows_dir_linux();
    EXPECT_EQ(rt::windows_dir_refusal(), at("home/.local/share/tolvar99") + " belongs to another user");
    EXPECT_EQ(folder.rfind(at("tmp/tolvar99-0-"), 0), 0u) << folder;
    EXPECT_EQ(owner_of(folder), 0u);
    EXPECT_EQ(mode_of(folder.substr(root_.size() + 1)), 0700u);
    EXPECT_TRUE(fs::is_empty(at("home/.local/share/tolvar99")));
}

// Every reader and writer of the run time on the files directly in the folder `mine` (its
// path as the program names it, "notes.ini" and "old.txt" in it at the start), whose results
// must all be found in the folder `real`.
void reach_through(const std::string& mine, const std::function<std::string(const char*)>& real_file) {
    auto in = [&](const char* name) { return mine + "/" + name; };
    auto real = [&](const char* name) {
        std::ifstream f(real_file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(rt::profile_string("s", "k", "", in("notes.ini")), "mine");
    EXPECT_EQ(rt::read_file_contents(in("old.txt")), "old");
    EXPECT_EQ(rt::FileLen(in("old.txt")), 3);
    rt::Open(in("old.txt"), rt::OpenMode::Input, 1);
    EXPECT_EQ(rt::LineInput(1), "old");
    rt::Close(1);
    EXPECT_EQ(rt::Dir(in("forged.txt")), "");
    EXPECT_EQ(rt::Dir(in("*.txt")), "old.txt");
    EXPECT_EQ(rt::Dir(), "");

    EXPECT_TRUE(rt::write_profile_string("s", "k", "written", in("notes.ini")));
    EXPECT_EQ(real("notes.ini"), "[s]\r\nk=written\r\n");
    EXPECT_TRUE(rt::replace_file_contents(in("new.txt"), "new"));
    EXPECT_EQ(real("new.txt"), "new");
    rt::Open(in("out.txt"), rt::OpenMode::Output, 1);
    rt::Print(1, {"out"});
    rt::Close(1);
    EXPECT_EQ(real("out.txt"), "out\r\n");
    rt::Open(in("old.txt"), rt::OpenMode::Append, 1);
    rt::Print(1, {"er"});
    rt::Close(1);
    EXPECT_EQ(real("old.txt"), "older\r\n");
    rt::Open(in("binary.dat"), rt::OpenMode::Binary, 1);
    rt::Put(1, 1, std::string("bin"));
    rt::Close(1);
    EXPECT_EQ(real("binary.dat"), "bin");
    rt::FileCopy(in("new.txt"), in("copy.txt"));
    EXPECT_EQ(real("copy.txt"), "new");
    rt::Name(in("copy.txt"), in("renamed.txt"));
    EXPECT_EQ(real("renamed.txt"), "new");
    EXPECT_FALSE(fs::exists(real_file("copy.txt")));
    rt::Kill(in("renamed.txt"));
    EXPECT_FALSE(fs::exists(real_file("renamed.txt")));
    for (const char* name : {"notes.ini", "new.txt", "out.txt", "binary.dat"})
        EXPECT_EQ(fs::status(real_file(name)).permissions(), fs::perms(0600)) << name;
}

// The folders and files below `top` with their contents, links as their targets.
std::map<std::string, std::string> everything_below(const std::string& top) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(top)) {
        std::string what = e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string() : "";
        if (e.is_regular_file() && !e.is_symlink()) {
            std::ifstream f(e.path(), std::ios::binary);
            what.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
        out[e.path().string()] = what;
    }
    return out;
}

// One of the user's own folders, opened, and then swapped for a link to another folder (as
// another user may do where the folder above it is theirs, or the temporary folder has no
// sticky bit): every read and write of a file directly in it still reaches the folder that was
// opened, now under its new name, and the other folder is as it was. The folder opened by
// add_own_folder; the data folder above the Windows folder; the private temporary folder.
TEST_F(UserFolders, AFolderSwappedForALinkStillReachesTheFolderOpened) {
    ::unsetenv("TOLVAR_WINDOWS_DIR");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", at("home").c_str(), 1);
    ::setenv("TMPDIR", at("tmp").c_str(), 1);
    const std::string uid = std::to_string(::geteuid());
    struct Case {
        const char* swapped;                // the folder swapped for a link
        std::function<std::string()> open;  // opens it; the folder whose files are read
        const char* below;                  // that folder below the swapped one
    } cases[] = {
        {"mine",
         [&] {
             rt::add_own_folder(at("mine"));
             return at("mine");
         },
         ""},
        {"home/.local/share/tolvar99",
         [] {
             rt::set_windows_dir("");
             return rt::windows_dir_linux();
         },
         "/windows"},
        {"tmp/tolvar99-", [] { return rt::private_temp_folder(); }, ""},
    };
    for (Case& c : cases) {
        const std::string swapped =
            std::string(c.swapped) + (c.swapped[std::strlen(c.swapped) - 1] == '-' ? uid : "");
        SCOPED_TRACE(swapped);
        fs::remove_all(root_);
        fs::create_directories(at("home"));
        fs::create_directories(at("tmp"));
        fs::create_directories(at("mine"));
        fs::create_directories(at("app"));
        rt::reset_paths();
        rt::set_app_path(at("app"));
        const std::string folder = c.open();
        ASSERT_EQ(folder, at(swapped + c.below));
        write(swapped + c.below + "/notes.ini", "[s]\r\nk=mine\r\n");
        write(swapped + c.below + "/old.txt", "old");
        write("theirs" + std::string(c.below) + "/notes.ini", "[s]\r\nk=forged\r\n");
        write("theirs" + std::string(c.below) + "/old.txt", "forged");
        write("theirs" + std::string(c.below) + "/forged.txt", "forged");
        const auto theirs = everything_below(at("theirs"));
        fs::rename(at(swapped), at("moved"));
        fs::create_directory_symlink(at("theirs"), at(swapped));

        reach_through(folder,
                      [&](const char* name) { return at("moved" + std::string(c.below) + "/" + name); });
        EXPECT_EQ(everything_below(at("theirs")), theirs);
    }
}

// A folder above the Windows folder swapped for a link to another tree whose names differ only
// in case: a new file named in the Windows folder is still made in the folder opened, never
// matched without regard to case along the other tree.
TEST_F(UserFolders, ANewFileBelowASwappedFolderIsMadeInTheFolderOpened) {
    ::unsetenv("TOLVAR_WINDOWS_DIR");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", at("home").c_str(), 1);
    fs::create_directories(at("home"));
    rt::reset_paths();
    const std::string folder = rt::windows_dir_linux();
    ASSERT_EQ(folder, at("home/.local/share/tolvar99/windows"));
    fs::create_directories(at("theirs/Share/tolvar99/windows"));
    const auto theirs = everything_below(at("theirs"));
    fs::rename(at("home/.local"), at("moved"));
    fs::create_directory_symlink(at("theirs"), at("home/.local"));

    const std::string in_folder = rt::windows_form(folder);
    EXPECT_TRUE(rt::replace_file_contents(in_folder + "\\new.txt", "new"));
    rt::Open(in_folder + "\\NEW.TXT", rt::OpenMode::Append, 1);
    rt::Print(1, {"er"});
    rt::Close(1);
    EXPECT_EQ(rt::map_path(in_folder + "\\other.txt"), folder + "/other.txt");
    EXPECT_EQ(read("moved/share/tolvar99/windows/new.txt"), "newer\r\n");
    EXPECT_EQ(everything_below(at("theirs")), theirs);
}

// A folder taking kept work while an OwnFolder lives takes it only when it is the user's and
// no one else may write it: a folder open to all (as /tmp is) takes nothing, and a file
// written there fails; afterwards the folder is as any other again.
TEST_F(UserFolders, AFolderOthersMayWriteTakesNoKeptWork) {
    struct Case {
        const char* rel;
        mode_t mode;
        bool takes;
    } cases[] = {{"home", 0755, true}, {"shared", 01777, false}, {"group", 0775, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rel);
        fs::create_directories(at(c.rel));
        fs::permissions(at(c.rel), fs::perms(c.mode));
        const std::string file = at(std::string(c.rel) + "/kept.txt");
        {
            const rt::OwnFolder own(at(c.rel));
            EXPECT_EQ(rt::replace_file_contents(file, "kept"), c.takes);
        }
        EXPECT_EQ(fs::exists(file), c.takes);
        if (c.takes) EXPECT_EQ(mode_of(std::string(c.rel) + "/kept.txt"), 0600u);
        EXPECT_EQ(mode_of(c.rel), c.mode);
    }
}

// A link where the data folder or the Windows folder belongs (one the user made, or another
// user), or a data folder another user made, is refused: the refusal says why and names the
// variable that placed it (XDG_DATA_HOME where it is set, else HOME), and asking why makes
// nothing: the folder for this run alone is made only when the Windows folder is asked for.
TEST_F(UserFolders, ALinkForTheDataFolderIsRefusedNamingTheVariable) {
    ::unsetenv("TOLVAR_WINDOWS_DIR");
    ::setenv("TMPDIR", at("tmp").c_str(), 1);
    struct Case {
        const char* xdg;      // XDG_DATA_HOME, else HOME is "home"
        const char* planted;  // below the data home: a link to "elsewhere" in its place
        bool theirs;          // "elsewhere" and the link are another user's (needs root)
        const char* why;
    } cases[] = {
        {nullptr, "tolvar99", false, "home/.local/share/tolvar99 is not a folder"},
        {"xdg", "tolvar99", false, "xdg/tolvar99 is not a folder"},
        {"xdg", "tolvar99/windows", false, "xdg/tolvar99/windows is not a folder"},
        {nullptr, "tolvar99", true, "home/.local/share/tolvar99 belongs to another user"},
    };
    for (const Case& c : cases) {
        if (c.theirs && ::geteuid() != 0) continue;
        SCOPED_TRACE(c.why);
        fs::remove_all(root_);
        fs::create_directories(at("tmp"));
        fs::create_directories(at("elsewhere"));
        const std::string data_home = c.xdg ? at(c.xdg) : at("home/.local/share");
        fs::create_directories(fs::path(data_home + "/" + c.planted).parent_path());
        fs::create_directory_symlink(at("elsewhere"), data_home + "/" + c.planted);
        if (c.theirs) {
            ASSERT_EQ(::chown(at("elsewhere").c_str(), kOtherUser, kOtherUser), 0);
            ASSERT_EQ(::lchown((data_home + "/" + c.planted).c_str(), kOtherUser, kOtherUser), 0);
        }
        if (c.xdg)
            ::setenv("XDG_DATA_HOME", at(c.xdg).c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", at("home").c_str(), 1);
        rt::reset_paths();
        rt::set_windows_dir("");
        EXPECT_EQ(rt::windows_dir_refusal(), at(c.why));
        EXPECT_EQ(rt::windows_dir_refusal_variable(), c.xdg ? "XDG_DATA_HOME" : "HOME");
        EXPECT_TRUE(fs::is_empty(at("tmp")));
        EXPECT_TRUE(fs::is_empty(at("elsewhere")));
        const std::string alone = rt::windows_dir_linux();
        EXPECT_EQ(alone.rfind(at("tmp/tolvar99-" + std::to_string(::geteuid()) + "-"), 0), 0u) << alone;
        EXPECT_TRUE(rt::replace_file_contents(alone + "/tolvar99.ini", "x"));
        EXPECT_TRUE(fs::is_empty(at("elsewhere")));
    }
    // The private folder in the temporary folder, a link: refused, and nothing is kept there.
    fs::remove_all(root_);
    fs::create_directories(at("tmp"));
    fs::create_directories(at("elsewhere"));
    const std::string mine = at("tmp/tolvar99-" + std::to_string(::geteuid()));
    fs::create_directory_symlink(at("elsewhere"), mine);
    rt::reset_paths();
    std::string why;
    EXPECT_EQ(rt::private_temp_folder(&why), "");
    EXPECT_EQ(why, mine + " is not a folder");
    EXPECT_FALSE(rt::replace_file_contents(mine + "/kept.txt", "x"));
    EXPECT_TRUE(fs::is_empty(at("elsewhere")));
}

// The data folder is not made in a folder of another user's, as links lead to it: not in the
// folder XDG_DATA_HOME names when it is theirs, not below a link to their tree that took the
// place of a folder above it. The refusal names the data folder and their folder (the
// variable too), and nothing is made in theirs; nor is the private folder made in a temporary
// folder of theirs. Folders of root's and of the user's above it are fine: a home in a shared
// folder with the sticky bit or open to all, and a link the user made to a folder of their own.
// Folders of another user's need root to make: those cases are skipped without it.
TEST_F(UserFolders, ADataFolderInAFolderOfAnotherUsersIsRefused) {
    ::unsetenv("TOLVAR_WINDOWS_DIR");
    auto theirs = [this](const std::string& rel, mode_t mode) {
        fs::create_directories(at(rel));
        for (fs::path p = rel; !p.empty(); p = p.parent_path()) {
            fs::permissions(at(p.string()), fs::perms(mode));
            if (::chown(at(p.string()).c_str(), kOtherUser, kOtherUser) != 0) ADD_FAILURE() << p;
        }
    };
    struct Case {
        const char* name;
        bool xdg;  // XDG_DATA_HOME is "data home", else HOME is "home" (its data home ".local/share")
        const char* data_home;
        std::function<void()> lay_out;
        const char* in;  // the folder of another user's the refusal names; null when taken
    } cases[] = {
        {"XDG_DATA_HOME names their empty folder, open to all", true, "xdg", [&] { theirs("xdg", 0777); },
         "xdg"},
        {"a link to their tree in the place of ~/.local", false, "home/.local/share",
         [&] {
             theirs("tree/local/share", 0755);
             fs::create_directories(at("home"));
             fs::create_directory_symlink(at("tree/local"), at("home/.local"));
         },
         "tree/local/share"},
        {"a home in a shared folder with the sticky bit", false, "shared/.local/share",
         [&] {
             fs::create_directories(at("shared"));
             fs::permissions(at("shared"), fs::perms(01777));
         },
         nullptr},
        {"a home in a folder open to all", false, "open/home/.local/share",
         [&] {
             fs::create_directories(at("open/home"));
             fs::permissions(at("open"), fs::perms(0777));
         },
         nullptr},
        {"a link of the user's to a folder of their own", false, "home/.local/share",
         [&] {
             fs::create_directories(at("mine/local"));
             fs::create_directories(at("home"));
             fs::create_directory_symlink(at("mine/local"), at("home/.local"));
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.in && ::geteuid() != 0) continue;
        fs::remove_all(root_);
        fs::create_directories(at("tmp"));
        ::setenv("TMPDIR", at("tmp").c_str(), 1);
        c.lay_out();
        const std::string home = fs::path(c.data_home).parent_path().parent_path().string();
        if (c.xdg) {
            ::setenv("XDG_DATA_HOME", at(c.data_home).c_str(), 1);
            ::setenv("HOME", at("home").c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
            ::setenv("HOME", at(home).c_str(), 1);
        }
        rt::reset_paths();
        const std::string data = at(std::string(c.data_home) + "/tolvar99");
        if (c.in) {
            EXPECT_EQ(rt::windows_dir_refusal(),
                      data + " would lie in " + at(c.in) + ", a folder of another user's");
            EXPECT_EQ(rt::windows_dir_refusal_variable(), c.xdg ? "XDG_DATA_HOME" : "HOME");
            EXPECT_TRUE(fs::is_empty(at(c.in)));
            EXPECT_EQ(rt::windows_dir_linux().rfind(at("tmp/tolvar99-0-"), 0), 0u);
            EXPECT_TRUE(fs::is_empty(at(c.in)));
        } else {
            EXPECT_EQ(rt::windows_dir_refusal(), "");
            EXPECT_EQ(rt::windows_dir_linux(), data + "/windows");
            EXPECT_TRUE(fs::is_directory(data + "/windows"));
        }
    }
    if (::geteuid() != 0) return;
    // The private folder in a temporary folder of theirs.
    fs::remove_all(root_);
    theirs("tmp", 0777);
    ::setenv("TMPDIR", at("tmp").c_str(), 1);
    rt::reset_paths();
    std::string why;
    EXPECT_EQ(rt::private_temp_folder(&why), "");
    EXPECT_EQ(why, at("tmp/tolvar99-0") + " would lie in " + at("tmp") + ", a folder of another user's");
    EXPECT_TRUE(fs::is_empty(at("tmp")));
}

}  // namespace
