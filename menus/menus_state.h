// Shared state of the popup menus. Code uses the design names; each is bound to its member
// of the one State.
#pragma once

#include <string>

namespace menus {

struct State {
    std::string
        NavigationMode;  // what the next list dialog or page change serves; empty for ordinary navigation
};

// Back to the state the program starts with.
void reset_state();

}  // namespace menus

extern std::string& NavigationMode;
