// The length of a Standard MIDI File from its own events and tempo map (header-only, so
// that the decoder module and the tests share it).
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

namespace services {

namespace midi_detail {

// The sound's tail after the last note (its release) is part of its length.
inline constexpr int64_t kTailMs = 300;

struct Reader {
    const std::string& d;
    size_t at = 0;
    bool ok = true;
    uint32_t be(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | byte();
        return v;
    }
    uint8_t byte() {
        if (at >= d.size()) {
            ok = false;
            return 0;
        }
        return static_cast<uint8_t>(d[at++]);
    }
    uint32_t vlq() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        ok = false;
        return v;
    }
};

}  // namespace midi_detail

// The file's length in milliseconds from its tracks and tempo changes; -1 when it is not
// a Standard MIDI File this decoder can read.
inline int64_t midi_length_ms(const std::string& data) {
    midi_detail::Reader r{data};
    if (data.size() < 14 || data.compare(0, 4, "MThd") != 0) return -1;
    r.at = 4;
    const uint32_t header = r.be(4);
    r.be(2);  // format
    const uint32_t tracks = r.be(2);
    const uint32_t division = r.be(2);
    if (!r.ok || header < 6 || division == 0 || (division & 0x8000)) return -1;  // SMPTE time is not read
    r.at = 8 + header;
    std::map<uint64_t, uint32_t> tempo{{0, 500000}};  // tick -> microseconds a quarter
    uint64_t last_tick = 0;
    for (uint32_t t = 0; t < tracks && r.ok; ++t) {
        if (r.at + 8 > data.size() || data.compare(r.at, 4, "MTrk") != 0) return -1;
        r.at += 4;
        const uint32_t length = r.be(4);
        const size_t end = r.at + length;
        if (end > data.size()) return -1;
        uint64_t tick = 0;
        uint8_t status = 0;
        while (r.ok && r.at < end) {
            tick += r.vlq();
            uint8_t b = r.byte();
            if (b == 0xFF) {
                const uint8_t type = r.byte();
                const uint32_t n = r.vlq();
                if (type == 0x51 && n == 3) {
                    tempo[tick] = r.be(3);
                } else {
                    r.at += n;
                }
                if (type == 0x2F) break;
                continue;
            }
            if (b == 0xF0 || b == 0xF7) {
                r.at += r.vlq();
                continue;
            }
            if (b & 0x80) {
                status = b;
            } else {
                if (!status) return -1;
                --r.at;  // running status: b is the first data byte
            }
            const uint8_t kind = status & 0xF0;
            r.at += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        }
        if (!r.ok || r.at > end) return -1;
        r.at = end;
        last_tick = std::max(last_tick, tick);
    }
    if (!r.ok) return -1;
    // Ticks to time through the tempo map.
    double us = 0;
    uint64_t from = 0;
    uint32_t rate = 500000;
    for (auto [at, value] : tempo) {
        if (at >= last_tick) break;
        us += static_cast<double>(at - from) * rate / division;
        from = at;
        rate = value;
    }
    us += static_cast<double>(last_tick - from) * rate / division;
    // A length that no clock holds (ticks and tempi at their largest) is not read.
    if (!(us / 1000 < 9.0e18)) return -1;
    return static_cast<int64_t>(us / 1000) + midi_detail::kTailMs;
}

}  // namespace services
