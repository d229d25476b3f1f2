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
rt::Integer& MovieSize = media::the_state.MovieSize;
rt::Integer& IntroChoice = media::the_state.IntroChoice;
rt::Integer& IntroClosed = media::the_state.IntroClosed;
rt::Integer& GlobeFrame = media::the_state.GlobeFrame;
