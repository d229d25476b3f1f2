// The render state and the word-hit slots live with the text engine's shared state.
#pragma once

#include "textengine/text_state.h"
