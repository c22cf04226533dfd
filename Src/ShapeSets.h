// The shape sets the game draws from: the interface sets loaded at start-up, the equipment
// sprite sets, and the names of the equipment icons.
#pragma once

#include <cstdint>

#include "Shapes.h"

extern ShapeTable gButtonShapes;
extern ShapeTable gMenuBackShapes;
extern ShapeTable gCursorShapes;
extern ShapeTable gFireShapes;
extern ShapeTable gExplodeShapes;
extern ShapeTable gHexShapes;
extern ShapeTable gMapMarkerShapes;
extern ShapeTable gPurchaseShapes;
extern ShapeTable gFlagShapes;
extern ShapeTable gMessageFrameShapes;
extern ShapeTable gMedalShapes;
extern ShapeTable gBackgroundShapes;
extern ShapeTable gHiScoreShapes;
extern ShapeTable gLoadSaveShapes;
extern ShapeTable gDialogShapes;
extern ShapeTable gOldScenShapes;
extern ShapeTable gScenShapes;
extern ShapeTable gInfoIconShapes;
extern ShapeTable gMainBarShapes;
extern ShapeTable gAudioShapes;
extern ShapeTable gAirSetShapes;
extern ShapeTable gGameFuncShapes;
extern ShapeTable gAirSelectShapes;
extern ShapeTable gInspectShapes;
extern ShapeTable gDeployShapes;
extern ShapeTable gVictoryFlagShapes;
extern ShapeTable gLeaderShapes;
extern ShapeTable gStrengthShapes;
extern ShapeTable gEditorSideShapes;
extern ShapeTable gScenDescShapes;

constexpr int kUnitShapeSets = 400;
constexpr int kShapeNameSize = 11;
extern ShapeTable gUnitShapes[kUnitShapeSets];
extern char gShapeNames[kUnitShapeSets][kShapeNameSize];
extern uint16_t gShapeNameCount;
extern int16_t gBridgingShape;

extern uint32_t gArchiveBytesLoaded;
extern uint32_t gShapeBytesLoaded;

// A whole archive member. Without a buffer it allocates exactly the member's size (the caller
// frees it); with one, a member larger than capacity is refused.
void* LoadArchiveFile(const char* name, uint32_t* size, void* buffer, uint32_t capacity = 0);
bool LoadShapeFile(const char* name, ShapeTable* set);

bool LoadShapes();
bool LoadEquipmentShapes();
void FreeAllShapes();

// The table of equipment icon names, sorted without regard to case.
bool CollectShapeNames();
// Gives every equipment type the index of its icon and move-icon sets, or its class's fall-back.
void ResolveEquipmentIcons();
void AddShapeName(const char* name);
bool FindShapeName(const char* name, uint16_t* index);
void ClearShapeNames();
