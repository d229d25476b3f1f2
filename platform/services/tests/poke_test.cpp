#include "platform/services/poke.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/tests/test_support.h"

extern char** environ;

namespace services {
namespace {

using testing::EnvGuard;
using testing::TempDir;

// Long enough for a heavily loaded machine; the loops end as soon as the clients are done.
constexpr auto kPumpLimit = std::chrono::seconds(60);

class PokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        server_ = PokeServer::listen("tolvar99", "ddemsg", &why);
        ASSERT_TRUE(server_) << why;
    }
    // Runs the message loop until `count` titles came or the limit passed.
    std::vector<std::string> pump(size_t count) {
        std::vector<std::string> got;
        const auto deadline = std::chrono::steady_clock::now() + kPumpLimit;
        while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
            for (auto& t : server_->poll()) got.push_back(t);
            if (got.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return got;
    }
    // Sends raw bytes as a client would and gives the reply.
    static std::string send_raw(const std::string& path, const std::string& bytes, bool close_write = true) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // A server that stops polling must not leave the client thread blocked for ever.
        timeval limit{30, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        // By the program's own address: a path longer than an address holds (a long
        // temporary folder) is reached as the program reaches it.
        const SocketAddress addr(path);
        if (!addr.ok() || ::connect(fd, addr.get(), addr.size()) != 0) {
            ::close(fd);
            return "no connection";
        }
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        if (close_write) ::shutdown(fd, SHUT_WR);
        char buf[16] = {};
        ssize_t n = ::recv(fd, buf, sizeof buf - 1, 0);
        ::close(fd);
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    }

    TempDir runtime_;
    EnvGuard xdg_{"XDG_RUNTIME_DIR", runtime_.path()};
    std::unique_ptr<PokeServer> server_;
};

TEST_F(PokeTest, SocketIsPrivateToTheUser) {
    struct stat st {};
    ASSERT_EQ(::stat(server_->path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((runtime_ / "tolvar99").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(server_->path(), runtime_ / "tolvar99/tolvar99.ddemsg");
}

TEST_F(PokeTest, ClientProgramPokesATitleFromASecondProcess) {
    const std::string client = std::string(TOLVAR_BINARY_DIR) + "/tools/poke/tolvar-poke";
    ASSERT_EQ(::access(client.c_str(), X_OK), 0) << client;
    std::vector<char*> argv = {const_cast<char*>(client.c_str()), const_cast<char*>("Caf\xC3\xA9 Society"),
                               nullptr};
    pid_t pid;
    ASSERT_EQ(::posix_spawn(&pid, client.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    auto titles = pump(1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(titles, std::vector<std::string>{"Caf\xE9 Society"});
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// --help and --version are answered by the client itself, with the viewer running: nothing
// reaches the viewer. After "--" the same words are a title like any other.
TEST_F(PokeTest, ClientProgramAnswersHelpAndVersionWithoutPoking) {
    const std::string client = std::string(TOLVAR_BINARY_DIR) + "/tools/poke/tolvar-poke";
    const std::string out = runtime_.path() + "/out.txt";
    auto run = [&](std::vector<std::string> args, bool poked) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv = {const_cast<char*>(client.c_str())};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid;
        EXPECT_EQ(::posix_spawn(&pid, client.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        std::vector<std::string> titles = poked ? pump(1) : std::vector<std::string>{};
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        for (auto& t : server_->poll()) titles.push_back(t);
        return std::make_pair(testing::read_file(out), titles);
    };
    auto [version, none] = run({"--version"}, false);
    EXPECT_EQ(version.rfind("tolvar-poke ", 0), 0u) << version;
    EXPECT_TRUE(none.empty());
    auto [help, still_none] = run({"Jupiter", "--help"}, false);
    EXPECT_EQ(help.rfind("Usage: tolvar-poke", 0), 0u) << help;
    EXPECT_TRUE(still_none.empty());
    auto [quiet, titles] = run({"--", "--version"}, true);
    EXPECT_EQ(quiet, "");
    EXPECT_EQ(titles, std::vector<std::string>{"--version"});
}

// The client's command line. Before "--" a word that starts with "-" is an option: one the
// client does not know, and --server or --topic without a name, are a wrong command line
// (status 2, the reason on standard error) and nothing reaches the viewer. A title that
// starts with "-" goes after "--"; a title with no option before it is poked as it was.
TEST_F(PokeTest, ClientProgramRefusesAWrongCommandLine) {
    const std::string client = std::string(TOLVAR_BINARY_DIR) + "/tools/poke/tolvar-poke";
    const std::string errors = runtime_.path() + "/errors.txt";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* said;                 // in what it wrote on standard error
        std::vector<std::string> titles;  // what reached the viewer
    } cases[] = {
        {{"--bogus"}, 2, "unknown option \"--bogus\"", {}},
        {{"-x"}, 2, "unknown option \"-x\"", {}},
        {{"-"}, 2, "unknown option \"-\"", {}},
        {{"Jupiter", "--bogus"}, 2, "unknown option \"--bogus\"", {}},
        {{"Jupiter", "--server"}, 2, "--server needs a name", {}},
        {{"Jupiter", "--topic"}, 2, "--topic needs a name", {}},
        {{"--"}, 2, "Usage: tolvar-poke", {}},
        {{"--", "--bogus"}, 0, "", {"--bogus"}},
        {{"--", "-ology", "-x"}, 0, "", {"-ology -x"}},
        {{"--topic", "ddemsg", "Mars", "--", "--server"}, 0, "", {"Mars --server"}},
        {{"Saturn", "V"}, 0, "", {"Saturn V"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : std::string()));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv = {const_cast<char*>(client.c_str())};
        for (std::string& a : c.args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid;
        ASSERT_EQ(::posix_spawn(&pid, client.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The viewer's end answers while the client runs, so that a poke never waits.
        std::vector<std::string> titles;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + kPumpLimit;
        while (::waitpid(pid, &status, WNOHANG) != pid) {
            for (auto& t : server_->poll()) titles.push_back(t);
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (auto& t : server_->poll()) titles.push_back(t);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status;
        const std::string said = testing::read_file(errors);
        if (*c.said)
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        else
            EXPECT_EQ(said, "");
        EXPECT_EQ(titles, c.titles);
    }
}

TEST_F(PokeTest, TextIsCleanedAndConvertedToWindows1252) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Solar System\r\n", "Solar System"},
        {std::string("Ma\0rs\n", 6), "Mars"},
        {"\xE2\x82\xAC price", "\x80 price"},
        {"\xE6\x97\xA5 sun", "? sun"},
    };
    for (const auto& [text, expected] : cases) {
        const std::string& sent = text;  // a plain name: lambdas capture no structured binding
        std::thread client([&] { EXPECT_EQ(send_raw(server_->path(), sent), "OK\n"); });
        auto titles = pump(1);
        client.join();
        EXPECT_EQ(titles, std::vector<std::string>{expected});
    }
}

TEST_F(PokeTest, OversizedAndBinaryPeersAreCutOffAndTheServerGoesOn) {
    std::atomic<int> done{0};
    std::thread big([&] {
        EXPECT_NE(send_raw(server_->path(), std::string(10 << 20, 'A')), "OK\n");
        ++done;
    });
    std::thread garbage([&] {
        EXPECT_EQ(send_raw(server_->path(), std::string("\xff\xfe\x00\x80\xc3", 5)), "ERR\n");
        ++done;
    });
    std::thread just_over([&] {
        EXPECT_EQ(send_raw(server_->path(), std::string(kMaxPoke + 1, 'B')), "ERR\n");
        ++done;
    });
    std::vector<std::string> none;
    const auto deadline = std::chrono::steady_clock::now() + kPumpLimit;
    while (done < 3 && std::chrono::steady_clock::now() < deadline) {
        for (auto& t : server_->poll()) none.push_back(t);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    big.join();
    garbage.join();
    just_over.join();
    EXPECT_TRUE(none.empty());
    std::thread good([&] { EXPECT_TRUE(poke("tolvar99", "ddemsg", "Earth").ok()); });
    auto titles = pump(1);
    good.join();
    EXPECT_EQ(titles, std::vector<std::string>{"Earth"});
}

// The server is polled until the silent peer's wait for it has ended.
TEST_F(PokeTest, ASilentPeerIsDroppedAfterTheIdleTime) {
    server_->set_idle_timeout(std::chrono::milliseconds(50));
    std::atomic<bool> done{false};
    std::thread silent([&] {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        timeval limit{30, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        const SocketAddress addr(server_->path());
        ASSERT_TRUE(addr.ok()) << addr.why();
        ASSERT_EQ(::connect(fd, addr.get(), addr.size()), 0);
        char c;
        EXPECT_EQ(::recv(fd, &c, 1, 0), 0);  // the server hangs up
        done = true;
        ::close(fd);
    });
    const auto deadline = std::chrono::steady_clock::now() + kPumpLimit;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        server_->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    silent.join();
}

TEST_F(PokeTest, ASecondServerIsRefusedAndALeftOverSocketIsReplaced) {
    std::string why;
    EXPECT_FALSE(PokeServer::listen("tolvar99", "ddemsg", &why));
    EXPECT_NE(why.find("already"), std::string::npos) << why;
    // A socket file left by a program that ended (bound, never listening).
    server_.reset();
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const SocketAddress addr(runtime_ / "tolvar99/tolvar99.ddemsg");
    ASSERT_TRUE(addr.ok()) << addr.why();
    ASSERT_EQ(::bind(fd, addr.get(), addr.size()), 0);
    ::close(fd);
    server_ = PokeServer::listen("tolvar99", "ddemsg", &why);
    ASSERT_TRUE(server_) << why;
}

TEST(Poke, NoRunningProgramIsNoServer) {
    TempDir runtime;
    EnvGuard xdg("XDG_RUNTIME_DIR", runtime.path());
    EXPECT_EQ(poke("tolvar99", "ddemsg", "Mars").status, PokeStatus::NoServer);
    EXPECT_FALSE(poke_socket_path("../x", "ddemsg"));
}

TEST(Poke, RuntimeFolderOfAnotherShapeIsRefused) {
    TempDir runtime;
    EnvGuard xdg("XDG_RUNTIME_DIR", runtime.path());
    testing::write_file(runtime / "tolvar99", "not a folder");
    std::string why;
    EXPECT_FALSE(PokeServer::listen("tolvar99", "ddemsg", &why));
    EXPECT_FALSE(why.empty());
}

// A runtime folder deep in a long temporary folder, the socket's path longer than a socket's
// address holds (108 bytes): the server listens there all the same, its socket private to the
// user, and the client program pokes a title to it from another process. A second server is
// refused there as anywhere, and the socket goes with its server.
TEST(Poke, ASocketPathLongerThanAnAddressIsServed) {
    TempDir runtime;
    const std::string deep = runtime / std::string(120, 'd');
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    EnvGuard xdg("XDG_RUNTIME_DIR", deep);
    std::string why;
    auto server = PokeServer::listen("tolvar99", "ddemsg", &why);
    ASSERT_TRUE(server) << why;
    const std::string path = deep + "/tolvar99/tolvar99.ddemsg";
    EXPECT_EQ(server->path(), path);
    EXPECT_GT(path.size(), sizeof(sockaddr_un::sun_path));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string client = std::string(TOLVAR_BINARY_DIR) + "/tools/poke/tolvar-poke";
    std::vector<char*> argv = {const_cast<char*>(client.c_str()), const_cast<char*>("Neptune"), nullptr};
    pid_t pid;
    ASSERT_EQ(::posix_spawn(&pid, client.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    std::vector<std::string> titles;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kPumpLimit;
    while (::waitpid(pid, &status, WNOHANG) != pid && std::chrono::steady_clock::now() < deadline) {
        for (auto& t : server->poll()) titles.push_back(t);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(titles, std::vector<std::string>{"Neptune"});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_FALSE(PokeServer::listen("tolvar99", "ddemsg", &why));
    EXPECT_NE(why.find("already"), std::string::npos) << why;
    server.reset();
    EXPECT_NE(::lstat(path.c_str(), &st), 0);
}

}  // namespace
}  // namespace services
