#include "shell/pointer.h"

#include "platform/forms/screen.h"
#include "platform/runtime/error.h"

namespace shell {

void set_pointer(int16_t shape) {
    RT_SKIP(forms::Screen.MousePointer = shape);
}

}  // namespace shell
