#include "platform/services/poke.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime/text.h"
#include "platform/services/service_util.h"

namespace services {
namespace {

constexpr size_t kMaxClients = 32;

bool valid_name(std::string_view s) {
    if (s.empty() || s.size() > 40) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const uint32_t min_of[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < min_of[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

void send_reply(int fd, std::string_view reply) {
    // The peer waits for it; a peer that went away loses it.
    (void)::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

SocketAddress::SocketAddress(const std::string& path) {
    addr_.sun_family = AF_UNIX;
    std::string name = path;
    if (path.size() >= sizeof addr_.sun_path) {
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash == 0) {
            why_ = "socket path too long: " + path;
            return;
        }
        folder_ = ::open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder_ < 0) {
            why_ = "cannot open " + path.substr(0, slash) + ": " + std::strerror(errno);
            return;
        }
        name = "/proc/self/fd/" + std::to_string(folder_) + path.substr(slash);
        if (name.size() >= sizeof addr_.sun_path) {
            why_ = "socket path too long: " + path;
            return;
        }
    }
    std::memcpy(addr_.sun_path, name.c_str(), name.size() + 1);
    ok_ = true;
}

SocketAddress::~SocketAddress() {
    if (folder_ >= 0) ::close(folder_);
}

std::optional<std::string> poke_socket_path(std::string_view server, std::string_view topic,
                                            std::string* why) {
    if (!valid_name(server) || !valid_name(topic)) {
        if (why) *why = "invalid server or topic name";
        return std::nullopt;
    }
    auto folder = runtime_folder(why);
    if (!folder) return std::nullopt;
    return *folder + "/" + std::string(server) + "." + std::string(topic);
}

std::optional<std::string> poke_text_from_message(std::string_view message) {
    if (!is_utf8(message)) return std::nullopt;
    std::string clean;
    clean.reserve(message.size());
    for (char c : message) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) continue;  // CR, LF, NUL and the other controls
        clean += c;
    }
    return rt::from_utf8(clean);
}

std::unique_ptr<PokeServer> PokeServer::listen(std::string_view server, std::string_view topic,
                                               std::string* why) {
    auto path = poke_socket_path(server, topic, why);
    if (!path) return nullptr;
    const SocketAddress addr(*path);
    if (!addr.ok()) {
        if (why) *why = addr.why();
        return nullptr;
    }
    std::unique_ptr<PokeServer> s(new PokeServer());
    s->path_ = *path;
    s->listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s->listen_fd_ < 0) {
        if (why) *why = std::string("socket: ") + std::strerror(errno);
        return nullptr;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (::bind(s->listen_fd_, addr.get(), addr.size()) == 0) break;
        if (errno != EADDRINUSE || attempt == 1) {
            if (why) *why = "cannot bind " + *path + ": " + std::strerror(errno);
            s->path_.clear();  // not ours to remove
            return nullptr;
        }
        // Is someone serving there? A refused connection means a socket left behind.
        int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bool live = probe >= 0 && ::connect(probe, addr.get(), addr.size()) == 0;
        if (probe >= 0) ::close(probe);
        struct stat st {};
        if (live || ::lstat(path->c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
            if (why) *why = live ? "another program already serves " + *path : *path + " is not a socket";
            s->path_.clear();
            return nullptr;
        }
        ::unlink(path->c_str());
    }
    ::chmod(path->c_str(), 0600);
    if (::listen(s->listen_fd_, 16) != 0) {
        if (why) *why = std::string("listen: ") + std::strerror(errno);
        return nullptr;
    }
    s->epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = s->listen_fd_;
    if (s->epoll_fd_ < 0 || ::epoll_ctl(s->epoll_fd_, EPOLL_CTL_ADD, s->listen_fd_, &ev) != 0) {
        if (why) *why = std::string("epoll: ") + std::strerror(errno);
        return nullptr;
    }
    return s;
}

PokeServer::~PokeServer() {
    for (auto& [fd, c] : clients_) ::close(fd);
    if (listen_fd_ >= 0) ::close(listen_fd_);
    if (epoll_fd_ >= 0) ::close(epoll_fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
}

void PokeServer::drop(int fd) {
    ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    clients_.erase(fd);
}

void PokeServer::accept_clients() {
    // Past the limit the peers wait in the listening queue until earlier ones have been
    // answered: each is a poke to answer, not one to cut off.
    while (clients_.size() < kMaxClients) {
        int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;  // EAGAIN: no more waiting
        ucred cred{};
        socklen_t len = sizeof cred;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::geteuid()) {
            ::close(fd);
            continue;
        }
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLRDHUP;
        ev.data.fd = fd;
        if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &ev) != 0) {
            ::close(fd);
            continue;
        }
        clients_[fd].last_activity = std::chrono::steady_clock::now();
    }
}

