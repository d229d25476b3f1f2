#include "midi.h"

#include <cmath>
#include <cstdint>

namespace bookc {

namespace {

void put_be(std::string& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A variable-length quantity: 7 bits a byte, the high bit set on all but the last.
void put_vlq(std::string& out, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n > 1) out += static_cast<char>(bytes[--n] | 0x80);
    out += static_cast<char>(bytes[0]);
}

int key_of(double frequency) {
    return static_cast<int>(std::lround(69 + 12 * std::log2(frequency / 440.0)));
}

}  // namespace

std::string encode_midi(const std::vector<Note>& notes) {
    constexpr uint32_t kDivision = 480;  // ticks a quarter note
    constexpr uint32_t kTempo = 500000;  // microseconds a quarter note (120 bpm)
    auto ticks = [](int ms) { return static_cast<uint32_t>(std::lround(ms * 1000.0 * kDivision / kTempo)); };

    std::string track;
    put_vlq(track, 0);
    track += "\xFF\x51\x03";
    put_be(track, kTempo, 3);
    put_vlq(track, 0);
    track += "\xC0";
    track += '\0';  // program 0: piano
    uint32_t rest = 0;
    for (const Note& n : notes) {
        if (n.frequency <= 0) {
            rest += ticks(n.milliseconds);
            continue;
        }
        const int key = key_of(n.frequency);
        put_vlq(track, rest);
        track += '\x90';
        track += static_cast<char>(key);
        track += static_cast<char>(100);
        put_vlq(track, ticks(n.milliseconds));
        track += '\x80';
        track += static_cast<char>(key);
        track += static_cast<char>(64);
        rest = 0;
    }
    put_vlq(track, rest);
    track += "\xFF\x2F";
    track += '\0';

    std::string out = "MThd";
    put_be(out, 6, 4);
    put_be(out, 0, 2);  // format 0
    put_be(out, 1, 2);  // one track
    put_be(out, kDivision, 2);
    out += "MTrk";
    put_be(out, static_cast<uint32_t>(track.size()), 4);
    return out + track;
}

}  // namespace bookc
