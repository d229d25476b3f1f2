// Sounds and videos of the book: PCM WAV files of short tones, and AVI files
// (uncompressed DIB or Motion-JPEG frames) written by our own RIFF writer.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image.h"

namespace bookc {

struct Note {
    double frequency = 440.0;  // 0 for a rest
    int milliseconds = 250;
};

// Parses "C4", "A#3", "Eb5", "R" (a rest) into a frequency.
double note_frequency(const std::string& name);

// 16-bit mono samples of the notes, each with a short attack and decay.
std::vector<int16_t> render_tones(const std::vector<Note>& notes, int sample_rate);

// A canonical RIFF WAVE file: "fmt " (PCM) and "data" chunks.
std::string encode_wav(const std::vector<int16_t>& samples, int sample_rate, int channels = 1);

enum class AviCodec { Dib, Mjpeg };

// An AVI file of one video stream: hdrl (avih, strl with strh/strf), movi, idx1.
// `frame` draws frame i (0-based) of `count`.
std::string encode_avi(int width, int height, int fps, int count, AviCodec codec,
                       const std::function<Image(int)>& frame);

}  // namespace bookc
