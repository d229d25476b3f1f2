// Bounds-checked little-endian reading from and writing to byte buffers, used by the
// format readers and writers. Reading past the end raises the "corrupted" code.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "imagecontrol/engine/engine_code.h"

namespace qz {

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
    size_t size() const { return data_.size(); }
    size_t pos() const { return pos_; }
    size_t left() const { return data_.size() - pos_; }
    bool at_end() const { return pos_ >= data_.size(); }
    void seek(size_t p) {
        if (p > data_.size()) fail(EngineCode::BadFile);
        pos_ = p;
    }
    void skip(size_t n) { seek(need(n) + n); }
    uint8_t u8() { return data_[need(1)]; }
    uint16_t u16() {
        const size_t p = need(2);
        return static_cast<uint16_t>(data_[p] | (data_[p + 1] << 8));
    }
    uint32_t u32() {
        const size_t p = need(4);
        return static_cast<uint32_t>(data_[p]) | (static_cast<uint32_t>(data_[p + 1]) << 8) |
               (static_cast<uint32_t>(data_[p + 2]) << 16) | (static_cast<uint32_t>(data_[p + 3]) << 24);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // n bytes at the current position; advances past them.
    const uint8_t* bytes(size_t n) {
        const size_t p = need(n);
        pos_ = p + n;
        return data_.data() + p;
    }
    std::span<const uint8_t> data() const { return data_; }

  private:
    // Position of the next n bytes, advancing pos_ for the small readers above.
    size_t need(size_t n) {
        if (n > left()) fail(EngineCode::BadFile);
        const size_t p = pos_;
        if (n <= 4) pos_ += n;
        return p;
    }
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

class ByteWriter {
  public:
    void u8(uint8_t v) { out_.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    std::vector<uint8_t>& buffer() { return out_; }

  private:
    std::vector<uint8_t> out_;
};

}  // namespace qz
