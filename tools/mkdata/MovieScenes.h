// The scenes of the movies, drawn in code frame by frame: the intro's dawn battlefield with its
// title, the credits scrolling over a map, and the two victory flags.
#pragma once

#include "MovieEncoder.h"

namespace mkdata {

void DrawIntroFrame(int frame, int frames, RgbFrame& out);
void DrawCreditsFrame(int frame, int frames, RgbFrame& out);
enum class Flag { RedStars, StarsAndStripes };
void DrawVictoryFrame(Flag flag, int frame, int frames, RgbFrame& out);

}  // namespace mkdata
