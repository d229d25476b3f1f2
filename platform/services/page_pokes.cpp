#include "platform/services/page_pokes.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/forms/form.h"
#include "platform/services/poke.h"
#include "platform/user/user.h"

namespace services {
namespace {

// Answers the pokes on a thread of its own, so that a page display, a print run or anything
// else that keeps the message loop busy never leaves a poke unanswered; the latest title
// waits in `latest` and the message loop is woken to take it (`arrived`).
class Answerer {
  public:
    Answerer(std::unique_ptr<PokeServer> server, std::function<void()> arrived)
        : server_(std::move(server)), arrived_(std::move(arrived)) {
        // The title is kept before its poker hears "OK": a poker that goes on at once finds it.
        server_->set_receiver([this](const std::string& title) {
            {
                std::lock_guard lock(mutex_);
                latest_ = title;
            }
            user::post_from_thread(arrived_);
        });
        if (::pipe2(stop_pipe_, O_NONBLOCK | O_CLOEXEC) != 0) stop_pipe_[0] = stop_pipe_[1] = -1;
        thread_ = std::thread([this] { run(); });
    }
    ~Answerer() {
        stop_ = true;
        if (stop_pipe_[1] >= 0) {
            char b = 1;
            [[maybe_unused]] ssize_t n = ::write(stop_pipe_[1], &b, 1);
        }
        thread_.join();
        for (int fd : stop_pipe_)
            if (fd >= 0) ::close(fd);
    }
    Answerer(const Answerer&) = delete;
    Answerer& operator=(const Answerer&) = delete;

    // The latest title received since the last call, if any.
    std::optional<std::string> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(latest_, std::nullopt);
    }

  private:
    void run() {
        while (!stop_) {
            // Asleep until a peer comes or the answerer stops; while peers are connected it
            // wakes every 100 ms, so that one that stays silent is dropped in time.
            pollfd p[2] = {{server_->fd(), POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
            const int timeout = stop_pipe_[0] < 0 || server_->has_clients() ? 100 : -1;
            ::poll(p, 2, timeout);
            if (stop_) break;
            if (server_->poll().empty() && (p[0].revents & POLLIN)) {
                // Peers that connected and have not finished sending: let them go on.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }

    std::unique_ptr<PokeServer> server_;
    std::function<void()> arrived_;
    std::mutex mutex_;
    std::optional<std::string> latest_;
    std::atomic<bool> stop_{false};
    int stop_pipe_[2] = {-1, -1};
    std::thread thread_;  // started once the rest is ready
};

struct PagePokes {
    std::unique_ptr<Answerer> answerer;
    std::function<void(const std::string&)> deliver;
    // Runs while a title waits for a modal window or a hold to end.
    UINT_PTR timer = 0;
    std::optional<std::string> waiting;  // the latest title poked while the titles waited
};

int& holds() {
    static int n = 0;
    return n;
}

PagePokes& state() {
    static PagePokes s;
    return s;
}

bool titles_wait() {
    if (holds() > 0 || user::modal_depth() > 0) return true;
    for (forms::Form* f : forms::loaded_forms())
        if (f->modal()) return true;
    return false;
}

void hand_over();

void on_timer(HWND, UINT, UINT_PTR id, DWORD) {
    if (id != state().timer) {
        // A timer of an earlier start that the window system still runs.
        KillTimer(nullptr, id);
        return;
    }
    hand_over();
}

// Hands the latest title to the program on the message loop's thread, once nothing makes
// the titles wait; while something does, a timer looks again every interval.
void hand_over() {
    PagePokes& s = state();
    if (!s.answerer) return;
    if (auto title = s.answerer->take()) s.waiting = std::move(title);
    if (s.waiting && titles_wait()) {
        if (!s.timer) s.timer = SetTimer(nullptr, 0, kPagePokeIntervalMs, &on_timer);
        return;
    }
    if (s.timer) KillTimer(nullptr, std::exchange(s.timer, 0));
    if (!s.waiting) return;
    const std::string title = *std::exchange(s.waiting, std::nullopt);
    auto deliver = s.deliver;  // a title may stop or restart the pokes
    if (deliver) deliver(title);
}

}  // namespace

bool start_page_pokes(std::string_view program_name, std::function<void(const std::string&)> deliver,
                      std::string* why) {
    stop_page_pokes();
    std::unique_ptr<PokeServer> server = PokeServer::listen(program_name, "ddemsg", why);
    if (!server) return false;
    PagePokes& s = state();
    s.answerer = std::make_unique<Answerer>(std::move(server), &hand_over);
    s.deliver = std::move(deliver);
    return true;
}

void stop_page_pokes() {
    PagePokes& s = state();
    // The timer is not killed here: after a reset of the window system its number may
    // belong to another timer. It kills itself on its next tick.
    s.timer = 0;
    s.waiting.reset();
    s.answerer.reset();
    s.deliver = nullptr;
}

bool page_pokes_running() {
    return state().answerer != nullptr;
}

std::optional<std::string> take_waiting_page_poke() {
    PagePokes& s = state();
    if (s.answerer)
        if (auto title = s.answerer->take()) s.waiting = std::move(title);
    return std::exchange(s.waiting, std::nullopt);
}

PagePokesHeld::PagePokesHeld() {
    ++holds();
}

PagePokesHeld::~PagePokesHeld() {
    --holds();
}

}  // namespace services
