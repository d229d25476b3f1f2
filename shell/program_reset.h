// The whole program back to the state it starts with.
#pragma once

namespace program {

// Every folder's shared state constructed anew (shell, viewer, chrome, menus, search,
// media, windows, printing, projects, usertools, dictionary, authoring and the text
// engine), every form unloaded and released, and the shell's replaceable hooks (command
// line, instance test, help display, font probe, the exit's saving) back to their defaults. Tests,
// benchmarks and fuzz targets call this and nothing else to start clean; a folder that
// adds shared state adds its reset_state() here.
void reset();

}  // namespace program
