// Helpers of the main window's navigation and info strip.
#pragma once

#include <string>

namespace viewer {
// A poked text that can name a topic: not empty, no control characters.
bool is_poked_topic(const std::string& text);

// What a press did to a running presentation.
enum class PresentationStep {
    TitlePage,  // the title page's entry was opened
    Next,       // the next entry was selected (its list opens it)
    Looped,     // the first entry was selected again
    Ended,      // the last entry without looping: the presentation is to end
};
PresentationStep advance_presentation();

// The sound position for a press or drag at x twips on an info strip `strip_width` twips
// wide, for a sound of `length`: clamped to the sound's length.
int32_t seek_position(double x, double strip_width, int twips_per_pixel, int32_t length);
}  // namespace viewer
