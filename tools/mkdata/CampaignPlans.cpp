// The battles of the Tidewater campaign: an American expeditionary brigade lands on the Serrat
// peninsula and fights its way up the coast to the narrows. The player's brigade is player 0 and
// always attacks; its units stand in its deployment zone, so the first battle makes them the core
// that the later battles carry on. The defenders stand outside every deployment zone, so that
// a campaign load keeps them.
#include "mkdata/Campaign.h"

namespace mkdata {

namespace {

// Set in the groups that also carry a last value of 1 to 4, on both sides; the other groups leave
// both at their defaults.
constexpr uint8_t kRandomLeader = 127;

// The brigade the player lands with: a balanced force he will nurse through five battles.
std::vector<ForceGroup> ExpeditionaryBrigade() {
    // The rows are filled by position and stop at the last value they need, so a field inserted in
    // the middle of ForceGroup would shift the values here. The counts add up to 14 units: 3 + 1 +
    // 2 + 3 + 1 + 2 + 1 + 1.
    return {
        {Role::Rifles, 3, Post::Front, Role::Carrier, 1, 0, 0, kRandomLeader, 1},
        {Role::Engineers, 1, Post::Front, Role::Carrier},
        {Role::Recon, 2, Post::Front},
        {Role::Tank, 3, Post::Front, Role::Count, 1, 0, 0, kRandomLeader, 2},
        {Role::AntiTank, 1, Post::Front, Role::Truck},
        {Role::SpGun, 2, Post::Rear},
        {Role::Flak, 1, Post::Rear},
        {Role::AttackHeli, 1, Post::Rear},
    };
}

// A defending regiment, stronger in the later battles.
std::vector<ForceGroup> Garrison(int infantry, int tanks, uint8_t reinforceTurn) {
    // Eight units are fixed and the two parameters come on top: Kessan with 2 and 1 has 11, the
    // narrows with 4 and 3 has 15. The last two rows are the reserves, the second of them due one
    // turn after the first. The sum with 1 is an int, hence the cast back to the parameter's type.
    return {
        {Role::Rifles, infantry, Post::Town, Role::Count, 1, 2, 0, kRandomLeader, 3},
        {Role::AntiTank, 2, Post::Front, Role::Truck, 0, 1},
        {Role::Bunker, 1, Post::Town, Role::Count, 0, 3},
        {Role::Recon, 1, Post::Front},
        {Role::Tank, tanks, Post::Rear, Role::Count, 1, 0, 0, kRandomLeader, 4},
        {Role::TowedGun, 1, Post::Rear, Role::Truck, 0, 1},
        {Role::Flak, 1, Post::Rear},
        {Role::Rifles, 1, Post::Rear, Role::Truck, 0, 0, reinforceTurn},
        {Role::OldTank, 1, Post::Rear, Role::Count, 0, 0, static_cast<uint8_t>(reinforceTurn + 1)},
    };
}

// Every battle gets the whole list. Its order matches the last values of the force groups, counted
// from one: the player's rifles 1 and tanks 2, the garrison's rifles 3 and tanks 4. Reorder the
// two together.
const std::vector<Words> kUnitNames = {
    {"Tidewater Rifles", "Tidewater-Schützen", "Fusiliers de Tidewater"},
    {"Breakwater Tanks", "Panzer Wellenbrecher", "Chars Brise-lames"},
    {"Serrat Guard", "Serrat-Garde", "Garde de Serrat"},
    {"Jade Hill Armour", "Panzer Jadehügel", "Blindés de la colline de Jade"},
};

// Takes what differs between the battles and fixes the rest, such as the two nations, their
// deployment zones and the player's brigade. Many parameters in a row are plain numbers that
// convert into one another, so two swapped arguments still compile.
ScenarioPlan Battle(const char* stem, int mapRank, Words title, Words description, std::vector<const char*> places,
                    int16_t month, int16_t day, uint8_t turns, uint8_t weather, int objectives, int infantry, int tanks,
                    uint16_t x, uint16_t y) {
    // Filled by position, so these values must keep the order of ScenarioPlan's fields. The zones
    // are fractions of the map: the player's begins at 0.62 of the width and the garrison's ends
    // at 0.5, which leaves a strip between them. The reserves are due at half the turns, rounded
    // down: 7 turns give turns 3 and 4, 12 give 6 and 7.
    ScenarioPlan plan{
        stem,
        false,
        mapRank,
        title,
        description,
        kUnitNames,
        std::move(places),
        15,
        month,
        day,
        turns,
        weather,
        2,
        55,
        objectives,
        1,
        {
            {{NATION_UNITED_STATES, 0}, 1, true, {0.62f, 0.0f, 1.0f, 1.0f}, 400, 8, 2, ExpeditionaryBrigade()},
            {{NATION_CHINA, 0},
             0,
             false,
             {0.0f, 0.0f, 0.5f, 1.0f},
             300,
             5,
             1,
             Garrison(infantry, tanks, static_cast<uint8_t>(turns / 2))},
        },
        x,
        y,
    };
    // Set by name after the list, so it does not depend on the field order.
    plan.campaign = true;
    return plan;
}

// The list is not in order of date: the saltmarsh, on 20 April, comes after Corran Ridge, on 2
// May. The map ranks 4, 2, 3, 1 and 0 are each used once, so a new battle needs a rank of its own
// to keep them distinct.
std::vector<ScenarioPlan> BuildPlans() {
    std::vector<ScenarioPlan> plans;
    // The closing numbers read: 12 April, 7 turns, weather 0, 2 objectives, 2 infantry and 1 tanks
    // for the garrison, then x and y.
    plans.push_back(Battle("kessan", 4, {"Kessan Bay Landing", "Landung in der Kessan-Bucht", "Débarquement de Kessan"},
                           {"The brigade comes ashore at Kessan Bay. Take the fishing towns above the beach "
                            "before the garrison's reserves arrive.",
                            "Die Brigade landet in der Kessan-Bucht. Nehmen Sie die Fischerorte über dem "
                            "Strand, bevor die Reserven der Besatzung eintreffen.",
                            "La brigade débarque dans la baie de Kessan. Prenez les villages de pêcheurs "
                            "au-dessus de la plage avant l'arrivée des réserves."},
                           {"Kessan", "Orlo", "Pell", "Marrick", "Sundby", "Tavish", "Ebbing", "Quarry"}, 4, 12, 7, 0,
                           2, 2, 1, 640, 300));
    plans.push_back(Battle(
        "corran", 2, {"Corran Ridge", "Der Corran-Kamm", "La crête de Corran"},
        {"The coast road climbs over Corran Ridge. Clear the villages on the crest and "
         "open the road north.",
         "Die Küstenstraße steigt über den Corran-Kamm. Säubern Sie die Dörfer auf dem "
         "Kamm und öffnen Sie die Straße nach Norden.",
         "La route côtière franchit la crête de Corran. Nettoyez les villages du sommet "
         "et ouvrez la route du nord."},
        {"Corran", "Aldhey", "Brisk", "Cotter", "Dunlow", "Farran", "Gale", "Harth", "Ivers", "Jesk", "Kell", "Lomond"},
        5, 2, 10, 1, 3, 3, 2, 620, 250));
    // The battle for a brigade beaten at the beach, as its description tells. It has the same
    // garrison strength as Kessan, 2 and 1, but one turn more.
    plans.push_back(Battle("saltmrsh", 3, {"The Saltmarsh", "Die Salzmarsch", "Le marais salant"},
                           {"Thrown back from the beach, the brigade must retake the saltmarsh villages "
                            "that guard its landing ground.",
                            "Vom Strand zurückgeworfen, muss die Brigade die Dörfer der Salzmarsch "
                            "zurückerobern, die ihren Landeplatz schützen.",
                            "Repoussée de la plage, la brigade doit reprendre les villages du marais qui "
                            "gardent sa tête de pont."},
                           {"Salter", "Reedby", "Mossing", "Fenwick", "Heron", "Brack", "Wadden", "Lowe"}, 4, 20, 8, 2,
                           2, 2, 1, 650, 320));
    plans.push_back(Battle(
        "veyra", 1, {"The Streets of Veyra", "Die Straßen von Veyra", "Les rues de Veyra"},
        {"Veyra, the peninsula's port, is fortified street by street. Take the harbour "
         "and the old town before the enemy digs in deeper.",
         "Veyra, der Hafen der Halbinsel, ist Straße um Straße befestigt. Nehmen Sie den "
         "Hafen und die Altstadt, bevor sich der Feind tiefer eingräbt.",
         "Veyra, le port de la péninsule, est fortifiée rue par rue. Prenez le port et la "
         "vieille ville avant que l'ennemi ne s'enterre davantage."},
        {"Veyra", "Castel", "Dorn", "Esker", "Ferris", "Greve", "Holm", "Isle", "Jura", "Kirrin", "Lune", "Merrin"}, 6,
        9, 12, 0, 3, 4, 2, 600, 230));
    // The strongest garrison of the five, with a third tank unit where Veyra has two.
    plans.push_back(Battle("narrows", 0, {"Across the Narrows", "Über die Meerenge", "Au-delà du détroit"},
                           {"The last garrison holds the towns on the narrows. Break it and the peninsula "
                            "is free.",
                            "Die letzte Besatzung hält die Orte an der Meerenge. Brechen Sie sie, und die "
                            "Halbinsel ist frei.",
                            "La dernière garnison tient les villes du détroit. Brisez-la et la péninsule "
                            "est libre."},
                           {"Narrowmouth", "Anvil", "Beacon", "Crane", "Drift", "Eddy", "Flint", "Grayling", "Hook",
                            "Inlet", "Jetty", "Keel", "Lantern", "Mast"},
                           7, 15, 12, 1, 3, 4, 3, 580, 200));
    return plans;
}

}  // namespace

// The plans are built on the first call and live until the program ends, so callers may keep the
// reference. BuildPlans copies kUnitNames, which is itself constructed at start-up, so the first
// call must not come from another file's static initialiser.
const std::vector<ScenarioPlan>& CampaignScenarioPlans() {
    static const std::vector<ScenarioPlan> plans = BuildPlans();
    return plans;
}

}  // namespace mkdata
