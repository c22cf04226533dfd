// Laying a battle plan out on its map's terrain: who holds which town, where the objectives and
// deployment zones lie, and where each unit stands.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "mkdata/MapsTools.h"
#include "mkdata/Scenarios.h"
#include "mkdata/Text1252.h"

namespace mkdata {

namespace {

using maps::HexDistance;

constexpr uint8_t kFacingRight = 4;
constexpr uint8_t kFacingLeft = 12;
// Below this many units on the map a player has no battle to fight.
constexpr int kFewestUnits = 8;
// How far behind the front line the guns and reserves stand.
constexpr int kRearDepth = 4;

bool IsSettlement(uint16_t t) {
    return t == maps::kCity || t == maps::kPort;
}
// Terrain that gets an owner from HoldHexes.
bool IsHeld(uint16_t t) {
    return IsSettlement(t) || t == maps::kAirfield || t == maps::kFortification;
}

// Terrain not listed is closed to vehicles, so a new terrain type has to be added here before they
// can stand on it.
bool VehiclesPass(uint16_t t) {
    switch (t) {
        case maps::kClear:
        case maps::kCity:
        case maps::kAirfield:
        case maps::kHill:
        case maps::kSand:
        case maps::kFortification:
        case maps::kPort:
        case maps::kRiceFields:
            return true;
        default:
            return false;
    }
}

bool FootPasses(uint16_t t) {
    return VehiclesPass(t) || t == maps::kForest || t == maps::kJungle || t == maps::kRough || t == maps::kMountain ||
           t == maps::kSwamp;
}

// A town: its connected city and port hexes, named by its largest hex.
struct Place {
    std::vector<HexPoint> hexes;
    HexPoint centre;
    // The size of the largest single hex, not the number of hexes.
    int size = 0;
    // Stays -1 until HoldHexes assigns the player nearest to the centre.
    int owner = -1;
    int line = 0;  // its name's line of the "_m" text; 0 unnamed
};

// Builds one scenario in out_ from a plan and a terrain grid. It keeps references to all four
// arguments, which must outlive it, and is meant for a single Build, since places, occupied hexes
// and units pile up in its members.
class Layout {
public:
    Layout(const ScenarioPlan& plan, const MapDesign& map, const MapGrid& grid, BuiltScenario& out)
        : plan_(plan), map_(map), grid_(grid), out_(out) {}

