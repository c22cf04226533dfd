// The shape sets the game draws from: the interface sets loaded at start-up, the equipment
// sprite sets, and the names of the equipment icons.
#include "ShapeSets.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "Debug.h"
#include "Equip.h"
#include "FastFile.h"
#include "Pending.h"
#include "Settings.h"

// Loads sprite sets from the archive and ties the equipment table to them. LoadShapes walks the
// interface list and, on the way, has LoadEquipmentShapes gather the icon names, load one set for
// each and store the set numbers in the equipment records. gShapeNames and gUnitShapes share one
// index, so a name inserted after loading would shift names away from their sets. The equipment
// table must be filled before the names are gathered.
ShapeTable gButtonShapes, gMenuBackShapes, gCursorShapes, gFireShapes, gExplodeShapes, gHexShapes;
ShapeTable gMapMarkerShapes, gPurchaseShapes, gFlagShapes, gMessageFrameShapes, gMedalShapes;
ShapeTable gBackgroundShapes, gHiScoreShapes, gLoadSaveShapes, gDialogShapes, gOldScenShapes;
ShapeTable gScenShapes, gInfoIconShapes, gMainBarShapes, gAudioShapes, gAirSetShapes, gGameFuncShapes;
ShapeTable gAirSelectShapes, gInspectShapes, gDeployShapes, gVictoryFlagShapes, gLeaderShapes;
ShapeTable gStrengthShapes, gEditorSideShapes, gScenDescShapes;

ShapeTable gUnitShapes[kUnitShapeSets];
char gShapeNames[kUnitShapeSets][kShapeNameSize];
uint16_t gShapeNameCount = 0;
// Index into gUnitShapes, or -1 while no such set with frames is loaded.
int16_t gBridgingShape = -1;

// Counts the blocks LoadArchiveFile allocates itself, not reads into a caller's buffer. A failed
// read is taken off again; the later release of a block by its owner is not.
uint32_t gArchiveBytesLoaded = 0;
uint32_t gShapeBytesLoaded = 0;

// The interface sets in the order start-up loads them.
struct InterfaceSet {
    const char* file;
    ShapeTable* set;
};
static const InterfaceSet kInterfaceSets[] = {
    {"buttn30.s16", &gButtonShapes},       {"st030.s16", &gMenuBackShapes},    {"mouse.s16", &gCursorShapes},
    {"fire.s16", &gFireShapes},            {"explode.s16", &gExplodeShapes},   {"hex.s16", &gHexShapes},
    {"olduInfo.s16", &gMapMarkerShapes},   {"purchase.s16", &gPurchaseShapes}, {"fla31a.s16", &gFlagShapes},
    {"brf30.s16", &gMessageFrameShapes},   {"MEDALS.S16", &gMedalShapes},      {"backgrd.s16", &gBackgroundShapes},
    {"hiscor.s16", &gHiScoreShapes},       {"loadsave.s16", &gLoadSaveShapes}, {"dialog.s16", &gDialogShapes},
    {"oldescen.s16", &gOldScenShapes},     {"vt_scen.s16", &gScenShapes},      {"inficn30.s16", &gInfoIconShapes},
    {"mainbar.s16", &gMainBarShapes},      {"audio.s16", &gAudioShapes},       {"airset.s16", &gAirSetShapes},
    {"gamefunc.s16", &gGameFuncShapes},    {"airslct.s16", &gAirSelectShapes}, {"inspunit.s16", &gInspectShapes},
    {"deploy.s16", &gDeployShapes},        {"vicflags.s16", &gVictoryFlagShapes}, {"leaders.s16", &gLeaderShapes},
    {"strngm.s16", &gStrengthShapes},      {"edplshdn.s16", &gEditorSideShapes}, {"scendesc.s16", &gScenDescShapes},
};

