// ext.dat of the sample book: the captions of the menus' history, world, dictionary and
// Activities entries, section [Extras], in the program folder.
#pragma once

#include <string>

namespace bookc {

std::string ext_dat_text();

}  // namespace bookc