    // The order matters: owners need the places, objectives need the owners, and the header needs
    // the unit counts and values gathered while placing forces. On failure the output is left
    // partly filled.
    bool Build(std::string& error) {
        ScenarioHeader& h = out_.header;
        // Later steps OR their flags into the hexes, so these must start from zero.
        std::memset(&h, 0, sizeof h);
        if (plan_.players.size() < 2 || plan_.players.size() > 4) {
            error = "a battle is for 2 to 4 players";
            return false;
        }
        FindPlaces();
        HoldHexes();
        ChooseObjectives();
        MarkDeployment();
        if (!PlaceForces(error)) return false;
        FillHeader();
        FillTexts();
        return true;
    }

private:
    HexPoint AreaCentre(int player) const {
        const Area& a = plan_.players[player].area;
        // Areas are given as fractions of the map: x from 0.5 to 1 on a grid 40 wide has its
        // centre at column 30.
        return {static_cast<int>((a.x0 + a.x1) / 2 * grid_.width), static_cast<int>((a.y0 + a.y1) / 2 * grid_.height)};
    }
    bool InArea(int player, HexPoint h) const {
        const Area& a = plan_.players[player].area;
        // The lower edge belongs to the area and the upper one does not, so two areas that share
        // an edge never both claim a hex.
        return h.x >= a.x0 * grid_.width && h.x < a.x1 * grid_.width && h.y >= a.y0 * grid_.height &&
               h.y < a.y1 * grid_.height;
    }
    // Inside the border ring, where the game lets units stand.
    bool Inner(HexPoint h) const { return h.x >= 1 && h.y >= 1 && h.x <= grid_.width - 2 && h.y <= grid_.height - 2; }
    int PlayerCount() const { return static_cast<int>(plan_.players.size()); }
    int NearestPlayer(HexPoint h) const {
        int best = 0;
        for (int p = 0; p < PlayerCount(); ++p) {
            // Lying inside an area beats being close to another's centre. If areas overlap, the
            // lower player number wins, as it does for equal distances.
            if (InArea(p, h)) return p;
            if (HexDistance(h, AreaCentre(p)) < HexDistance(h, AreaCentre(best))) best = p;
        }
        return best;
    }
    // How far a hex lies from the nearest enemy's area: the front is where this is small.
    int EnemyDistance(int player, HexPoint h) const {
        // The result when no player is on the other side.
        int best = 1000;
        for (int p = 0; p < PlayerCount(); ++p) {
            if (plan_.players[p].side == plan_.players[player].side) continue;
            const Area& a = plan_.players[p].area;
            const int x0 = static_cast<int>(std::ceil(a.x0 * grid_.width)),
                      x1 = static_cast<int>(a.x1 * grid_.width) - 1;
            const int y0 = static_cast<int>(std::ceil(a.y0 * grid_.height)),
                      y1 = static_cast<int>(a.y1 * grid_.height) - 1;
            const int dx = std::max({0, x0 - h.x, h.x - x1});
            const int dy = std::max({0, y0 - h.y, h.y - y1});
            // An estimate from the enemy's rectangle, not a true hex distance: rows count half. A
            // hex 6 columns and 4 rows outside it scores 6 + 2 = 8, and one inside scores 0.
            best = std::min(best, dx + dy / 2);
        }
        return best;
    }
    HexData& Hex(HexPoint h) { return out_.header.hexData[h.y][h.x]; }

    // A flood fill from each unvisited town or airfield hex, scanning row by row. That scan fixes
    // the order of places_, and with it which name each place receives.
    void FindPlaces() {
        bool seen[kScenarioRows][kScenarioColumns] = {};
        for (int y = 0; y < grid_.height; ++y) {
            for (int x = 0; x < grid_.width; ++x) {
                const uint16_t t = grid_.terrain[y][x];
                if (seen[y][x] || !(IsSettlement(t) || t == maps::kAirfield)) continue;
                Place place;
                std::vector<HexPoint> open = {{x, y}};
                // Hexes are marked when queued, not when taken out, so none enters the list twice.
                seen[y][x] = true;
                while (!open.empty()) {
                    HexPoint h = open.back();
                    open.pop_back();
                    place.hexes.push_back(h);
                    const int size =
                        grid_.terrain[h.y][h.x] == maps::kAirfield ? 1 : std::max(1, int(grid_.townSize[h.y][h.x]));
                    // Every hex counts at least 1 against a starting size of 0, so the centre is
                    // always set. Among equals the first one visited stays.
                    if (size > place.size) {
                        place.size = size;
                        place.centre = h;
                    }
                    for (int dir : maps::kRealDirections) {
                        HexPoint n;
                        if (!maps::Neighbour(grid_, h, dir, &n) || seen[n.y][n.x]) continue;
                        // An airfield is a place of its own; a town's hexes belong together.
                        const uint16_t nt = grid_.terrain[n.y][n.x];
                        if (t == maps::kAirfield ? nt != maps::kAirfield : !IsSettlement(nt)) continue;
                        seen[n.y][n.x] = true;
                        open.push_back(n);
                    }
                }
                places_.push_back(place);
            }
        }
        int line = 1;
        for (Place& place : places_) {
            // Names go out in the order the places were found, airfields included. With three
            // names and five places the lines are 1, 2, 3, 0, 0.
            if (line - 1 < static_cast<int>(plan_.places.size())) place.line = line++;
        }
    }

