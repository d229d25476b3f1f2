// Text, bevelled boxes and outlines drawn into an image control through its own members.
#pragma once

#include <string>

#include "platform/gdi/types.h"
#include "shell/helpers.h"
#include "shell/image_control.h"

// Writes a text into the rectangle (image pixels). Alignment 5 is the plain style (white,
// once, not bold); any other value is the embossed style with that alignment, cut with "..."
// when too wide. The size is in points at 15 twips per pixel; the font is always Arial.
void DRAW_PICBUF_TEXT(shell::PicbufControl& control, const std::string& text, int left, int top, int width,
                      int height, const std::string& font_name, double size, int alignment);
// A box with 2-pixel edges: edge1 top and left, edge2 right and bottom, face inside.
void DRAW_BEVEL_BOX(shell::PicbufControl& control, int left, int top, int width, int height, COLORREF edge1,
                    COLORREF edge2, COLORREF face);
// Black outlines of the main window's title strip and chapter bar.
void FRAME_TITLE_BAR();
void FRAME_CHAPTER_BAR();
