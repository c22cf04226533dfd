// The music of the data set, composed in code: three marches and hymns for the "wavs" folder
// and the short sound tracks of the movies.
#pragma once

#include "Synth.h"

namespace mkdata {

enum class Piece {
    Czr,      // a minor-key march
    Wzr,      // a major-key march, quicker
    Credits,  // a slow hymn in three
};

synth::Buffer ComposePiece(Piece piece);
// A brass fanfare over drums, about seconds long, in the key of root (a MIDI note).
synth::Buffer ComposeFanfare(double seconds, int root, uint32_t seed);
// Rumble, distant guns and a rising fanfare: the sound of the intro movie.
synth::Buffer ComposeIntroSound(double seconds);
// Soft strings for the credits movie.
synth::Buffer ComposeCreditsSound(double seconds);

}  // namespace mkdata