    void HoldHexes() {
        for (int y = 0; y < grid_.height; ++y) {
            for (int x = 0; x < grid_.width; ++x) {
                if (!IsHeld(grid_.terrain[y][x])) continue;
                // Each hex goes to its own nearest player, so a town lying across a boundary can
                // be split between owners, while the place as a whole follows its centre.
                const int owner = NearestPlayer({x, y});
                HexData& hex = Hex({x, y});
                SetHexOwner(hex, owner);
                SetHexSides(hex, plan_.players[owner].side);
                hex.bits |= plan_.players[owner].nations[0] & HEXDATA_NATION_MASK;
                // Fortifications have an owner but give no supply.
                if (grid_.terrain[y][x] != maps::kFortification) hex.bits |= HEXDATA_SUPPLY;
            }
        }
        for (Place& place : places_) {
            place.owner = NearestPlayer(place.centre);
            // One more than the place's line, because FillTexts puts the title ahead of the place
            // names: the first named town gets 2.
            for (HexPoint h : place.hexes) Hex(h).name = static_cast<uint16_t>(place.line ? place.line + 1 : 0);
        }
    }

    // The defenders' objectives are their largest towns nearest the front; the attackers' are their
    // largest towns deepest behind their lines.
    void ChooseObjectives() {
        for (uint8_t side = 0; side < 2; ++side) {
            // One attacking player makes the whole side the attacker. The side's first player
            // stands for it if a crossroads has to be chosen.
            bool attacking = false;
            int player = -1;
            for (int p = 0; p < PlayerCount(); ++p) {
                if (plan_.players[p].side != side) continue;
                attacking = attacking || plan_.players[p].attacker;
                if (player < 0) player = p;
            }
            if (player < 0) continue;
            // Pointers into places_, which must not grow while they are in use.
            std::vector<const Place*> held;
            for (const Place& place : places_) {
                if (place.owner >= 0 && plan_.players[place.owner].side == side) held.push_back(&place);
            }
            // Attackers sort by distance from the enemy first, with size only breaking ties;
            // defenders sort by size first, then by nearness. Places equal in both keep the order
            // in which they were found.
            std::stable_sort(held.begin(), held.end(), [&](const Place* a, const Place* b) {
                const int da = EnemyDistance(a->owner, a->centre), db = EnemyDistance(b->owner, b->centre);
                if (attacking && da != db) return da > db;
                if (a->size != b->size) return a->size > b->size;
                return da < db;
            });
            const int wanted = attacking ? plan_.attackerObjectives : plan_.defenderObjectives;
            int taken = 0;
            for (const Place* place : held) {
                if (taken == wanted) break;
                Hex(place->centre).bits |= HEXDATA_VICTORY;
                ++taken;
            }
            // This also applies when the plan asks for no objectives.
            if (taken == 0) AddCrossroadsObjective(player);
        }
    }

    // A side without a town to hold holds the hex of its area where most roads meet.
    void AddCrossroadsObjective(int player) {
        HexPoint best{-1, -1};
        // Starting below zero lets a hex without roads be chosen when there is nothing better. On
        // equal counts the first in row order stays.
        int bestRoads = -1;
        for (int y = 1; y < grid_.height - 1; ++y) {
            for (int x = 1; x < grid_.width - 1; ++x) {
                if (!InArea(player, {x, y}) || !VehiclesPass(grid_.terrain[y][x])) continue;
                const int roads = std::popcount(static_cast<unsigned>(grid_.roads[y][x]));
                if (roads > bestRoads) {
                    bestRoads = roads;
                    best = {x, y};
                }
            }
        }
        // The area has no inner hex that vehicles can enter, so the side gets no objective here.
        if (best.x < 0) return;
        HexData& hex = Hex(best);
        // The chosen hex may be open ground that HoldHexes passed over, so owner, side and nation
        // are set here.
        SetHexOwner(hex, player);
        SetHexSides(hex, plan_.players[player].side);
        hex.bits |= HEXDATA_VICTORY | (plan_.players[player].nations[0] & HEXDATA_NATION_MASK);
    }

