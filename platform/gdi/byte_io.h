// Bounds-checked little-endian reading from and writing to byte buffers: the one reader that
// every format decoder uses (the DIB and icon readers here, the image control's codecs).
// A read past the end yields 0 (a run of bytes: null), leaves the position where it was and
// marks the reader failed; every later read fails too. Callers test ok() where a short read
// must stop them: the drawing layer reports a damaged file, the image control raises its
// "corrupted" code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace gdi {

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
    size_t size() const { return data_.size(); }
    size_t pos() const { return pos_; }
    size_t left() const { return data_.size() - pos_; }
    bool at_end() const { return pos_ >= data_.size(); }
    // False once a read or a seek has reached past the end.
    bool ok() const { return ok_; }
    void seek(size_t p) {
        if (p <= data_.size())
            pos_ = p;
        else
            ok_ = false;
    }
    void skip(size_t n) {
        if (has(n)) pos_ += n;
    }
    uint8_t u8() { return has(1) ? data_[pos_++] : 0; }
    uint16_t u16() {
        if (!has(2)) return 0;
        const size_t p = pos_;
        pos_ += 2;
        return static_cast<uint16_t>(data_[p] | (data_[p + 1] << 8));
    }
    uint32_t u32() {
        if (!has(4)) return 0;
        const size_t p = pos_;
        pos_ += 4;
        return static_cast<uint32_t>(data_[p]) | (static_cast<uint32_t>(data_[p + 1]) << 8) |
               (static_cast<uint32_t>(data_[p + 2]) << 16) | (static_cast<uint32_t>(data_[p + 3]) << 24);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // n bytes at the current position (null past the end); advances past them.
    const uint8_t* bytes(size_t n) {
        if (!has(n)) return nullptr;
        const uint8_t* p = data_.data() + pos_;
        pos_ += n;
        return p;
    }
    std::span<const uint8_t> data() const { return data_; }

  private:
    // Whether the next n bytes are there; marks the reader failed when not.
    bool has(size_t n) {
        if (ok_ && n <= left()) return true;
        ok_ = false;
        return false;
    }
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool ok_ = true;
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

}  // namespace gdi
