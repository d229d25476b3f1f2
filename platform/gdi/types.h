// Basic value types and handles of the drawing and window layers, under the names
// that the system's code uses for them.
#pragma once

#include <cstdint>

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using LONG = int32_t;
using COLORREF = uint32_t;  // 0x00BBGGRR

struct RECT {
    LONG left = 0, top = 0, right = 0, bottom = 0;
};
struct POINT {
    LONG x = 0, y = 0;
};
struct SIZE {
    LONG cx = 0, cy = 0;
};

// Handles are opaque pointers to objects owned by the layer that made them.
struct DeviceContext;
struct GdiObject;
struct Window;
struct Menu;
using HDC = DeviceContext*;
using HGDIOBJ = GdiObject*;
using HPEN = GdiObject*;
using HBRUSH = GdiObject*;
using HFONT = GdiObject*;
using HBITMAP = GdiObject*;
using HPALETTE = GdiObject*;
using HICON = GdiObject*;
using HCURSOR = GdiObject*;
using HWND = Window*;
using HMENU = Menu*;

inline constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline constexpr int GetRValue(COLORREF c) {
    return c & 0xFF;
}
inline constexpr int GetGValue(COLORREF c) {
    return (c >> 8) & 0xFF;
}
inline constexpr int GetBValue(COLORREF c) {
    return (c >> 16) & 0xFF;
}
