// The shape library: .s16 shape files turned into surfaces, and the blits that place them.
#pragma once
