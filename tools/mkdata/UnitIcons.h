// The unit icons: for each kind of unit a view from above, turned to each facing the game draws
// (frame f for facing f: 0 looks down the screen, 4 to the right, 8 up; the game mirrors frames
// 7 to 1 for facings 9 to 15), on a plate in its nation's colour. Aircraft fly without a plate,
// their shadow on the ground below them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mkdata/Mkdata.h"
#include "mkdata/S16Writer.h"

namespace mkdata {

inline constexpr int kUnitIconFacings = 9;
inline constexpr int kUnitIconWidth = 48;
inline constexpr int kUnitIconHeight = 40;
// "<name>.s16" must fit the archive's 12-character member names.
inline constexpr size_t kUnitIconNameMax = 8;

// The nine frames of a unit's icon set. unitClass is the equipment's class (1 infantry ... 21
// light cruiser; any other value draws the generic unit); nation 1-31 colours the plate.
// moving gives the set shown while the unit moves: towed guns and foot soldiers on their
// trucks, vehicles raising dust, ships with a bow wave.
std::vector<S16Frame> DrawUnitIconFrames(uint8_t unitClass, uint8_t nation, bool moving);
// The same as a whole .s16 file image.
std::vector<uint8_t> MakeUnitIconSet(uint8_t unitClass, uint8_t nation, bool moving);
// The pontoon section the game draws for a unit laying a bridge.
std::vector<uint8_t> MakeBridgingIconSet();

// The sets the game falls back on by name when an equipment's own is missing ("TBD", "ZR20",
// "I30", "VOR20", "ac23us"), and "bridg".
const std::vector<UnitIconRequest>& FallbackUnitIcons();

}  // namespace mkdata
