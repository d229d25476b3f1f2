// Plain PCM WAVE sounds decoded in the platform itself, without the decoder module: the
// program's own sounds (the contents screen's music, the pages' sounds) open at once, and
// a program that only plays them never loads the FFmpeg libraries.
#pragma once

#include <memory>
#include <string>

#include "platform/services/media.h"

namespace services {

// A decoder for a RIFF WAVE file of uncompressed 8- or 16-bit PCM, mono or stereo, at any
// rate from 1 kHz to 192 kHz; nothing for any other file (the decoder module takes it).
// Sound comes out as the module's does: 44.1 kHz stereo, a mono sound at its recorded level
// on both sides.
std::unique_ptr<MediaDecoder> open_wav_decoder(const std::string& path);

}  // namespace services
