// Procedural media: turns a generator line of media.txt into a picture, sound or video.
//
// A generator line is a kind followed by words:
//   WxH            size in pixels (pictures and videos)
//   #rrggbb        colours, in order
//   key=value      options: depth=8 or depth=4 (palettised BMP), fps=, seconds=, codec=dib|mjpeg,
//                  text=Words_With_Underscores, seed=
//   other words    flags (rings, moons, ...) or, for tones, notes "C4:200"
// Picture kinds: gradient planet starfield galaxy map strata waves mountain staff
// keyboard sun. Sound kinds: tones chime. Video kinds: orbit title waves.
#pragma once
#include <filesystem>
#include <string>

#include "image.h"

namespace bookc {

// Draws one media file. `name` is its Windows-style name below `root` and decides the
// file type by its extension.
void render_media(const std::filesystem::path& root, const std::string& name, const std::string& generator);

// A picture of a generator line, for callers that place it themselves.
Image render_picture(const std::string& generator, int* depth = nullptr);

}  // namespace bookc
