// WAVE sounds decoded in the platform itself, without the decoder module: the program's own
// sounds (the contents screen's music, the pages' sounds) open at once, and a program that
// only plays them never loads the FFmpeg libraries. SDL, which the platform links for the
// display and the sound device, reads the file and changes its rate and channels.
#pragma once

#include <memory>
#include <string>

#include "platform/services/media.h"

namespace services {

// A decoder for a RIFF WAVE file that SDL reads (PCM, float, ADPCM, A-law and mu-law, in
// the channel layouts SDL converts), of up to 64 MB; nothing for any other file (the
// decoder module takes it). Sound comes out as the module's does: 44.1 kHz stereo, a mono
// sound at its recorded level on both sides. A data chunk cut short plays what it holds.
std::unique_ptr<MediaDecoder> open_wav_decoder(const std::string& path);

}  // namespace services
