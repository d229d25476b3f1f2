#include "platform/forms/property.h"

#include <cstdio>

namespace forms {

void report_handler_error(const char* what, int32_t number) {
    // The run time reports the error and goes on with the next event.
    std::fprintf(stderr, "Run-time error '%d': %s\n", static_cast<int>(number), what ? what : "");
}

}  // namespace forms
