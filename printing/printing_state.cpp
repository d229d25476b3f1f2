#include "printing/printing_state.h"

#include "textengine/host.h"  // the same names, declared for the text engine

namespace printing {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

}  // namespace printing

rt::Integer& PrintRunning = printing::the_state.PrintRunning;
rt::Integer& PrintHighlightMode = printing::the_state.PrintHighlightMode;
rt::Integer& PrintHighlightedOnly = printing::the_state.PrintHighlightedOnly;
