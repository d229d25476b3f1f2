// Stand-in for the printing state that the settings file keeps. Printing's own code
// replaces this header with its definitions.
#pragma once

#include "platform/runtime/numbers.h"

// The print dialog's "Print Only Highlighted Text" as last chosen.
inline rt::Integer PrintHighlightedOnly;
