// Page pokes: another local program hands the running viewer a page title to open. This
// stands in for the DDE source topic ("ddemsg" of the server "tolvar99").
//
// The server listens on a local (AF_UNIX) socket <runtime folder>/<server>.<topic>
// (runtime folder: $XDG_RUNTIME_DIR/tolvar99, else the private /tmp/tolvar99-<uid>; see
// services::runtime_folder), mode 0600 inside a 0700 folder; a path longer than a socket's
// address holds is reached through a descriptor of the folder. A client connects, writes the
// title in UTF-8, shuts down its sending side and reads the reply "OK" or "ERR". The server
// accepts only peers of the same user, takes at most kMaxPoke bytes per message (a longer one
// is cut off and dropped), refuses text that is not UTF-8, strips line breaks, NULs and other
// control characters (refusing text that leaves nothing), and delivers the title as
// Windows-1252.
//
// Nothing blocks: the message loop watches fd() and calls poll(), which returns the
// titles received since the last call. The loop should also call poll() now and then
// (on a timer) so that a peer that connects and stays silent is dropped after the idle
// time.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

inline constexpr size_t kMaxPoke = 4096;

// The socket path for a server and topic, or nothing (with the reason) when the runtime
// folder cannot be had safely.
std::optional<std::string> poke_socket_path(std::string_view server, std::string_view topic,
                                            std::string* why = nullptr);

// The address of the local socket at `path`, for bind() and connect(). A path longer than an
// address holds (a runtime folder deep in a long temporary folder) is reached through a
// descriptor of its folder: /proc/self/fd/N/<name> names the same place for as long as the
// address lives.
class SocketAddress {
  public:
    explicit SocketAddress(const std::string& path);
    ~SocketAddress();
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    // False, with the reason, when the socket cannot be addressed.
    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&addr_); }
    socklen_t size() const { return sizeof addr_; }

  private:
    sockaddr_un addr_{};
    int folder_ = -1;
    bool ok_ = false;
    std::string why_;
};

// The text a received message delivers: nothing when it is not UTF-8; else the text
// without control characters, in Windows-1252.
std::optional<std::string> poke_text_from_message(std::string_view message);

class PokeServer {
  public:
    // Listens for `server`/`topic`; nothing (and the reason) when the socket cannot be
    // made or another live program serves it already. A socket left by a program that
    // ended is replaced.
    static std::unique_ptr<PokeServer> listen(std::string_view server, std::string_view topic,
                                              std::string* why = nullptr);
    ~PokeServer();
    PokeServer(const PokeServer&) = delete;
    PokeServer& operator=(const PokeServer&) = delete;

    // Readable whenever poll() has something to do.
    int fd() const { return epoll_fd_; }
    const std::string& path() const { return path_; }

    // Accepts waiting clients, reads what they sent, and returns the titles that are
    // complete, in arrival order. Never blocks.
    std::vector<std::string> poll();

    // Called with each complete title before its client is answered, so that whoever waits
    // for the answer finds the title already handed on.
    void set_receiver(std::function<void(const std::string&)> receiver) { receiver_ = std::move(receiver); }

    // Peers are connected whose messages are not complete yet.
    bool has_clients() const { return !clients_.empty(); }

    // A client that sends nothing for this long is dropped.
    void set_idle_timeout(std::chrono::milliseconds t) { idle_timeout_ = t; }

  private:
    struct Client {
        std::string data;
        std::chrono::steady_clock::time_point last_activity;
        bool overflow = false;
    };
    PokeServer() = default;
    void accept_clients();
    void read_clients(std::vector<std::string>& out);
    void drop(int fd);
    void finish(int fd, Client& c, std::vector<std::string>& out);

    int listen_fd_ = -1;
    int epoll_fd_ = -1;
    std::string path_;
    std::map<int, Client> clients_;
    std::chrono::milliseconds idle_timeout_{5000};
    std::function<void(const std::string&)> receiver_;
};

enum class PokeStatus { Delivered, NoServer, Refused, Failed };

struct PokeResult {
    PokeStatus status = PokeStatus::Failed;
    std::string message;
    bool ok() const { return status == PokeStatus::Delivered; }
};

// Sends `utf8_title` to the running server and waits for its answer (the server answers
// from its message loop).
PokeResult poke(std::string_view server, std::string_view topic, std::string_view utf8_title,
                std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace services
