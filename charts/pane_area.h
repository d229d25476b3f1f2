// The drawing area that charts and tables share: the article window docked for a page
// whose own text is the block, and the canvas fitted into the space left of it.
#pragma once

namespace charts {

// Puts the article window back at its docked place (bottom right of the main window,
// 5 pixels in) when it has moved or changed size, then re-renders the article ("dt").
void dock_article_window();
// True when the canvas is fitted beside the article window: a layout other than "e",
// the article text shown and small pictures.
bool fits_beside_text();
// Cuts chapter.Picbuf2's image to w x 0.8 w pixels, w the free width left of the
// article window less 10 pixels, through the scratch image endd.
void fit_canvas_beside_text();
// The free height of the main window for a full-size canvas, in pixels, less margin.
int free_height_pixels(int margin);
// The free width, in pixels, less 40.
int free_width_pixels();
// The progress window goes unless pages are being printed; the main window takes the focus.
void close_progress_window();

}  // namespace charts
