#include "platform/services/system.h"

#include <cstdlib>
#include <string>

namespace services {

int32_t processor_type() {
    if (const char* forced = std::getenv("TOLVAR_CPU")) {
        try {
            int v = std::stoi(forced);
            if (v == 386 || v == 486 || v == 586) return v;
        } catch (...) {
        }
    }
    return 586;
}

}  // namespace services
