// The sample battles. Each pits an attacker who must take every objective of the defender
// against a defender who holds on, or wins at once by taking one of the attacker's own towns.
// The attacker brings more and heavier units and the better air; the defender sits entrenched
// in his towns with guns behind him, and both get reinforcements as the battle goes on.
#include "mkdata/ScenarioPlans.h"

namespace mkdata {

namespace {

// Turns a handful of numbers per battle into complete plan records and hands them out as one
// shared, read-only list. BuildPlans writes each battle as a positional record and gets its unit
// lists from DefenderForce and AttackerForce, which hold the fixed make-up of each side. The two
// halves meet through the name lines: a force built with name line n claims lines n and n + 1 of
// its battle's unit names, so the names must stand in the same order as those arguments.
// SampleScenarioPlans builds the list on its first call and returns the same one afterwards.
constexpr uint8_t kRandomLeader = 127;

// A defender's brigade: entrenched infantry in the towns, armour held back to counter-attack.
std::vector<ForceGroup> DefenderForce(int infantry, int tanks, uint8_t reinforceTurn, int nameLine) {
    // The values follow the field order of ForceGroup, and fields left off the end take the
    // defaults in the header. Role::Count stands in the transport place to mean none wherever a
    // later field has to be given. The fixed rows add up to 14 units, so DefenderForce(3, 2, 4, 1)
    // asks for 19: 16 at the start, two Rifles on turn 4 and one Tank on turn 6. The cast is
    // needed because reinforceTurn + 2 is an int, which braces refuse to narrow to uint8_t.
    return {
        {Role::Rifles, infantry, Post::Town, Role::Count, 1, 2, 0, kRandomLeader, nameLine},
        {Role::Engineers, 1, Post::Town, Role::Truck, 0, 1},
        {Role::AntiTank, 2, Post::Front, Role::Truck, 0, 1},
        {Role::Bunker, 1, Post::Town, Role::Count, 0, 3},
        {Role::Recon, 1, Post::Front},
        {Role::Tank, tanks, Post::Rear, Role::Count, 1, 0, 0, kRandomLeader, nameLine + 1},
        {Role::OldTank, 1, Post::Rear},
        {Role::TowedGun, 1, Post::Rear, Role::Truck, 0, 1},
        {Role::SpGun, 1, Post::Rear},
        {Role::Flak, 1, Post::Rear},
        {Role::Sam, 1, Post::Rear},
        {Role::AttackHeli, 1, Post::Rear},
        {Role::Rifles, 2, Post::Rear, Role::Truck, 0, 0, reinforceTurn},
        {Role::Tank, 1, Post::Rear, Role::Count, 0, 0, static_cast<uint8_t>(reinforceTurn + 2)},
    };
}

// An attacker's division spearhead: mechanised infantry and tanks up front, guns behind. A wing
// of a larger attack brings the spearhead alone, without the division's own guns and air defence.
std::vector<ForceGroup> AttackerForce(int infantry, int tanks, uint8_t reinforceTurn, int nameLine, bool wing = false) {
    // No row sets the entrench field, unlike the defender's, so these units start with none. The
    // rows here hold 12 fixed units for a full force and 9 for a wing, which gets one Recon, one
    // OldTank and one late Tank instead of two each; SpGun and Flak stay in both. With
    // reinforceTurn 3 the late Rifles come on turn 3 and the late Tanks on turn 5.
    std::vector<ForceGroup> force = {
        {Role::Rifles, infantry, Post::Front, Role::Carrier, 0, 0, 0, kRandomLeader, nameLine},
        {Role::Engineers, 1, Post::Front, Role::Carrier},
        {Role::Recon, wing ? 1 : 2, Post::Front},
        {Role::Tank, tanks, Post::Front, Role::Count, 1, 0, 0, kRandomLeader, nameLine + 1},
        {Role::OldTank, wing ? 1 : 2, Post::Front},
        {Role::AntiTank, 1, Post::Front, Role::Truck},
        {Role::SpGun, 1, Post::Rear},
        {Role::Flak, 1, Post::Rear},
        {Role::Rifles, 2, Post::Rear, Role::Carrier, 0, 0, reinforceTurn},
        {Role::Tank, wing ? 1 : 2, Post::Rear, Role::Count, 0, 0, static_cast<uint8_t>(reinforceTurn + 2)},
    };
    // Five more single units, all in the rear and present from the start, bring the full force to
    // 17 fixed units. For three infantry and two tanks that makes 22 units, against 14 for a wing.
    if (!wing) {
        force.push_back({Role::Airborne, 1, Post::Rear});
        force.push_back({Role::Rockets, 1, Post::Rear});
        force.push_back({Role::TowedGun, 1, Post::Rear, Role::Truck});
        force.push_back({Role::Sam, 1, Post::Rear});
        force.push_back({Role::AttackHeli, 1, Post::Rear});
    }
    return force;
}

// Each record is filled by position in the field order of ScenarioPlan. The bare numbers after the
// place names are year, month, day, turns, weather, climate, air level, defender objectives and
// attacker objectives; the two after the players are the location. Most are plain integers, so
// swapping two of them still compiles and quietly changes the battle. A field added to the struct
// must go at its end, with a default, or every record here needs a new value. The campaign flag is
// left out and stays false.
std::vector<ScenarioPlan> BuildPlans() {
    std::vector<ScenarioPlan> plans;

    // Fought on the second largest map from 14 May 2012 over 14 turns. The areas leave the strip
    // from 0.55 to 0.68 of the width to neither player, which keeps the two sides apart at the
    // start. The defender gets 19 units and the attacker 23, late arrivals included.
    plans.push_back({
        "harbour",
        false,
        1,
        {"Harbour Road", "Die Hafenstraße", "La route du port"},
        {"A Chinese mechanised corps has crossed the uplands and drives for the harbour. The American "
         "brigade on the coast must hold the port and the towns along the road until the convoys "
         "arrive. China takes every objective to win; the Americans win by holding out, or at once "
         "by taking a town behind the Chinese lines.",
         "Ein chinesisches mechanisiertes Korps hat das Bergland überquert und stößt auf den Hafen "
         "vor. Die amerikanische Brigade an der Küste muss den Hafen und die Orte an der Straße "
         "halten, bis die Geleitzüge eintreffen. China muss alle Ziele nehmen; die Amerikaner "
         "siegen, wenn sie standhalten oder eine Stadt hinter den chinesischen Linien erobern.",
         "Un corps mécanisé chinois a franchi les hauteurs et fonce vers le port. La brigade "
         "américaine de la côte doit tenir le port et les villes de la route jusqu'à l'arrivée des "
         "convois. La Chine doit prendre tous les objectifs ; les Américains gagnent s'ils tiennent "
         "bon, ou aussitôt s'ils prennent une ville derrière les lignes chinoises."},
        {{"1st Marines", "1. Marineinfanterie", "1er de Marines"},
         {"Task Force Iron", "Kampfgruppe Eisen", "Groupement Fer"},
         {"112th Guards", "112. Garde", "112e de la Garde"},
         {"Red Banner Tanks", "Panzer Rotes Banner", "Chars du Drapeau rouge"}},
        {"Port Aven", "Kessing", "Marlow", "Hollin", "Dunmere", "Thornby", "Ashcombe", "Wendle", "Ridley", "Fallow",
         "Brackham", "Cressing"},
        12,
        5,
        14,
        14,
        0,
        2,
        45,
        3,
        1,
        {
            {{NATION_UNITED_STATES, 0}, 1, false, {0.0f, 0.0f, 0.55f, 1.0f}, 900, 6, 2, DefenderForce(3, 2, 4, 1)},
            {{NATION_CHINA, 0}, 0, true, {0.68f, 0.0f, 1.0f, 1.0f}, 1300, 8, 1, AttackerForce(3, 3, 3, 3)},
        },
        620,
        250,
    });

    // The defender's late units come on turns 5 and 7, the attacker's on turns 3 and 5, so the
    // attacker is reinforced two turns sooner. Units number 20 against 24. Side 1 defends here,
    // and its air level of 40 is the lowest in this list.
    plans.push_back({
        "riverline",
        false,
        2,
        {"The River Line", "Die Flusslinie", "La ligne du fleuve"},
        {"North Korean armour has reached the river. South Korean divisions dug in on the far bank "
         "must keep the crossings and the market towns behind them. The North must take every "
         "objective before the turns run out; the South can win at once by striking back across "
         "the river.",
         "Nordkoreanische Panzer haben den Fluss erreicht. Die südkoreanischen Divisionen am anderen "
         "Ufer müssen die Übergänge und die Marktflecken dahinter halten. Der Norden muss alle Ziele "
         "nehmen, bevor die Züge ablaufen; der Süden siegt sofort mit einem Gegenstoß über den Fluss.",
         "Les blindés nord-coréens ont atteint le fleuve. Les divisions sud-coréennes retranchées sur "
         "l'autre rive doivent tenir les passages et les bourgs derrière elles. Le Nord doit prendre "
         "tous les objectifs avant la fin des tours ; le Sud gagne aussitôt en contre-attaquant de "
         "l'autre côté du fleuve."},
        {{"Capital Division", "Hauptstadtdivision", "Division de la Capitale"},
         {"White Horse", "Weißes Pferd", "Cheval Blanc"},
         {"Chollima Brigade", "Brigade Chollima", "Brigade Chollima"},
         {"105th Tank Division", "105. Panzerdivision", "105e division blindée"}},
        {"Hwasong", "Munsan", "Yangju", "Pocheon", "Sinwon", "Daejin", "Gapyeong", "Chorwon", "Yeoncheon", "Hantan",
         "Wonju", "Ilsan"},
        13,
        10,
        3,
        15,
        1,
        3,
        40,
        3,
        1,
        {
            {{NATION_SOUTH_KOREA, 0}, 1, false, {0.0f, 0.0f, 0.55f, 1.0f}, 1000, 6, 1, DefenderForce(4, 2, 5, 1)},
            {{NATION_NORTH_KOREA, 0}, 0, true, {0.68f, 0.0f, 1.0f, 1.0f}, 1200, 7, 1, AttackerForce(4, 3, 3, 3)},
        },
        660,
        210,
    });

    // The sides change roles: side 0 defends and side 1 attacks. The air level counts for side 1
    // whoever attacks, so the 65 here helps the attacker, where a high value in the other battles
    // would help the defender. The defender still comes first among the players, and his two unit
    // names therefore come first too.
    plans.push_back({
        "highland",
        false,
        3,
        {"Highland Pass", "Der Hochlandpass", "Le col des hautes terres"},
        {"An American armoured brigade has been sent to clear the pass that the Chinese hold. The "
         "Chinese defenders have fortified the towns on the road; the Americans must take them all "
         "while their air power lasts. China wins by holding, or by cutting into the American rear.",
         "Eine amerikanische Panzerbrigade soll den Pass räumen, den die Chinesen halten. Die "
         "chinesischen Verteidiger haben die Orte an der Straße befestigt; die Amerikaner müssen sie "
         "alle nehmen, solange ihre Luftüberlegenheit anhält. China siegt, wenn es hält oder in den "
         "amerikanischen Rücken stößt.",
         "Une brigade blindée américaine doit dégager le col tenu par les Chinois. Les défenseurs "
         "chinois ont fortifié les villes de la route ; les Américains doivent toutes les prendre tant "
         "que dure leur supériorité aérienne. La Chine gagne en tenant bon, ou en frappant les arrières "
         "américains."},
        {{"38th Group Army", "38. Gruppenarmee", "38e armée de groupe"},
         {"Mountain Tigers", "Bergtiger", "Tigres des montagnes"},
         {"2nd Cavalry", "2. Kavallerie", "2e de cavalerie"},
         {"Task Force Steel", "Kampfgruppe Stahl", "Groupement Acier"}},
        {"Lingshan", "Baishi", "Qinglong", "Heping", "Dongfeng", "Jinshan", "Shuangxi", "Nanhu", "Gaoping", "Xiling",
         "Yunmen", "Tiezhai"},
        14,
        3,
        21,
        14,
        1,
        3,
        65,
        3,
        1,
        {
            {{NATION_CHINA, 0}, 0, false, {0.0f, 0.0f, 0.55f, 1.0f}, 1100, 5, 1, DefenderForce(3, 2, 4, 1)},
            {{NATION_UNITED_STATES, 0}, 1, true, {0.68f, 0.0f, 1.0f, 1.0f}, 1200, 10, 2, AttackerForce(3, 3, 3, 3)},
        },
        600,
        230,
    });

    // The one battle with three players, and the one that uses wings. The attackers split the
    // right of the map into an upper and a lower half, while the defender keeps the middle band of
    // the height, from 0.2 to 0.8. He gets 22 units against 14 for each wing, 28 together. The
    // name lines start at 1, 3 and 5, so six unit names are needed. The gap between the areas is
    // only 0.02 of the width, far narrower than in the other battles.
    plans.push_back({
        "threeflags",
        false,
        0,
        {"Three Flags", "Drei Flaggen", "Trois drapeaux"},
        {"Chinese and North Korean corps close on an American division from the north and the south. "
         "The Americans hold the towns of the valley with more men and guns than either attacker; the "
         "allies must take every objective between them. A single town taken from either ally wins "
         "the battle for the Americans.",
         "Chinesische und nordkoreanische Korps schließen eine amerikanische Division von Norden und "
         "Süden ein. Die Amerikaner halten die Orte des Tals mit mehr Truppen und Geschützen als jeder "
         "einzelne Angreifer; die Verbündeten müssen gemeinsam alle Ziele nehmen. Eine einzige "
         "eroberte Stadt eines Verbündeten entscheidet die Schlacht für die Amerikaner.",
         "Des corps chinois et nord-coréens convergent sur une division américaine par le nord et le "
         "sud. Les Américains tiennent les villes de la vallée avec plus d'hommes et de canons que "
         "chacun des assaillants ; les alliés doivent prendre ensemble tous les objectifs. Une seule "
         "ville prise à l'un des alliés donne la victoire aux Américains."},
        {{"1st Cavalry", "1. Kavallerie", "1re de cavalerie"},
         {"Big Red One", "Big Red One", "Big Red One"},
         {"27th Group Army", "27. Gruppenarmee", "27e armée de groupe"},
         {"Iron Phoenix", "Eiserner Phönix", "Phénix de fer"},
         {"Taebaek Rifles", "Taebaek-Schützen", "Fusiliers du Taebaek"},
         {"820th Tank Corps", "820. Panzerkorps", "820e corps blindé"}},
        {"Riverton", "Kellam", "Grayford", "Ostby", "Linden", "Marsh Hill", "Caldwell", "Penrith", "Stowe", "Barrow",
         "Elmside", "Northgate", "Southgate", "Westmere"},
        13,
        7,
        8,
        16,
        0,
        2,
        55,
        4,
        2,
        {
            {{NATION_UNITED_STATES, 0}, 1, false, {0.0f, 0.2f, 0.6f, 0.8f}, 1300, 8, 2, DefenderForce(5, 3, 5, 1)},
            {{NATION_CHINA, 0}, 0, true, {0.62f, 0.0f, 1.0f, 0.5f}, 900, 5, 1, AttackerForce(3, 2, 4, 3, true)},
            {{NATION_NORTH_KOREA, 0}, 0, true, {0.62f, 0.5f, 1.0f, 1.0f}, 900, 5, 1, AttackerForce(3, 2, 4, 5, true)},
        },
        640,
        240,
    });

    // Players alternate between defender and attacker, each pair sharing one half of the map's
    // height. The unit names follow that order, with name lines starting at 1, 3, 5 and 7, so
    // reordering the players means moving their names or changing those arguments. Both attackers
    // bring the full force rather than a wing: 22 units each against 18 for each defender, or 44
    // against 36. The four defender objectives are a total for the battle, not a number per
    // player.
    plans.push_back({
        "fourcorners",
        false,
        0,
        {"Four Corners", "Vier Ecken", "Les quatre coins"},
        {"A coalition battle: Chinese and Russian corps attack the American and South Korean line "
         "along its whole length. Each allied player holds his own sector; the eastern powers must "
         "take every objective of both sectors, while one town taken from them wins for the West.",
         "Eine Koalitionsschlacht: Chinesische und russische Korps greifen die amerikanisch-"
         "südkoreanische Front auf ganzer Länge an. Jeder verbündete Spieler hält seinen eigenen "
         "Abschnitt; die östlichen Mächte müssen alle Ziele beider Abschnitte nehmen, eine einzige "
         "ihnen entrissene Stadt bringt dem Westen den Sieg.",
         "Une bataille de coalition : les corps chinois et russes attaquent la ligne américaine et "
         "sud-coréenne sur toute sa longueur. Chaque joueur allié tient son secteur ; les puissances "
         "de l'Est doivent prendre tous les objectifs des deux secteurs, et une seule ville qui leur "
         "est reprise donne la victoire à l'Ouest."},
        {{"3rd Infantry", "3. Infanterie", "3e d'infanterie"},
         {"Thunder Battalion", "Donnerbataillon", "Bataillon du Tonnerre"},
         {"39th Group Army", "39. Gruppenarmee", "39e armée de groupe"},
         {"Dragon Tanks", "Drachenpanzer", "Chars du Dragon"},
         {"Capital Corps", "Hauptstadtkorps", "Corps de la Capitale"},
         {"Black Berets", "Schwarze Barette", "Bérets noirs"},
         {"Kantemir Guards", "Kantemir-Garde", "Garde Kantemir"},
         {"Taman Tanks", "Taman-Panzer", "Chars de Taman"}},
        {"Aldmoor", "Brent", "Carrow", "Dunley", "Eastwick", "Farrow", "Glen", "Harwood", "Ivell", "Jarrow", "Kenley",
         "Lorne", "Merrow", "Nesbit"},
        14,
        9,
        12,
        16,
        0,
        3,
        50,
        4,
        2,
        {
            {{NATION_UNITED_STATES, 0}, 1, false, {0.0f, 0.0f, 0.55f, 0.5f}, 800, 6, 1, DefenderForce(3, 1, 5, 1)},
            {{NATION_CHINA, 0}, 0, true, {0.68f, 0.0f, 1.0f, 0.5f}, 900, 6, 1, AttackerForce(3, 2, 3, 3)},
            {{NATION_SOUTH_KOREA, 0}, 1, false, {0.0f, 0.5f, 0.55f, 1.0f}, 800, 6, 1, DefenderForce(3, 1, 5, 5)},
            {{NATION_RUSSIA, 0}, 0, true, {0.68f, 0.5f, 1.0f, 1.0f}, 900, 6, 1, AttackerForce(3, 2, 3, 7)},
        },
        650,
        200,
    });

    // The true flag sends this battle to the user-scenario folder, where its English description
    // goes into a fixed-size .ply file and must stay short enough to fit. The German and French
    // descriptions are not written for such a battle. Map rank 4 asks for the fifth largest map
    // and wraps round when there are fewer. It is the smallest fight here, with 17 units against
    // 21 over 10 turns.
    plans.push_back({
        "ford",
        true,
        4,
        {"Skirmish at the Ford", "Gefecht an der Furt", "Escarmouche au gué"},
        {"A Russian battle group probes across the ford held by a South Korean regiment. A short, "
         "sharp fight: take all the South Korean towns, or hold them to the last turn.",
         "Eine russische Kampfgruppe tastet sich über die Furt vor, die ein südkoreanisches Regiment "
         "hält. Ein kurzes, hartes Gefecht: alle südkoreanischen Orte nehmen oder bis zum letzten "
         "Zug halten.",
         "Un groupement russe tâte le gué tenu par un régiment sud-coréen. Un combat bref et rude : "
         "prendre toutes les villes sud-coréennes, ou les tenir jusqu'au dernier tour."},
        {{"Ford Guards", "Furtwache", "Gardes du gué"},
         {"Hwarang Tanks", "Hwarang-Panzer", "Chars Hwarang"},
         {"Volga Group", "Gruppe Wolga", "Groupe Volga"},
         {"Don Tanks", "Don-Panzer", "Chars du Don"}},
        {"Sangdong", "Ipo", "Gurye", "Hwacheon", "Yanggu", "Inje", "Jeongseon", "Pyeongchang"},
        12,
        11,
        9,
        10,
        1,
        3,
        50,
        2,
        1,
        {
            {{NATION_SOUTH_KOREA, 0}, 1, false, {0.0f, 0.0f, 0.55f, 1.0f}, 600, 4, 1, DefenderForce(2, 1, 3, 1)},
            {{NATION_RUSSIA, 0}, 0, true, {0.68f, 0.0f, 1.0f, 1.0f}, 800, 5, 1, AttackerForce(2, 2, 3, 3)},
        },
        640,
        220,
    });
    return plans;
}

}  // namespace

const std::vector<ScenarioPlan>& SampleScenarioPlans() {
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // or its address, as AddScenarios does while it walks the plans. C++ makes this first
    // construction happen once even with several threads.
    static const std::vector<ScenarioPlan> plans = BuildPlans();
    return plans;
}

}  // namespace mkdata
