#include "media/media_state.h"

namespace media {

namespace {
State the_state;
}  // namespace

void reset_state() {
    the_state = State{};
}

}  // namespace media

float& MouseDownX = media::the_state.MouseDownX;
float& MouseDownY = media::the_state.MouseDownY;
rt::Integer& SlideShowRunning = media::the_state.SlideShowRunning;
