// A value passed to or returned from a member of the image control reached by name:
// a number, a text, a flag, another control, a handle (picture, cursor, device
// context, window) or an array of 32-bit integers passed by reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/types.h"

namespace qz {

class ZCntrl32;

struct DispValue {
    enum class Kind { Empty, Bool, Number, Text, Control, Handle, Array };
    Kind kind = Kind::Empty;
    double number = 0;
    std::string text;
    ZCntrl32* control = nullptr;
    void* handle = nullptr;
    std::vector<int32_t>* array = nullptr;

    DispValue() = default;
    DispValue(bool b) : kind(Kind::Bool), number(b ? -1 : 0) {}          // NOLINT: True is -1
    DispValue(int v) : kind(Kind::Number), number(v) {}                  // NOLINT
    DispValue(int16_t v) : kind(Kind::Number), number(v) {}              // NOLINT
    DispValue(uint32_t v) : kind(Kind::Number), number(v) {}             // NOLINT: colours
    DispValue(double v) : kind(Kind::Number), number(v) {}               // NOLINT
    DispValue(const char* s) : kind(Kind::Text), text(s) {}              // NOLINT
    DispValue(std::string s) : kind(Kind::Text), text(std::move(s)) {}   // NOLINT
    DispValue(ZCntrl32* c) : kind(Kind::Control), control(c) {}          // NOLINT
    DispValue(std::vector<int32_t>* a) : kind(Kind::Array), array(a) {}  // NOLINT
    template <class H>
    static DispValue of_handle(H* h) {
        DispValue v;
        v.kind = Kind::Handle;
        v.handle = h;
        return v;
    }

    // Conversions as the run time makes them: numbers round half to even and raise 6
    // "Overflow" out of range; a text that is no number raises 13 "Type mismatch".
    int16_t to_int16() const;
    int32_t to_int32() const;
    double to_double() const;
    bool to_bool() const;
    std::string to_text() const;
    COLORREF to_color() const { return static_cast<COLORREF>(to_int32()); }
    template <class H>
    H* to_handle() const {
        return kind == Kind::Handle ? static_cast<H*>(handle) : nullptr;
    }
};

}  // namespace qz
