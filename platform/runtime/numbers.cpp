#include "platform/runtime/numbers.h"

#include "platform/runtime/error.h"

namespace rt {
// Implementation in progress: declared API compiles and links.
}  // namespace rt
