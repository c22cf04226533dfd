// The pictograms of the buttons and icons: one design each on a 16 x 16 grid, drawn in the
// colours of the button that carries it.
#pragma once

#include "mkdata/art/Canvas.h"

namespace mkdata::art {

enum class Sym {
    // Navigation and turn
    ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Plus, Minus, NextUnit, PrevUnit, Undo, EndTurn, Check, Cross, Collapse,
    // Map and view
    StrategicMap, AirLayer, HexGrid, HideUnits, Eye, Binoculars, Target, Deploy, Magnifier,
    // Units and forces
    Army, Dossier, Coins, Trash, Upgrade, Pencil, Reinforce, ReinforceOne, ReinforceTwo, Supply, AirTransport,
    Plane, Briefing, Document, Bulb,
    // Program
    Disk, Gear, Speaker, Note, Burst, Envelope, Chat, Multiplayer, Wrench, Film, Reel, ScenarioFlag, Campaign, Star,
    // Attachments
    PickShovel, AirDefenseGun, Bridge, Helicopter, AntitankMissile, FuelCan, RadioMast, Shell,
    // Equipment abilities
    Dynamite, Shovel, Mine, Wire, Parachute, SupportCross, Boot, ShieldSlash, Rockets,
    // Values
    Ammo, Profile, Track, Ship, Wing, Range, SoftAttack, CloseCombat, HeliAttack, HardAttack, AirAttack, CloseDefense,
    GroundDefense, AirDefenseShield, IndirectDefense, Soldier, TankFront, Transport,
    // Weather, ground and climate
    Sun, Cloud, Rain, Snowflake, Moon, DryGround, Desert, Palm, Tree, Conifer, Mountain,
    // Editor
    PageList, MapSheet, Sliders, TwoFlags, VictoryHex, TriggerHex, Shield, Sword, Computer, Person, Radio, Clock,
    Lightning,
};

struct Ink {
    Rgb main;    // the symbol itself
    Rgb accent;  // the one detail in colour (the tick of OK, the cross of cancel, a flag)
    Rgb back;    // the surface it sits on, for cut-outs
};

void DrawSymbol(Canvas& canvas, Sym symbol, Rect box, const Ink& ink);
// The symbol with a one-pixel cast shadow down and to the right, as the buttons carry it.
void DrawSymbolShadowed(Canvas& canvas, Sym symbol, Rect box, const Ink& ink, int shadowAlpha = 170);

}  // namespace mkdata::art
