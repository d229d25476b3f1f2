// The Win32 and run-time names that the program's code calls to reach the desktop: thin
// forwards to the services (wallpaper.h, web.h, process.h) with the return codes the
// callers test.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/gdi/types.h"

inline constexpr UINT SPI_SETDESKWALLPAPER = 20;
inline constexpr UINT SPIF_UPDATEINIFILE = 1;
inline constexpr UINT SPIF_SENDWININICHANGE = 2;

// SPI_SETDESKWALLPAPER with the picture's path in `pv` (a C string): the desktop
// background (services::set_wallpaper); TRUE when the desktop took it. Every other
// action gives FALSE.
BOOL SystemParametersInfoA(UINT action, UINT param, const void* pv, UINT win_ini);

// The shell's "Open" (any case, or no operation) of `file`: with `parameters`, the file is
// a program started with them; else the document opens as a double click opens it
// (services::shell_open). A relative `file` is taken from `directory` when one is given.
// Returns above 32 on success, else 2 (file not found) or 31 (no program for the
// operation).
int32_t ShellExecuteA(HWND hwnd, const char* operation, const char* file, const char* parameters,
                      const char* directory, int32_t show_cmd);

namespace rt {

// Shell(command line, window style): starts the program without waiting and returns its
// task id. Raises 53 when there is no such program, 5 for an empty line or a window style
// other than 0-4 and 6.
double Shell(std::string_view command_line, int16_t window_style = 2);

}  // namespace rt