    void MarkDeployment() {
        for (int y = 0; y < grid_.height; ++y) {
            for (int x = 0; x < grid_.width; ++x) {
                for (int p = 0; p < PlayerCount(); ++p) {
                    // In a campaign only the first player gets a deployment zone.
                    if (plan_.campaign && p != 0) continue;
                    if (InArea(p, {x, y}) && Inner({x, y}) && FootPasses(grid_.terrain[y][x])) {
                        // Stored as player number plus one, so 0 means no zone. Areas must not
                        // overlap: the values are ORed, and 1 with 2 would read as 3.
                        Hex({x, y}).bits |= static_cast<uint32_t>(p + 1) << HEXDATA_DEPLOY_SHIFT;
                    }
                }
            }
        }
    }

    // The player's hexes in the order a post fills them: the front line nearest the enemy, the
    // rear a few hexes behind it (where guns reach the front and tanks wait to counter-attack),
    // the towns before anything else; each spread about the middle of the player's area.
    std::vector<HexPoint> Candidates(int player, Post post) const {
        std::vector<HexPoint> hexes;
        int nearest = 1000;
        for (int y = 0; y < grid_.height; ++y) {
            for (int x = 0; x < grid_.width; ++x) {
                if (!InArea(player, {x, y}) || !Inner({x, y})) continue;
                hexes.push_back({x, y});
                nearest = std::min(nearest, EnemyDistance(player, {x, y}));
            }
        }
        const HexPoint centre = AreaCentre(player);
        auto score = [&](HexPoint h) {
            // Measured from the player's own closest hex, so the front is depth 0 however far away
            // the enemy starts.
            const int depth = EnemyDistance(player, h) - nearest;
            const double spread = std::abs(h.y - centre.y) * 0.35;
            // The lowest score is filled first. For the rear, a hex at depth 4 two rows off centre
            // scores 0.7 and beats one at depth 3 on the centre row, which scores 1.
            return (post == Post::Rear ? std::abs(depth - kRearDepth) : depth) + spread;
        };
        std::stable_sort(hexes.begin(), hexes.end(), [&](HexPoint a, HexPoint b) {
            if (post == Post::Town) {
                // Only city and port hexes count as town here. Once they are used up, the post
                // continues with the other hexes in front-line order.
                const bool ta = IsSettlement(grid_.At(a)), tb = IsSettlement(grid_.At(b));
                if (ta != tb) return ta;
            }
            return score(a) < score(b);
        });
        return hexes;
    }

    // Groups are placed in plan order and share the occupied hexes, so earlier groups get the
    // better positions. Terrain is checked in Free, not in the candidate list.
    bool PlaceForces(std::string& error) {
        for (int p = 0; p < PlayerCount(); ++p) {
            const PlayerPlan& player = plan_.players[p];
            int onMap = 0;
            for (const ForceGroup& group : player.forces) {
                // A group without a nation of its own uses the player's first one.
                const uint8_t nation = group.nation ? group.nation : player.nations[0];
                const uint16_t equip = SampleEquipmentNumber(nation, group.role);
                // Zero means that the nation has no equipment for this role.
                if (!equip) {
                    error = std::string(plan_.stem) + ": no equipment for a force of player " + std::to_string(p);
                    return false;
                }
                const EquipRecord& type = SampleEquipment()[equip].record;
                const std::vector<HexPoint> hexes = Candidates(p, group.post);
                for (int i = 0; i < group.count; ++i) {
                    HexPoint at{-1, -1};
                    for (HexPoint h : hexes) {
                        if (Free(h, type)) {
                            at = h;
                            break;
                        }
                    }
                    // When no hex is left, the rest of the group is dropped without an error; only
                    // the minimum below can make the build fail.
                    if (at.x < 0) break;
                    Take(at, type);
                    AddUnit(p, group, i, equip, type, at);
                    // Units that arrive later take up a hex too, but do not count towards the
                    // minimum.
                    onMap += group.arrivalTurn == 0;
                }
            }
            if (onMap < kFewestUnits) {
                error = std::string(plan_.stem) + ": room for only " + std::to_string(onMap) + " units of player " +
                        std::to_string(p) + " on " + map_.file;
                return false;
            }
        }
        return true;
    }

