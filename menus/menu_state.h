// Stand-in for the popup menus' state that the topic opener resets. The menus' own code
// replaces this header with its definitions.
#pragma once

#include <string>

// What the next list dialog or page change serves; empty for ordinary navigation.
inline std::string NavigationMode;
