// Movies: a ".mov", ".gif" or any other file libavformat reads, played at its own rate on the
// clock (virtual when headless) into a surface, with its sound through the mixer. A movie
// without sound of its own takes the wave file of the same name beside it, if there is one
// ("intro.gif" and "intro.wav").
#pragma once

#include <cstdint>
#include <string>

#include "Surface.h"

// true when the decoders are there (they are linked in, so this fails only on a broken build).
bool MovieSystemInit();

struct Movie;

// Null, with a one-line reason in error when given, for a missing or unreadable file or one
// without a picture.
Movie* MovieOpen(const std::string& path, std::string* error = nullptr);
void MovieClose(Movie* movie);
int32_t MovieWidth(const Movie* movie);
int32_t MovieHeight(const Movie* movie);
bool MovieHasSound(const Movie* movie);

// Starts the movie's clock and its sound now.
void MovieStart(Movie* movie);
// Draws the frame due now with its top-left corner at (left, top) of target, clipped to the
// target, and keeps the sound fed. true when a new frame was drawn (the caller presents it).
bool MovieIdle(Movie* movie, Surface* target, int32_t left, int32_t top);
// true once the last frame has had its time and the sound has played out.
bool MovieDone(const Movie* movie);
int32_t MovieFramesShown(const Movie* movie);