void PokeServer::finish(int fd, Client& c, std::vector<std::string>& out) {
    auto text = poke_text_from_message(c.data);
    if (text && !text->empty() && receiver_) receiver_(*text);
    // Text that leaves no title opens nothing: it is refused, not taken.
    send_reply(fd, text && !text->empty() ? "OK\n" : "ERR\n");
    if (text && !text->empty()) out.push_back(std::move(*text));
    drop(fd);
}

std::vector<std::string> PokeServer::poll() {
    std::vector<std::string> out;
    if (listen_fd_ < 0) return out;
    // Each peer answered makes room for one still queued: they are taken in the same call
    // (a few rounds at most, so that a flood cannot hold the message loop).
    for (int round = 0; round < 8; ++round) {
        accept_clients();
        const size_t before = clients_.size();
        read_clients(out);
        if (clients_.size() == before) break;
    }
    return out;
}

void PokeServer::read_clients(std::vector<std::string>& out) {
    const auto now = std::chrono::steady_clock::now();
    std::vector<int> fds;
    for (auto& [fd, c] : clients_) fds.push_back(fd);
    for (int fd : fds) {
        auto it = clients_.find(fd);
        if (it == clients_.end()) continue;
        Client& c = it->second;
        bool ended = false, failed = false;
        char buf[4096];
        while (true) {
            ssize_t got = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (got > 0) {
                c.last_activity = now;
                if (c.data.size() + static_cast<size_t>(got) > kMaxPoke) {
                    c.overflow = true;
                    break;
                }
                c.data.append(buf, static_cast<size_t>(got));
            } else if (got == 0) {
                ended = true;
                break;
            } else {
                if (errno == EINTR) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) failed = true;
                break;
            }
        }
        if (c.overflow) {
            // Too long to be a title: cut the peer off without reading the rest.
            send_reply(fd, "ERR\n");
            drop(fd);
        } else if (failed) {
            drop(fd);
        } else if (ended) {
            finish(fd, c, out);
        } else if (now - c.last_activity > idle_timeout_) {
            drop(fd);
        }
    }
    // fd() stays readable while a peer still has something for us (the epoll set is
    // level-triggered), so a loop that watches it calls poll() again; nothing to drain here.
}

PokeResult poke(std::string_view server, std::string_view topic, std::string_view utf8_title,
                std::chrono::milliseconds timeout) {
    PokeResult r;
    std::string why;
    auto path = poke_socket_path(server, topic, &why);
    if (!path) {
        r.message = why;
        return r;
    }
    const SocketAddress addr(*path);
    if (!addr.ok()) {
        r.message = addr.why();
        return r;
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        r.message = std::strerror(errno);
        return r;
    }
    if (::connect(fd, addr.get(), addr.size()) != 0) {
        r.status = PokeStatus::NoServer;
        r.message = "no running program serves " + *path;
        ::close(fd);
        return r;
    }
    timeval tv{};
    tv.tv_sec = timeout.count() / 1000;
    tv.tv_usec = (timeout.count() % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    size_t sent = 0;
    while (sent < utf8_title.size()) {
        ssize_t n = ::send(fd, utf8_title.data() + sent, utf8_title.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;  // cut off: the reply below says why
        }
        sent += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    std::string reply;
    char buf[16];
    while (reply.size() < 16) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n > 0) {
            reply.append(buf, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::close(fd);
    if (reply.rfind("OK", 0) == 0) {
        r.status = PokeStatus::Delivered;
    } else if (reply.rfind("ERR", 0) == 0) {
        r.status = PokeStatus::Refused;
        r.message = "the program refused the text";
    } else {
        r.status = PokeStatus::Failed;
        r.message = "the program did not answer";
    }
    return r;
}

}  // namespace services
