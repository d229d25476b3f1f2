// The popup menu tree: the seventeen menus of the main window with their sub-menus, built
// once at start from one table, and the captions of ext.dat.
#pragma once

#include <string>

namespace menus {

// The key of menu n: "Hide Menu" followed by n blanks.
std::string menu_key(int n);

// The path of ext.dat: AppPath & "\ext.dat".
std::string ext_dat_path();

}  // namespace menus
