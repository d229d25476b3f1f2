// The authoring kit's files in the program folder: the topic list index.inf, the reference
// file hytext.inf (one block) and the hot-spot popup texts hotspot.inf.
#pragma once

#include <filesystem>

#include "book.h"

namespace bookc {

void write_authoring_files(const Book& book, const std::filesystem::path& program);

}  // namespace bookc
