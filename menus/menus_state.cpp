#include "menus/menus_state.h"

namespace menus {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

}  // namespace menus

std::string& NavigationMode = menus::the_state.NavigationMode;
