// Facts about the machine as the code asks for them.
#pragma once

#include <cstdint>

namespace services {

// The processor type number the old system query reported (386, 486, 586). Every
// processor this runs on reports 586; the environment variable TOLVAR_CPU (e.g. 386)
// forces another number so that the old-processor paths can be tested.
int32_t processor_type();

}  // namespace services
