// The image control as the shell's forms place it (splash picture, dialog heading bars,
// the main window's bars and contents picture).
#pragma once

#include "imagecontrol/control/picbuf.h"

namespace shell {
using PicbufControl = qz::ZCntrl32;
}  // namespace shell
