// Standard MIDI files of the book's page sounds: one track of a piano melody.
#pragma once
#include <string>
#include <vector>

#include "media.h"

namespace bookc {

// A format-0 MIDI file playing the notes one after the other (rests are silence) at 480
// ticks a quarter note and 120 beats a minute, so a tick is 1.04 ms.
std::string encode_midi(const std::vector<Note>& notes);

}  // namespace bookc
