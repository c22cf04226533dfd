// The sample equipment set. Each role has one set of base values; a nation's type of that role
// takes them with its own name and icon and with its technology's share of firepower and armour,
// so that the sides are matched role for role and differ in character, not in kind.
#include "mkdata/Equipment.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Src/EquipText.h"
#include "mkdata/FileIO.h"
#include "mkdata/Text1252.h"

namespace mkdata {

namespace {

// The sound numbers of the generated effects: move sounds by kind, fire sounds by kind, deaths.
enum MoveSound : uint8_t { MS_ENGINE = 0, MS_TRACKS = 1, MS_ROTORS = 2, MS_JETS = 3, MS_FEET = 4 };
// These numbers go into the equipment records unchanged, so they must stay in step with the
// generated effects.
enum FireSound : uint8_t { FS_GUNFIRE = 0, FS_CANNON = 1, FS_ROCKET = 2, FS_ARTILLERY = 3 };
// In the table below, the roles that move by air use the crash and those that move on foot the
// small blast.
enum DeathSound : uint8_t { DS_BLAST = 0, DS_CRASH = 1, DS_BLAST_SMALL = 2 };

// The air missions a mission aircraft flies, bit (type - 1) each.
constexpr uint8_t kStrikeMissions = 0x01 | 0x08 | 0x10 | 0x20;  // recon, strike on air defence, strike, patrol
// The two masks share no bit: types 2 and 3 here, types 1, 4, 5 and 6 above. Type 4, for example,
// is bit 3, or 0x08.
constexpr uint8_t kTransportMissions = 0x02 | 0x04;             // air landing, air drop

// Both flags together keep a type out of purchase. The table sets them on the jets and planes, the
// sea transport and the bunker.
constexpr uint32_t kNotBought = EQUIP_NO_BUY | EQUIP_NO_AI_BUY;

// One row of base values per role. MakeRecord turns a row and a nation into a record; the rows are
// filled by position, so a new field needs a value in the same place in all of them.
struct RoleTemplate {
    // Also picks the type's name from the nation's list, so the names follow Role's order and not
    // that of the rows.
    Role role;
    uint8_t unitClass;
    const char* code;      // the icon name's part after the nation's code
    const char* moveCode;  // the move icon's, when the type looks different on the move
    // None of these rises with technology. The one change is a point of spotting for the recon
    // role of newer nations.
    uint8_t target, moveMode, move, spotting, range, ammo;
    // Zero means no attack of that kind, and technology leaves it at zero.
    uint8_t soft, hard, air, heli;
    // Ground and air defence rise with technology; indirect defence and close combat do not.
    uint8_t groundDefense, airDefense, indirectDefense, closeCombat;
    // The value is the price before technology and the infantry adjustment are applied.
    uint8_t value, profile, medium, transport;
    // Added to EQUIP_DEFINED, which MakeRecord sets by itself.
    uint32_t flags;
    uint8_t airMission;
    uint8_t fire, moveSound, death;
    uint8_t year;  // available from January of this year (less 2000)
    bool byTech;   // firepower and armour rise with the nation's technology
};

// clang-format off
constexpr RoleTemplate kRoles[] = {
    // role, class, icon and move-icon codes, target, move mode, move, spotting, range, ammo, soft, hard,
    // air and helicopter attack, ground, air and indirect defence, close combat, value, profile,
    // medium, transport type, flags, air missions, fire, move and death sounds, year, by technology
    {Role::Rifles,       CLASS_INFANTRY,    "inf",   nullptr, 0, MOVE_LEG,          3, 2, 1, 8,  7, 3, 0, 2,   4, 5, 4, 8,  12, 2, 0, TRANSPORT_AIR_MOBILE, 0, 0, FS_GUNFIRE, MS_FEET, DS_BLAST_SMALL, 0, false},
    {Role::Airborne,     CLASS_INFANTRY,    "abn",   nullptr, 0, MOVE_LEG,          3, 2, 1, 8,  6, 4, 0, 2,   3, 4, 4, 10, 16, 1, 0, TRANSPORT_AIRBORNE, EQUIP_PARATROOP | EQUIP_LIGHT_INFANTRY, 0, FS_GUNFIRE, MS_FEET, DS_BLAST_SMALL, 0, false},
    {Role::Engineers,    CLASS_INFANTRY,    "eng",   nullptr, 0, MOVE_LEG,          3, 2, 1, 6,  8, 6, 0, 1,   5, 5, 5, 12, 18, 2, 0, TRANSPORT_AIR_MOBILE, EQUIP_ENGINEER_0 | EQUIP_ENGINEER_1, 0, FS_GUNFIRE, MS_FEET, DS_BLAST_SMALL, 0, false},
    {Role::Tank,         CLASS_TANK,        "mbt",   nullptr, 1, MOVE_TRACK,        6, 2, 1, 8, 10, 15, 0, 3, 13, 9, 10, 5, 44, 3, 0, 0, 0, 0, FS_CANNON, MS_TRACKS, DS_BLAST, 5, true},
    {Role::OldTank,      CLASS_TANK,        "mbt2",  nullptr, 1, MOVE_TRACK,        5, 2, 1, 7,  8, 11, 0, 2,  9, 7, 8, 4,  26, 3, 0, 0, 0, 0, FS_CANNON, MS_TRACKS, DS_BLAST, 0, true},
    {Role::Recon,        CLASS_RECON,       "rcn",   nullptr, 1, MOVE_WHEELED,      8, 4, 1, 6,  6, 5, 0, 2,   5, 5, 5, 3,  18, 2, 0, 0, 0, 0, FS_GUNFIRE, MS_ENGINE, DS_BLAST, 0, true},
    {Role::AntiTank,     CLASS_ANTITANK,    "atgm",  nullptr, 0, MOVE_LEG,          3, 2, 1, 6,  3, 14, 0, 6,  5, 5, 4, 4,  22, 1, 0, TRANSPORT_AIR_MOBILE, EQUIP_DEF_HARD_ATTACK, 0, FS_ROCKET, MS_FEET, DS_BLAST_SMALL, 0, true},
    {Role::Flak,         CLASS_FLAK,        "spaa",  nullptr, 1, MOVE_TRACK,        5, 2, 1, 8,  7, 3, 10, 12, 6, 8, 6, 2,  24, 2, 0, 0, EQUIP_DEF_AIR_ATTACK | EQUIP_DEF_HELI_ATTACK, 0, FS_GUNFIRE, MS_TRACKS, DS_BLAST, 0, true},
    {Role::Sam,          CLASS_AIR_DEFENSE, "sam",   nullptr, 1, MOVE_WHEELED,      5, 3, 3, 6,  0, 0, 13, 10, 4, 10, 4, 0, 30, 2, 0, 0, EQUIP_DEF_AIR_ATTACK | EQUIP_DEF_HELI_ATTACK, 0, FS_ROCKET, MS_ENGINE, DS_BLAST, 2, true},
    {Role::TowedGun,     CLASS_ARTILLERY,   "gun",   "gunm",  0, MOVE_GUN,          1, 1, 4, 6, 10, 6, 0, 0,   3, 3, 4, 1,  24, 2, 0, TRANSPORT_AIR_MOBILE, 0, 0, FS_ARTILLERY, MS_ENGINE, DS_BLAST, 0, false},
    {Role::SpGun,        CLASS_ARTILLERY,   "spg",   nullptr, 1, MOVE_TRACK,        5, 1, 4, 6, 11, 8, 0, 0,   7, 6, 6, 2,  36, 3, 0, 0, 0, 0, FS_ARTILLERY, MS_TRACKS, DS_BLAST, 3, true},
    {Role::Rockets,      CLASS_ARTILLERY,   "mlrs",  nullptr, 0, MOVE_WHEELED,      5, 1, 5, 4, 14, 7, 0, 0,   3, 4, 3, 1,  42, 2, 0, 0, EQUIP_MLRS | EQUIP_NO_RETURN_FIRE, 0, FS_ROCKET, MS_ENGINE, DS_BLAST, 2, true},
    {Role::AttackHeli,   CLASS_HELICOPTER,  "heli",  nullptr, 3, MOVE_AIR,          9, 3, 1, 6, 10, 14, 0, 6,  8, 7, 9, 0,  48, 2, 1, 0, 0, 0, FS_ROCKET, MS_ROTORS, DS_CRASH, 3, true},
    {Role::StrikeJet,    CLASS_TAC_BOMBER,  "jet",   nullptr, 2, MOVE_AIR,         12, 4, 1, 4, 12, 12, 6, 6,  8, 10, 12, 0, 40, 2, 1, 0, kNotBought, kStrikeMissions, FS_ROCKET, MS_JETS, DS_CRASH, 0, true},
    {Role::DropPlane,    CLASS_TAC_BOMBER,  "drop",  nullptr, 2, MOVE_AIR,         10, 2, 0, 0,  0, 0, 0, 0,   4, 6, 8, 0,  20, 3, 1, 0, kNotBought, kTransportMissions, FS_GUNFIRE, MS_JETS, DS_CRASH, 0, false},
    {Role::AirTransport, CLASS_AIRTRANS,    "atpt",  nullptr, 2, MOVE_AIR,         12, 2, 0, 0,  0, 0, 0, 0,   4, 6, 8, 0,  20, 3, 1, 0, kNotBought, 0, FS_GUNFIRE, MS_JETS, DS_CRASH, 0, false},
    {Role::SeaTransport, CLASS_SEA_TRANS,   "lst",   nullptr, 1, MOVE_COASTAL_NAVAL, 6, 2, 0, 0, 0, 0, 0, 0,   6, 4, 6, 0,  20, 4, 0, 0, kNotBought, 0, FS_GUNFIRE, MS_ENGINE, DS_BLAST, 0, false},
    {Role::Truck,        CLASS_TRUCK,       "truck", nullptr, 0, MOVE_WHEELED,      7, 1, 0, 0,  0, 0, 0, 0,   2, 2, 3, 0,   4, 2, 0, 0, 0, 0, FS_GUNFIRE, MS_ENGINE, DS_BLAST, 0, false},
    {Role::Carrier,      CLASS_TRUCK,       "apc",   nullptr, 1, MOVE_TRACK,        7, 2, 1, 4,  4, 2, 0, 1,   6, 4, 5, 2,  10, 2, 0, 0, 0, 0, FS_GUNFIRE, MS_TRACKS, DS_BLAST, 0, true},
    {Role::Bunker,       CLASS_FORT,        "bunk",  nullptr, 1, MOVE_GUN,          0, 2, 1, 10, 8, 6, 0, 2,  16, 8, 14, 10, 30, 1, 0, 0, kNotBought, 0, FS_GUNFIRE, MS_ENGINE, DS_BLAST, 0, false},
};
// clang-format on
static_assert(std::size(kRoles) == static_cast<size_t>(Role::Count));

// A name in the three languages; null in German or French takes the English one.
struct Name {
    // Must be set for every role: the fallback covers only the other two languages, and nothing
    // stands in for a missing English name.
    const char* en;
    const char* de = nullptr;
    const char* fr = nullptr;
};

// A nation's names and technology level. The order of the nations in the table decides the
// equipment numbers, so a nation put in the middle renumbers all those after it.
struct SampleNation {
    uint8_t nation;
    // The first part of the icon names, as in "us_mbt", so it must differ from nation to nation.
    const char* code;
    // Level 1 takes the base values as they are; level 0 falls one point below them and level 3
    // rises two above.
    int tech;  // 0 the oldest equipment, 3 the newest
    // Indexed by Role. A list that is too short still compiles and leaves the last names null, so
    // count the entries when a role is added.
    Name names[static_cast<size_t>(Role::Count)];
};

// Each nation's types, role by role in the order of Role.
const SampleNation kNations[] = {
    {NATION_UNITED_STATES,
     "us",
     3,
     {{"Rifle Squad", "Schützengruppe", "Groupe de fusiliers"},
      {"Airborne Infantry", "Luftlandeinfanterie", "Infanterie aéroportée"},
      {"Combat Engineers", "Kampfpioniere", "Génie de combat"},
      {"M1A2 Abrams"},
      {"M60A3 Patton"},
      {"M1127 Stryker RV"},
      {"Javelin Team", "Javelin-Trupp", "Équipe Javelin"},
      {"M6 Linebacker"},
      {"MIM-104 Patriot"},
      {"M198 Howitzer 155", "M198 Haubitze 155", "Obusier M198 155"},
      {"M109A6 Paladin"},
      {"M270 MLRS"},
      {"AH-64D Apache"},
      {"A-10C Thunderbolt"},
      {"C-130 Para Drop", "C-130 Fallschirmabwurf", "C-130 Largage"},
      {"C-17 Globemaster"},
      {"LCU Landing Craft", "LCU Landungsboot", "Chaland LCU"},
      {"M939 Truck", "M939 Lastwagen", "Camion M939"},
      {"M2A3 Bradley"},
      {"Concrete Bunker", "Betonbunker", "Blockhaus"}}},
    {NATION_SOUTH_KOREA,
     "sk",
     2,
     {{"ROK Infantry", "ROK-Infanterie", "Infanterie ROK"},
      {"ROK Special Forces", "ROK-Spezialkräfte", "Forces spéciales ROK"},
      {"ROK Engineers", "ROK-Pioniere", "Génie ROK"},
      {"K1A1"},
      {"M48A5K"},
      {"KM900 Recon", "KM900 Spähwagen", "KM900 Reconnaissance"},
      {"TOW Team", "TOW-Trupp", "Équipe TOW"},
      {"K30 Biho"},
      {"KM-SAM Cheongung"},
      {"KH179 Howitzer 155", "KH179 Haubitze 155", "Obusier KH179 155"},
      {"K9 Thunder"},
      {"K136 Kooryong"},
      {"AH-1S Cobra"},
      {"F-5E Tiger"},
      {"CN-235 Para Drop", "CN-235 Fallschirmabwurf", "CN-235 Largage"},
      {"C-130H Hercules"},
      {"LST Go Jun Bong"},
      {"KM250 Truck", "KM250 Lastwagen", "Camion KM250"},
      {"K200 KIFV"},
      {"Concrete Bunker", "Betonbunker", "Blockhaus"}}},
    {NATION_CHINA,
     "ch",
     1,
     {{"PLA Infantry", "PLA-Infanterie", "Infanterie APL"},
      {"PLA Airborne", "PLA-Luftlandetruppe", "Parachutistes APL"},
      {"PLA Engineers", "PLA-Pioniere", "Génie APL"},
      {"Type 99A"},
      {"Type 59-II"},
      {"Type 05 Recon", "Typ 05 Späher", "Type 05 Reconnaissance"},
      {"HJ-8 Team", "HJ-8-Trupp", "Équipe HJ-8"},
      {"PGZ-07"},
      {"HQ-16"},
      {"PL-66 Howitzer 152", "PL-66 Haubitze 152", "Obusier PL-66 152"},
      {"PLZ-05"},
      {"PHL-03"},
      {"WZ-10"},
      {"Q-5 Fantan"},
      {"Y-8 Para Drop", "Y-8 Fallschirmabwurf", "Y-8 Largage"},
      {"Y-8 Transport"},
      {"Type 072 LST"},
      {"CA-30 Truck", "CA-30 Lastwagen", "Camion CA-30"},
      {"ZBD-04 IFV", "ZBD-04 SPz", "VCI ZBD-04"},
      {"Field Bunker", "Feldbunker", "Casemate"}}},
    {NATION_NORTH_KOREA,
     "nk",
     0,
     {{"KPA Infantry", "KVA-Infanterie", "Infanterie APC"},
      {"KPA Light Infantry", "Leichte KVA-Infanterie", "Infanterie légère APC"},
      {"KPA Engineers", "KVA-Pioniere", "Génie APC"},
      {"Chonma-ho V"},
      {"T-62"},
      {"BRDM-2"},
      {"AT-3 Team", "AT-3-Trupp", "Équipe AT-3"},
      {"ZSU-23-4"},
      {"SA-3 Goa"},
      {"M1938 Howitzer 122", "M1938 Haubitze 122", "Obusier M1938 122"},
      {"M1978 Koksan"},
      {"BM-21 Grad"},
      {"Mi-24 Hind"},
      {"Su-25 Frogfoot"},
      {"An-2 Para Drop", "An-2 Fallschirmabwurf", "An-2 Largage"},
      {"Il-76 Transport"},
      {"Hantae LST"},
      {"Sungri Truck", "Sungri Lastwagen", "Camion Sungri"},
      {"VTT-323"},
      {"Tunnel Bunker", "Tunnelbunker", "Abri souterrain"}}},
    {NATION_RUSSIA,
     "ru",
     2,
     {{"Motor Rifles", "Motorschützen", "Fusiliers motorisés"},
      {"VDV Paratroops", "VDV-Fallschirmjäger", "Parachutistes VDV"},
      {"Sapper Company", "Sappeurkompanie", "Compagnie de sapeurs"},
      {"T-90A"},
      {"T-72B"},
      {"BRDM-2M"},
      {"Kornet Team", "Kornet-Trupp", "Équipe Kornet"},
      {"2S6 Tunguska"},
      {"9K37 Buk"},
      {"D-30 Howitzer 122", "D-30 Haubitze 122", "Obusier D-30 122"},
      {"2S19 Msta-S"},
      {"BM-27 Uragan"},
      {"Mi-28N Havoc"},
      {"Su-25SM"},
      {"An-26 Para Drop", "An-26 Fallschirmabwurf", "An-26 Largage"},
      {"Il-76MD"},
      {"Ropucha LST"},
      {"Ural-4320 Truck", "Ural-4320 Lastwagen", "Camion Ural-4320"},
      {"BMP-2"},
      {"Field Bunker", "Feldbunker", "Casemate"}}},
};

// The name of the line every names file begins with: number 0 names no type.
const Name kNoType = {"None", "Keine", "Aucun"};

// Zero stays zero, so a type never gains an attack it lacks, and any other value stays within 1 to
// 255, so it never loses one. Raise(3, -1) is 2, Raise(1, -1) is 1 and Raise(0, 2) is 0.
uint8_t Raise(uint8_t value, int by) {
    return value == 0 ? 0 : static_cast<uint8_t>(std::clamp(value + by, 1, 255));
}

// The target must hold kIconNameSize bytes. Longer names are cut one short of that, so a closing
// zero remains. Clearing the whole field first keeps the unused bytes fixed, which matters as
// records are written and compared byte by byte.
void CopyName(char* out, const std::string& name) {
    std::memset(out, 0, kIconNameSize);
    std::memcpy(out, name.data(), std::min<size_t>(name.size(), kIconNameSize - 1));
}

// Builds one record from the role's base values, the nation's technology and, for two nations, a
// change to the infantry. The American tank, edge 2, gets hard attack 15 + 2 = 17 and value 44 + 4
// = 48; the North Korean one, edge -1, gets 14 and 42.
EquipRecord MakeRecord(const RoleTemplate& role, const SampleNation& nation, uint16_t number) {
    // Runs from -1 to 2, and is 0 for roles that do not follow technology, which makes the Raise
    // calls below leave their values alone.
    const int edge = role.byTech ? nation.tech - 1 : 0;
    // Starts all zero, so a field not set below is written as zero.
    EquipRecord r{};
    // The type's place in the table and, as NamesFile writes in the same order, its line in the
    // names files.
    r.nameIndex = number;
    r.unitClass = role.unitClass;
    r.softAttack = Raise(role.soft, edge);
    r.hardAttack = Raise(role.hard, edge);
    r.airAttack = Raise(role.air, edge);
    r.heliAttack = Raise(role.heli, edge);
    r.groundDefense = Raise(role.groundDefense, edge);
    r.airDefense = Raise(role.airDefense, edge);
    r.indirectDefense = role.indirectDefense;
    r.targetType = role.target;
    r.closeCombat = role.closeCombat;
    r.range = role.range;
    // Recon has spotting 4 in the table; nations at level 2 or 3 get 5.
    r.spotting = static_cast<uint8_t>(role.spotting + (role.role == Role::Recon && nation.tech >= 2 ? 1 : 0));
    r.profile = role.profile;
    r.medium = role.medium;
    r.moveMode = role.moveMode;
    r.move = role.move;
    r.maxAmmo = role.ammo;
    // The price follows the firepower: every point of technology costs two of value.
    r.value = static_cast<uint8_t>(std::max(1, role.value + 2 * edge));
    // Only the infantry class: the anti-tank teams also go on foot but have a class of their own.
    // Chinese and North Korean rifles go from soft attack 7 to 5, ground defence 4 to 3 and close
    // combat 8 to 6.
    if (role.unitClass == CLASS_INFANTRY && (nation.nation == NATION_CHINA || nation.nation == NATION_NORTH_KOREA)) {
        // These nations field squads of twice the men (strength 20), each a little less armed.
        r.softAttack = Raise(r.softAttack, -2);
        r.groundDefense = Raise(r.groundDefense, -1);
        r.closeCombat = Raise(r.closeCombat, -2);
        // The price rises although each man is weaker: the rifles cost 16 instead of 12.
        r.value = static_cast<uint8_t>(r.value + 4);
    }
    r.availableMonth = 1;
    // Better equipment arrives later: the tank's year 5 becomes 8 at level 3 and stays 5 at level
    // 0. Roles without technology keep the year of the table.
    r.availableYear = static_cast<uint8_t>(role.year + (role.byTech ? nation.tech : 0));
    r.transportType = role.transport;
    r.nation = nation.nation;
    // The blank entry 0 is not made here and so goes without this flag.
    r.flags = EQUIP_DEFINED | role.flags;
    r.fireSound = role.fire;
    r.moveSound = role.moveSound;
    r.deathSound = role.death;
    r.airMission = role.airMission;
    const std::string icon = std::string(nation.code) + "_" + role.code;
    CopyName(r.iconName, icon);
    // Without a move code both names are the same, and SampleEquipmentIcons then asks for one icon
    // only. The towed gun is the one role with two, such as "us_gun" and "us_gunm".
    CopyName(r.moveIconName, role.moveCode ? std::string(nation.code) + "_" + role.moveCode : icon);
    return r;
}

// Entry 0 is the blank type; after it come the nations in table order, each with its 20 roles in
// row order. That gives 1 to 20 for the United States, 21 to 40 for South Korea and so on to 100
// for Russia, 101 entries in all.
std::vector<SampleType> BuildSampleEquipment() {
    std::vector<SampleType> types;
    // Role::Count is no real role, so a search by role does not land on this entry.
    types.push_back({EquipRecord{}, {kNoType.en, kNoType.de, kNoType.fr}, Role::Count});
    for (const SampleNation& nation : kNations) {
        for (const RoleTemplate& role : kRoles) {
            // Read before the push, so it equals the index the new entry will have.
            const uint16_t number = static_cast<uint16_t>(types.size());
            const Name& name = nation.names[static_cast<size_t>(role.role)];
            types.push_back({MakeRecord(role, nation, number),
                             {ToWindows1252(name.en), ToWindows1252(name.de ? name.de : name.en),
                              ToWindows1252(name.fr ? name.fr : name.en)},
                             role.role});
        }
    }
    return types;
}

// One line per type, in table order and with the blank type first, so that line and equipment
// number agree when lines are counted from zero. The language must be 0 to 2.
std::vector<uint8_t> NamesFile(const std::vector<SampleType>& types, int language) {
    std::string text;
    for (const SampleType& type : types) text += type.names[language] + "\r\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

// Built once, on the first call, and kept until the program ends. All users see the same table, so
// the numbers they look up agree with the files written.
const std::vector<SampleType>& SampleEquipment() {
    static const std::vector<SampleType> types = BuildSampleEquipment();
    return types;
}

// Searches from 1, past the blank entry, and returns 0 when the nation has no such type, so a
// caller must treat 0 as not found. The Chinese tank, fourth role of the third nation, is 20 + 20
// + 4 = 44.
uint16_t SampleEquipmentNumber(uint8_t nation, Role role) {
    const std::vector<SampleType>& types = SampleEquipment();
    for (size_t i = 1; i < types.size(); ++i) {
        if (types[i].record.nation == nation && types[i].role == role) return static_cast<uint16_t>(i);
    }
    return 0;
}

// Lists each icon name once, in table order, for the drawing of the unit icons.
std::vector<UnitIconRequest> SampleEquipmentIcons() {
    std::vector<UnitIconRequest> icons;
    // The first request for a name wins. The standing icon is added before the moving one, so a
    // type with one name for both is requested as standing.
    auto add = [&icons](const char* name, const EquipRecord& r, bool moving) {
        // The blank entry 0 has empty names and needs no icon.
        if (!*name) return;
        for (const UnitIconRequest& icon : icons) {
            if (icon.name == name) return;
        }
        icons.push_back({name, r.unitClass, r.nation, moving});
    };
    for (const SampleType& type : SampleEquipment()) {
        add(type.record.iconName, type.record, false);
        add(type.record.moveIconName, type.record, true);
    }
    return icons;
}

// Writes the equipment file, the three names files and the text form, then queues the icons. A
// failure returns at once, so the context gets its icons only when all files are written, while
// files written before the failure remain.
bool AddEquipment(MkdataContext& context, std::string& error) {
    const std::vector<SampleType>& types = SampleEquipment();
    // Checked first, as WriteEquipmentTextFile copies the types into tables of kMaxEquipment
    // entries.
    if (types.size() > static_cast<size_t>(kMaxEquipment)) {
        error = "more equipment types than the table holds";
        return false;
    }
    // The file begins with the number of entries, the blank one included, in two bytes with the
    // low one first: 101 gives 0x65, 0x00.
    std::vector<uint8_t> file(2);
    file[0] = static_cast<uint8_t>(types.size() & 0xFF);
    file[1] = static_cast<uint8_t>(types.size() >> 8);
    for (const SampleType& type : types) {
        // The record's memory is copied as it stands, so its size, field order and padding are the
        // file format.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&type.record);
        file.insert(file.end(), bytes, bytes + sizeof type.record);
    }
    const std::filesystem::path& install = context.options.installDir;
    if (!WriteWholeFile(install / "Equip30.eqp", file, error)) return false;
    // In the order of SampleType's names: English, German, French.
    const char* extensions[] = {".txt", ".deu", ".fra"};
    for (int language = 0; language < 3; ++language) {
        const std::string name = std::string("Equip30") + extensions[language];
        if (!WriteWholeFile(install / name, NamesFile(types, language), error)) return false;
    }
    if (!WriteEquipmentTextFile(types, install / kEquipmentTextName, error)) return false;
    // The list is a temporary that lives as long as the loop, so its entries can be moved out.
    for (UnitIconRequest& icon : SampleEquipmentIcons()) context.unitIcons.push_back(std::move(icon));
    return true;
}

// Turns the table into text, reads that text back and compares, and writes the file only when both
// agree. The caller must make sure there are no more than kMaxEquipment types, as AddEquipment
// does.
bool WriteEquipmentTextFile(const std::vector<SampleType>& types, const std::filesystem::path& path,
                            std::string& error) {
    // The editor's import reads this text; it must give back the very table just written.
    std::vector<EquipRecord> table(kMaxEquipment);
    // Only the English names go into the text.
    std::vector<std::string> names(types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        table[i] = types[i].record;
        names[i] = types[i].names[0];
    }
    std::string text;
    if (!WriteEquipmentText(table.data(), static_cast<uint16_t>(types.size()), names, text, &error)) return false;
    auto read = std::make_unique<EquipTextRead>();
    // The reader fills this table through the pointer set below, so it must outlive the read. It
    // starts zeroed like the other, so an entry the text leaves out shows up as a difference
    // unless it is blank.
    std::vector<EquipRecord> readBack(kMaxEquipment);
    read->table = readBack.data();
    ReadEquipmentText(text.data(), static_cast<uint32_t>(text.size()), *read);
    // The highest number read must be the last index, 100 for 101 entries. The comparison covers
    // every byte of the records, so a new field that the text does not carry fails here as soon as
    // a type gives it a value other than zero.
    if (read->abandoned != 0 || read->highest + 1u != types.size() ||
        std::memcmp(readBack.data(), table.data(), sizeof(EquipRecord) * types.size()) != 0) {
        error = "the equipment text does not read back as the equipment file";
        return false;
    }
    // The names are kept apart from the records, so they need a check of their own. Entry 0 names
    // no type and is left out.
    for (size_t i = 1; i < types.size(); ++i) {
        if (read->names[i] != names[i]) {
            error = "the equipment text does not read back the name of equipment " + std::to_string(i);
            return false;
        }
    }
    return WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

}  // namespace mkdata
