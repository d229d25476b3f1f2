#include "platform/services/page_pokes.h"

#include <poll.h>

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
// else that keeps the message loop busy never leaves a poke unanswered; the titles wait in
// `latest` for the message loop's timer.
class Answerer {
  public:
    explicit Answerer(std::unique_ptr<PokeServer> server) : server_(std::move(server)) {
        // The title is kept before its poker hears "OK": a poker that goes on at once finds it.
        server_->set_receiver([this](const std::string& title) {
            std::lock_guard lock(mutex_);
            latest_ = title;
        });
        thread_ = std::thread([this] { run(); });
    }
    ~Answerer() {
        stop_ = true;
        thread_.join();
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
            // The wait is short so that stopping is quick and a silent peer is dropped in time.
            pollfd p{server_->fd(), POLLIN, 0};
            ::poll(&p, 1, 100);
            if (server_->poll().empty() && (p.revents & POLLIN)) {
                // Peers that connected and have not finished sending: let them go on.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }

    std::unique_ptr<PokeServer> server_;
    std::mutex mutex_;
    std::optional<std::string> latest_;
    std::atomic<bool> stop_{false};
    std::thread thread_;  // started once the rest is ready
};

struct PagePokes {
    std::unique_ptr<Answerer> answerer;
    std::function<void(const std::string&)> deliver;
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

void on_timer(HWND, UINT, UINT_PTR id, DWORD) {
    PagePokes& s = state();
    if (id != s.timer || !s.answerer) {
        // A timer of an earlier start that the window system still runs.
        KillTimer(nullptr, id);
        return;
    }
    if (auto title = s.answerer->take()) s.waiting = std::move(title);
    if (titles_wait() || !s.waiting) return;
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
    s.answerer = std::make_unique<Answerer>(std::move(server));
    s.deliver = std::move(deliver);
    s.timer = SetTimer(nullptr, 0, kPagePokeIntervalMs, &on_timer);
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
