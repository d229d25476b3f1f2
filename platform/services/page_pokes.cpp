#include "platform/services/page_pokes.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/services/poke.h"
#include "platform/user/user.h"

namespace services {
namespace {

struct PagePokes {
    std::unique_ptr<PokeServer> server;
    std::function<void(const std::string&)> deliver;
    UINT_PTR timer = 0;
};

PagePokes& state() {
    static PagePokes s;
    return s;
}

void on_timer(HWND, UINT, UINT_PTR id, DWORD) {
    PagePokes& s = state();
    if (id != s.timer || !s.server) {
        // A timer of an earlier start that the window system still runs.
        KillTimer(nullptr, id);
        return;
    }
    std::vector<std::string> titles = s.server->poll();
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
    s.server.reset();
    s.deliver = nullptr;
}

bool page_pokes_running() {
    return state().server != nullptr;
}

}  // namespace services
