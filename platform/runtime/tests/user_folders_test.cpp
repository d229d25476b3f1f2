#include "platform/runtime/user_folders.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/files.h"
#include "platform/runtime/fs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/profile.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;  // nobody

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
    mode_t old_umask_ = 022;
    std::vector<std::pair<std::string, std::string>> saved_;
};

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

// A file replaced whole keeps the mode it had, in the user's folders and elsewhere: wider
// for an author's shared file, narrower for one the user closed; a private file is 0600.
TEST_F(UserFolders, ARewriteKeepsTheModeItFound) {
    struct Case {
        const char* rel;
        mode_t before;
    } cases[] = {{"windows/shared.ini", 0664},
                 {"windows/closed.ini", 0400},
                 {"app/book.ini", 0644},
                 {"app/group.ini", 0660}};
    rt::windows_dir_linux();
    for (const Case& c : cases) {
        write(c.rel, "[s]\r\nk=1\r\n");
        fs::permissions(at(c.rel), fs::perms(c.before));
        EXPECT_TRUE(rt::write_profile_string("s", "k", "2", at(c.rel))) << c.rel;
        EXPECT_EQ(mode_of(c.rel), c.before) << c.rel;
        EXPECT_TRUE(rt::replace_file_contents(at(c.rel), "[s]\r\nk=3\r\n")) << c.rel;
        EXPECT_EQ(mode_of(c.rel), c.before) << c.rel;
    }
    EXPECT_TRUE(rt::replace_file_contents(at("app/book.ini"), "x", /*private_file=*/true));
    EXPECT_EQ(mode_of("app/book.ini"), 0600u);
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

}  // namespace
