// The decoder module's MIDI side: Standard MIDI Files played by a software synthesizer.
#pragma once

#include <memory>
#include <string>

#include "platform/services/media.h"

namespace services {

// True when the file starts as a Standard MIDI File ("MThd").
bool is_midi_file(const std::string& path);
// A decoder of the file's sound, or nothing with the reason (no sound font, a damaged
// file).
std::unique_ptr<MediaDecoder> open_midi_decoder(const std::string& path, MediaResult& result);

}  // namespace services