    // A nonzero medium selects the air layer, so one such unit and one ground unit can share a
    // hex, but never two of the same layer. Terrain limits both kinds.
    bool Free(HexPoint h, const EquipRecord& type) const {
        const uint16_t t = grid_.At(h);
        if (type.medium) return !air_[h.y][h.x] && FootPasses(t);
        if (ground_[h.y][h.x]) return false;
        return type.moveMode == MOVE_LEG ? FootPasses(t) : VehiclesPass(t);
    }
    void Take(HexPoint h, const EquipRecord& type) { (type.medium ? air_ : ground_)[h.y][h.x] = true; }

    void AddUnit(int player, const ForceGroup& group, int i, uint16_t equip, const EquipRecord& type, HexPoint at) {
        UnitRecord u{};
        u.flags = UNIT_FIXED;
        u.nameIndex = type.nameIndex;
        // Only the first unit of a group carries the name. Lines count from 1, as entry 0 of the
        // list is the dummy written by FillTexts.
        if (i == 0 && group.nameLine > 0 && group.nameLine <= static_cast<int>(plan_.unitNames.size())) {
            u.flags |= UNIT_SCENARIO_NAME;
            u.nameIndex = static_cast<uint16_t>(group.nameLine);
        }
        u.x = static_cast<uint16_t>(at.x);
        u.y = static_cast<uint16_t>(at.y);
        u.baseEquip = equip;
        const uint8_t nation = group.nation ? group.nation : plan_.players[player].nations[0];
        // Role::Count stands for no transport. A unit that has one starts out in it, which is why
        // currentEquip prefers it.
        u.transportEquip = group.transport == Role::Count ? 0 : SampleEquipmentNumber(nation, group.transport);
        u.currentEquip = u.transportEquip ? u.transportEquip : equip;
        u.scenarioLeader = i == 0 ? group.leader : 0;
        u.level = u.bestLevel = group.level;
        // A hundred points a level, so a unit of level 3 starts with 300.
        u.experience = static_cast<uint16_t>(group.level * 100);
        u.status = group.arrivalTurn ? UNIT_WAITING : UNIT_ON_MAP;
        u.arrivalTurn = group.arrivalTurn;
        const bool largeSquads =
            type.unitClass == CLASS_INFANTRY && (nation == NATION_CHINA || nation == NATION_NORTH_KOREA);
        u.maxStrength = u.strength = largeSquads ? 20 : 10;
        // The doubled load has to fit one byte, so maxAmmo may be 127 at most.
        u.ammo = static_cast<uint8_t>(2 * type.maxAmmo);
        u.entrenchLevel = group.entrench;
        u.facing = EnemyToTheRight(player) ? kFacingRight : kFacingLeft;
        units_[player].push_back(u);
        // Summed for the player's prestige in FillHeader, units still to arrive included.
        forceValue_[player] += type.value * 10;
    }

    bool EnemyToTheRight(int player) const {
        for (int p = 0; p < PlayerCount(); ++p) {
            // The first player of the other side decides, by column alone; equal columns count as
            // left.
            if (plan_.players[p].side != plan_.players[player].side) return AreaCentre(p).x > AreaCentre(player).x;
        }
        return true;
    }