// Answers null on every failure, with the member closed on each path. (size) is filled in before
// the read, so only the returned pointer tells whether the data is there.
void* LoadArchiveFile(const char* name, uint32_t* size, void* buffer, uint32_t capacity) {
    FastFileHandle* handle = OpenFastFileMember(name);
    if (!handle) return nullptr;
    uint32_t bytes = handle->size;
    // The read takes a signed 32-bit length, hence the upper limit. A caller that passes a buffer
    // must pass its capacity too, since the default of 0 refuses every member.
    if (bytes == 0 || bytes > 0x7FFFFFFFu || (buffer && bytes > capacity)) {
        CloseFastFileMember(handle);
        return nullptr;
    }
    if (size) *size = bytes;
    void* target = buffer;
    if (!target) {
        target = CheckedMalloc(bytes, __LINE__, "Gamefile");
        if (!target) {
            CloseFastFileMember(handle);
            return nullptr;
        }
        gArchiveBytesLoaded += bytes;
    }
    bool read = ReadFastFileMember(handle, target, static_cast<int32_t>(bytes));
    CloseFastFileMember(handle);
    if (read) return target;
    // Only a block allocated here is freed; a caller's buffer stays the caller's.
    if (!buffer) {
        gArchiveBytesLoaded -= bytes;
        std::free(target);
    }
    return nullptr;
}

bool LoadShapeFile(const char* name, ShapeTable* set) {
    uint32_t size = 0;
    uint8_t* image = static_cast<uint8_t*>(LoadArchiveFile(name, &size, nullptr));
    if (!image) return false;
    bool parsed = ParseShapeTable(image, size, set);
    if (!parsed) DebugPrint("ERROR : Failed to process shape %s\n", name);
    // The file image goes away right after parsing, so the set must not point into it.
    std::free(image);
    if (!parsed) return false;
    // Two bytes a pixel: a frame of 40 by 30 adds 2400.
    for (uint32_t i = 0; i < set->count; ++i) gShapeBytesLoaded += set->frames[i].width * set->frames[i].height * 2;
    // A file that parses but holds no frames counts as a failure.
    return set->count > 0;
}

// The first set that fails ends the loading; the sets before it stay loaded for FreeAllShapes.
bool LoadShapes() {
    for (const InterfaceSet& entry : kInterfaceSets) {
        if (!LoadShapeFile(entry.file, entry.set)) {
            DebugPrint("ERROR : Loading Shape %d %s \n", __LINE__, "ShapeSets");
            StartupError("ERROR : Loading Shape %s \n", entry.file);
            return false;
        }
        if (entry.set == &gCursorShapes) SetCursorShape(0);
        // The result is not looked at: equipment sprites that are missing get a fall-back and do
        // not stop the start-up.
        if (entry.set == &gExplodeShapes) LoadEquipmentShapes();
        // The settings must have been applied before this point for a saved grid switch to take
        // effect.
        if (entry.set == &gHexShapes && gShowHexGrid) DrawHexGrid(0);
    }
    return true;
}

void ClearShapeNames() {
    std::memset(gShapeNames, 0, sizeof gShapeNames);
    gShapeNameCount = 0;
}

// Binary search without regard to case. On a miss (index) receives the place where the name would
// keep the order. With "ac23us", "bridg", "TBD" in the table, "I30" compares above entry 1 and
// below entry 2, so the answer is false with index 2.
bool FindShapeName(const char* name, uint16_t* index) {
    uint16_t low = 0, high = gShapeNameCount;
    while (low < high) {
        uint16_t mid = static_cast<uint16_t>((low + high) / 2);
        int order = strcasecmp(gShapeNames[mid], name);
        if (order == 0) {
            if (index) *index = mid;
            return true;
        }
        if (order < 0) {
            low = static_cast<uint16_t>(mid + 1);
        } else {
            high = mid;
        }
    }
    if (index) *index = low;
    return false;
}

void AddShapeName(const char* name) {
    // A name may have at most 10 characters, which leaves one for the terminator.
    if (!name || !*name || std::strlen(name) >= kShapeNameSize) return;
    uint16_t at = 0;
    if (FindShapeName(name, &at)) return;
    // Tested after the search, so a name already present is not reported when the table is full.
    if (gShapeNameCount >= kUnitShapeSets) {
        DebugPrint("ERROR : too many icon names, %s left out \n", name);
        return;
    }
    // Opens a gap by moving the later names up one row. The check above guarantees a free row at
    // the end.
    std::memmove(gShapeNames[at + 1], gShapeNames[at], static_cast<size_t>(gShapeNameCount - at) * kShapeNameSize);
    // The copy below leaves out the terminator, so the row is zeroed first to supply it.
    std::memset(gShapeNames[at], 0, kShapeNameSize);
    std::memcpy(gShapeNames[at], name, std::strlen(name));
    ++gShapeNameCount;
}

