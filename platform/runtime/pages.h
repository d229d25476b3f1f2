// Backing fresh memory before it is first written.
#pragma once

#include <cstddef>

namespace rt {

// Has the system back the whole pages of [data, data + bytes) now, in one call, so that the
// first writes to them do not fault page by page (each fault costs far more than backing
// the pages together, on a virtual machine most). Pages already backed stay as they are;
// where the system cannot do it, nothing happens and the pages are backed as they are
// written. For large pixel memory about to be filled.
void back_pages(void* data, size_t bytes);

}  // namespace rt
