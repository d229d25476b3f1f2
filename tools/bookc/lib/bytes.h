// Little-endian integers appended to a byte string, for the binary file writers.
#pragma once
#include <cstdint>
#include <string>

namespace bookc {

inline void put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

inline void put32(std::string& s, uint32_t v) {
    put16(s, static_cast<uint16_t>(v & 0xFFFF));
    put16(s, static_cast<uint16_t>(v >> 16));
}

}  // namespace bookc