// Every icon and move-icon name of the equipment table, and the sprite of bridging units.
bool CollectShapeNames() {
    for (uint16_t i = 0; i < gEquipCount && i < kMaxEquipment; ++i) {
        AddShapeName(gEquipTable[i].iconName);
        AddShapeName(gEquipTable[i].moveIconName);
    }
    AddShapeName("bridg");
    return true;
}

namespace {

// The set a type is drawn with when its own is missing.
const char* FallbackIconName(uint8_t unitClass) {
    // These names are looked up in the same table as the others, so a fall-back only works when
    // its own set was gathered and loaded.
    switch (unitClass) {
        case CLASS_INFANTRY:
            return "I30";
        case CLASS_FIGHTER:
        case CLASS_TAC_BOMBER:
            return "ZR20";
        case CLASS_HELICOPTER:
            return "ac23us";
        case CLASS_SUBMARINE:
        case CLASS_DESTROYER:
        case CLASS_BATTLESHIP:
        case CLASS_CARRIER:
        case CLASS_BATTLE_CRUISER:
        case CLASS_CRUISER:
        case CLASS_LIGHT_CRUISER:
            return "VOR20";
        default:
            return "TBD";
    }
}

bool FindLoadedShape(const char* name, uint16_t* index) {
    // The index is also written when the name is unknown, as an insertion place, so callers may
    // use it only after a true answer. A known name whose set has no frames counts as not found.
    return name && *name && FindShapeName(name, index) && *index < kUnitShapeSets && gUnitShapes[*index].count > 0;
}

// The index of the set a name or the type's class falls back to; the old one when neither holds
// frames.
uint16_t ResolveIcon(const EquipRecord& record, const char* name, uint16_t old) {
    uint16_t index = 0;
    if (FindLoadedShape(name, &index)) return index;
    const char* fallback = FallbackIconName(record.unitClass);
    if (FindLoadedShape(fallback, &index)) return index;
    DebugPrint("we found this %s and it is null \n", fallback);
    return old;
}

}  // namespace

// Needs the sets loaded, since sets without frames are passed over. It has to run again whenever
// the name table is rebuilt, because the records store positions in that sorted table.
void ResolveEquipmentIcons() {
    uint16_t bridge = 0;
    gBridgingShape = FindLoadedShape("bridg", &bridge) ? static_cast<int16_t>(bridge) : -1;
    for (uint16_t i = 0; i < gEquipCount && i < kMaxEquipment; ++i) {
        EquipRecord& record = gEquipTable[i];
        record.iconShape = ResolveIcon(record, record.iconName, record.iconShape);
        record.moveIconShape = ResolveIcon(record, record.moveIconName, record.moveIconShape);
    }
}

bool LoadEquipmentShapes() {
    // Can run again after the equipment changes: the old sets go first, since the new name order
    // gives each slot another meaning.
    for (ShapeTable& set : gUnitShapes) FreeShapeTable(&set);
    ClearShapeNames();
    CollectShapeNames();
    // The longest name needs 10 characters, 4 for the extension and a terminator, 15 of these 19
    // bytes.
    char file[kShapeNameSize + 8];
    for (uint16_t i = 0; i < gShapeNameCount; ++i) {
        std::snprintf(file, sizeof file, "%s.s16", gShapeNames[i]);
        // A set that does not load is no error here; ResolveEquipmentIcons finds a substitute
        // where one is loaded.
        LoadShapeFile(file, &gUnitShapes[i]);
    }
    ResolveEquipmentIcons();
    return true;
}

void FreeAllShapes() {
    // The names and the indices in the equipment records stay, so the sets must be loaded again
    // before anything is drawn through them.
    for (ShapeTable& set : gUnitShapes) FreeShapeTable(&set);
    for (const InterfaceSet& entry : kInterfaceSets) FreeShapeTable(entry.set);
    FreeMapShapes();
}
