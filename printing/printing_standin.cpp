// STAND-IN until printing is built (replaced by the print dialog and printing): the Print
// command of the chapter bar does nothing yet.
#include "chrome/chapter_form.h"

void chapter_form::print_topic_mousedown(int16_t, int16_t, float, float) {}
