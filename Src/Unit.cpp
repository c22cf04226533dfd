// The unit table and the unit record.
#include "Unit.h"

UnitRecord gUnitTable[kPlayers * kUnitsPerPlayer];

UnitRecord* GetUnitPtr(int32_t player, int32_t index) {
    if (player < 0 || player >= kPlayers || index < 0 || index >= kUnitsPerPlayer) return nullptr;
    return &gUnitTable[player * kUnitsPerPlayer + index];
}

void ResetUnitTable() {
    for (UnitRecord& unit : gUnitTable) unit = UnitRecord{};
}
