// Test helper: the number of the run-time error a call raises, 0 when it raises none.
#pragma once

#include <functional>

#include "platform/runtime/error.h"

namespace rt_test {

inline int raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const rt::Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace rt_test
