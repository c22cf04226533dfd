// Movies: the intro, the credits and the campaign movies, played from the "cine" folder centred
// on a black screen in the modal MODE_MOVIE, until they end or the player stops them.
#pragma once

#include <cstdint>

#include "Hotspot.h"
#include "platform/Platform.h"

extern bool gMoviesReady;  // InitQuickTime succeeded
extern uint8_t gMoviePlaying;
extern HotspotRecord gMovieHotspots[2];

bool InitQuickTime();
int32_t PlayMovie(const char* name);
int32_t PlayQuickTimeMovie(const char* path);
// MODE_MOVIE's entry: one enabled full-screen record without callbacks.
void EnterMovieMode();
// The window procedure of MODE_MOVIE.
int32_t MovieWndProc(const Msg& msg);
