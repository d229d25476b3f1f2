// What the batch commands share with their tests.
#pragma once

#include <string>

namespace authoring {

// Whether the title index holds the title exactly (by the shell's title search: folded,
// trimmed and lower-cased), not a neighbour that the search settles on.
bool title_indexed(const std::string& title);

}  // namespace authoring