    void FillHeader() {
        ScenarioHeader& h = out_.header;
        h.hidden = plan_.campaign ? 1 : 0;
        h.turnLimit = plan_.turns;
        h.titleLine = 0;
        h.weather = plan_.weather;
        h.climate = plan_.climate;
        h.startDay = plan_.day;
        h.startMonth = plan_.month;
        h.startYear = plan_.year;
        // Half, three quarters and all of the turns, rounded down: 20 turns give 10, 15 and 20.
        h.turnThresholds[0] = static_cast<uint8_t>(plan_.turns / 2);
        h.turnThresholds[1] = static_cast<uint8_t>(plan_.turns * 3 / 4);
        h.turnThresholds[2] = plan_.turns;
        h.firstTurnDay = 1;
        h.groundCondition = plan_.weather >= 2 ? 1 : 0;
        for (int p = 0; p < PlayerCount(); ++p) {
            const PlayerPlan& player = plan_.players[p];
            SideRecord& side = h.sides[p];
            side.nations[0] = player.nations[0];
            side.nations[1] = player.nations[1];
            side.computerStance = player.attacker ? 1 : 0;
            side.airTransports = player.airTransports;
            side.seaTransports = 1;
            // Read from the lists that PlaceForces filled, so the header cannot be written before
            // it.
            side.fixedUnitCount = static_cast<int16_t>(units_[p].size());
            side.airPoints = player.airPoints;
            side.side = player.side;
            // The cap keeps the sum within the 16-bit table entry. A budget of 1000 with units of
            // total value 250 gives 1000 + 2500 = 3500.
            const uint32_t prestige = std::min<uint32_t>(60000, player.budget + forceValue_[p]);
            side.prestigeTable[0] = static_cast<uint16_t>(prestige);
            side.editorStrength = 10;
            side.startPrestige = prestige;
            if (player.attacker) h.offense[player.side] = 1;
        }
        h.sides[0].locationX = plan_.locationX;
        h.sides[0].locationY = plan_.locationY;
        std::snprintf(h.mapName, sizeof h.mapName, "%s", map_.file);
        h.airLevel = plan_.airLevel;
        h.airCost[0] = h.airCost[1] = 40;
        h.triggerTurnEnd[0] = h.triggerTurnEnd[1] = plan_.turns;
        if (plan_.userScenario) {
            // A user scenario stores the bare stem and sets the flag below; others store the stem
            // with "_d.txt" added.
            std::snprintf(h.descriptionName, sizeof h.descriptionName, "%s", plan_.stem);
            h.descriptionIsPly = 1;
        } else {
            std::snprintf(h.descriptionName, sizeof h.descriptionName, "%s_d.txt", plan_.stem);
        }
        // Units are joined in player order, so each player's fixedUnitCount tells where the next
        // one's begin.
        for (int p = 0; p < PlayerCount(); ++p) out_.units.insert(out_.units.end(), units_[p].begin(), units_[p].end());
    }

    void FillTexts() {
        // English, German and French, in that order. Place names are the same in all three.
        for (int language = 0; language < 3; ++language) {
            auto pick = [language](const Words& w) {
                return ToWindows1252(language == 0 ? w.en : language == 1 ? w.de : w.fr);
            };
            out_.hexNames[language].push_back(pick(plan_.title));
            // The same order in which FindPlaces numbered them; the name numbers stored in the
            // hexes depend on it.
            for (const Place& place : places_) {
                if (place.line) out_.hexNames[language].push_back(ToWindows1252(plan_.places[place.line - 1]));
            }
            // Fills entry 0, so that a group's nameLine of 1 refers to the first real name.
            out_.unitNames[language].push_back("dummy");
            for (const Words& name : plan_.unitNames) out_.unitNames[language].push_back(pick(name));
            out_.description[language] = pick(plan_.description);
        }
    }

    const ScenarioPlan& plan_;
    const MapDesign& map_;
    const MapGrid& grid_;
    BuiltScenario& out_;
    std::vector<Place> places_;
    // Hexes already taken, by ground units and by the air layer, for all players together.
    bool ground_[kScenarioRows][kScenarioColumns] = {};
    bool air_[kScenarioRows][kScenarioColumns] = {};
    std::vector<UnitRecord> units_[kPlayers];
    uint32_t forceValue_[kPlayers] = {};
};

}  // namespace

bool BuildScenario(const ScenarioPlan& plan, const MapDesign& map, const MapGrid& grid, BuiltScenario& out,
                   std::string& error) {
    // Clears whatever an earlier build left in out before the layout starts adding to it.
    out = BuiltScenario{};
    out.fileName = std::string(plan.stem) + ".scn";
    out.userScenario = plan.userScenario;
    Layout layout(plan, map, grid, out);
    return layout.Build(error);
}

}  // namespace mkdata
