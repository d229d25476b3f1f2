#include "platform/services/page_pokes.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/forms/form.h"
#include "platform/services/poke.h"
#include "platform/user/user.h"

namespace services {
namespace {

struct PagePokes {
    std::unique_ptr<PokeServer> server;
    std::function<void(const std::string&)> deliver;
    UINT_PTR timer = 0;
    std::optional<std::string> waiting;  // the latest title poked while a window was modal
};

PagePokes& state() {
    static PagePokes s;
    return s;
}

bool modal_window_waits() {
    if (user::modal_depth() > 0) return true;
    for (forms::Form* f : forms::loaded_forms())
        if (f->modal()) return true;
    return false;
}

void on_timer(HWND, UINT, UINT_PTR id, DWORD) {
    PagePokes& s = state();
    if (id != s.timer || !s.server) {
        // A timer of an earlier start that the window system still runs.
        KillTimer(nullptr, id);
        return;
    }
    std::vector<std::string> titles = s.server->poll();
    if (modal_window_waits()) {
        if (!titles.empty()) s.waiting = titles.back();
        return;
    }
    if (s.waiting) titles.insert(titles.begin(), *std::exchange(s.waiting, std::nullopt));
    auto deliver = s.deliver;  // a title may stop or restart the pokes
    for (const std::string& title : titles)
        if (deliver) deliver(title);
}

}  // namespace

bool start_page_pokes(std::string_view program_name, std::function<void(const std::string&)> deliver,
                      std::string* why) {
    stop_page_pokes();
    std::unique_ptr<PokeServer> server = PokeServer::listen(program_name, "ddemsg", why);
    if (!server) return false;
    PagePokes& s = state();
    s.server = std::move(server);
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
    s.server.reset();
    s.deliver = nullptr;
}

bool page_pokes_running() {
    return state().server != nullptr;
}

}  // namespace services
