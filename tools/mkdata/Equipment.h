// The sample equipment set: generic modern equipment of five nations, written as the game's
// equipment file "Equip30.eqp" with its names in the three languages. The scenarios draw their
// forces from it by nation and role.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Src/Equip.h"
#include "mkdata/Mkdata.h"

namespace mkdata {

// What a type does in a force; every nation of the set fields one type of each role.
enum class Role : uint8_t {
    Rifles,
    Airborne,
    Engineers,
    Tank,
    OldTank,
    Recon,
    AntiTank,
    Flak,
    Sam,
    TowedGun,
    SpGun,
    Rockets,
    AttackHeli,
    StrikeJet,
    DropPlane,
    AirTransport,
    SeaTransport,
    Truck,
    Carrier,  // the armoured transport of mechanised infantry
    Bunker,
    Count,
};

// The nations of the set, in the order their types are numbered.
inline constexpr uint8_t kSampleNations[] = {NATION_UNITED_STATES, NATION_SOUTH_KOREA, NATION_CHINA, NATION_NORTH_KOREA,
                                             NATION_RUSSIA};

struct SampleType {
    EquipRecord record;
    std::string names[3];  // English, German, French (Windows-1252)
    Role role;
};

// The whole table from number 0 (which names no type) on.
const std::vector<SampleType>& SampleEquipment();
// The number of a nation's type of a role; 0 when the set has none.
uint16_t SampleEquipmentNumber(uint8_t nation, Role role);

// The icon sets the set's types are drawn with: one request per distinct icon and move-icon
// name, in table order.
std::vector<UnitIconRequest> SampleEquipmentIcons();

// The step: "Equip30.eqp" and "Equip30.txt", ".deu", ".fra" in the install folder, the
// equipment text the editor imports, and the requests for the icon sets in the context.
bool AddEquipment(MkdataContext& context, std::string& error);

// The equipment text of the set (English names) at path; false when it would not read back as
// the set's equipment file.
inline constexpr const char* kEquipmentTextName = "equipment.txt";
bool WriteEquipmentTextFile(const std::vector<SampleType>& types, const std::filesystem::path& path,
                            std::string& error);

}  // namespace mkdata
