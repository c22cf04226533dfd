// The deployment screen: the battle map with a panel on the right that lists the units waiting
// off the map six at a time. A unit is picked in the list and put on a hex with a click; a unit
// placed during this deployment is clicked to take it back. The game's deployment (mode 26) and
// the scenario editor's two placement screens (modes 47 and 50) share it.
#pragma once

#include <cstdint>
#include <string>

#include "Hotspot.h"

constexpr int16_t kDeployRecords = 41;
// The map window's right edge while the panel shows, and where the panel's art starts.
constexpr int16_t kDeployPanelLeft = 620;

enum DeployRecord : int16_t {
    DEPLOY_MAP = 0,
    DEPLOY_NEXT_PLAYER = 1,
    DEPLOY_VALUE_EDIT = 2,
    DEPLOY_PURCHASE = 3,
    DEPLOY_AIR_LAYER = 4,
    DEPLOY_STRATEGIC = 5,
    DEPLOY_HEX_GRID = 6,
    DEPLOY_DONE = 7,
    DEPLOY_FIRST_MARK = 8,
    DEPLOY_FIRST_ROW = 32,
    DEPLOY_ROWS_UP = 38,
    DEPLOY_ROWS_DOWN = 39,
    DEPLOY_HOVER_AREA = 40,
};

extern HotspotRecord gDeployList[kDeployRecords + 1];
extern uint8_t gDeployPanelOpen;
extern uint16_t gSavedDisplayFlags;
extern int16_t gLastPlacedUnit;

void EnterDeployScreen(int32_t player);
// The entry of modes 26, 47 and 50: the current player's deployment.
void EnterDeployMode();
void ToggleDeployPanel();
void UpdateDeployListRows();
void EndDeployment();
void DeployToBuyScreen();
void ToggleDeployStrategicMap();
void DeployMapClick();
void DeployMapRightClick();
void DeployRowRightClick();
void DeployScreenHover();
// The list scroll buttons: down (true) or up by a page of six.
void ScrollDeployList(bool down);
// Places the unit chosen in the list on (x, y), or takes back the unit standing there, as a
// click on that hex does.
void DeployClickHex(int32_t x, int32_t y);

// "deploy ..." for the state dump.
std::string FormatDeployDump();
