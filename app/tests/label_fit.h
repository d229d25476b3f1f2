// Whether a control's text fits it as the control lays it out: a wrapping label's lines
// within its height and each of its words within its width; a one-line caption within
// the control's width and height.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/window_binding.h"
#include "shell/dialog_frame.h"

namespace viewer_test {

// Empty when the text fits; otherwise what does not.
inline std::string label_misfit(const forms::Label& label) {
    const std::string caption = label.Caption;
    const SIZE box = label.client_pixels();
    if (label.AutoSize) return {};  // sized to its text
    const int height = shell::caption_pixel_height(label);
    if (height > box.cy)
        return label.name() + ": " + std::to_string(height) + " px of text in " + std::to_string(box.cy) +
               " px";
    size_t start = 0;
    while (start < caption.size()) {
        size_t end = std::min(caption.find_first_of(" \r\n", start), caption.size());
        const std::string word = caption.substr(start, end - start);
        if (forms::detail::measure_text(label.font(), word).cx > box.cx)
            return label.name() + ": \"" + word + "\" is wider than " + std::to_string(box.cx) + " px";
        start = end + 1;
    }
    return {};
}

// A button's or check box's caption on one line, with `margin` pixels on each side.
inline std::string caption_misfit(const forms::Control& control, const std::string& caption, int margin) {
    const SIZE box = control.client_pixels();
    const SIZE text = forms::detail::measure_text(control.font(), caption);
    if (text.cx + 2 * margin > box.cx || text.cy > box.cy)
        return control.name() + ": \"" + caption + "\" (" + std::to_string(text.cx) + " x " +
               std::to_string(text.cy) + " px) in " + std::to_string(box.cx) + " x " +
               std::to_string(box.cy) + " px";
    return {};
}

}  // namespace viewer_test
