// Start-up and shut-down.
#include "Init.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "Capture.h"
#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Equip.h"
#include "FastFile.h"
#include "Frame.h"
#include "Gamefile.h"
#include "Hotspot.h"
#include "NetScript.h"
#include "Pending.h"
#include "Phase.h"
#include "Random.h"
#include "ScreenObject.h"
#include "Settings.h"
#include "ShapeSets.h"
#include "StateDump.h"
#include "Text.h"
#include "TextBox.h"
#include "Unit.h"
#include "Unitmove.h"

// Brings the program up and takes it down again. DoInit runs the steps in a fixed order: window,
// directories and language, data file, display, audio, equipment, shapes, then the start screen
// and the settings. Without the window or the data file it returns false, while the later fatal
// failures go to InitFail, which does not return. InitFail and EndGame both free resources through
// ReleaseAll and end the process, with exit code 1 and 0.
uint8_t gSaveVersion[52];
const char* const kVersionText = "Kelvorn 1.0";

bool CheckSingleInstance() {
    // Headless runs are tests, several at a time on one machine: they never meet a player's game.
    if (IsHeadless()) return true;
    return AcquireSingleInstance("kelvorn");
}

void FillSaveVersion() {
    std::memset(gSaveVersion, 0, sizeof gSaveVersion);
    // The text is 11 characters and two line feeds, 13 bytes; the zeros set above fill the rest up
    // to byte 49. A longer text would be cut at 49 characters.
    std::snprintf(reinterpret_cast<char*>(gSaveVersion), 50, "%s\n\n", kVersionText);
    gSaveVersion[50] = 0;
    gSaveVersion[51] = 1;
}

static void TraceStartupHeader() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The same header goes to both outputs. tm_mon counts from 0 and tm_year from 1900, so 11 and
    // 97 print as 12 and 1997.
    for (auto print : {LogPrint, DebugPrint}) {
        print("=================================\n");
        print("%s", kVersionText);
        print("\n %d\\%d\\%d \n", utc.tm_mon + 1, utc.tm_mday, utc.tm_year + 1900);
        print("\n %d:%d:%d \n", utc.tm_hour, utc.tm_min, utc.tm_sec);
        print("================================\n");
    }
}

bool DoInit() {
    if (!CreateMainWindow("Kelvorn", MainWndProc)) {
        StartupError("DoInit : unable to create the window \n");
        return false;
    }
    // A shown window counts as active: a desktop without a window manager may never say so.
    gAppActive = 1;
    SetupDirectories();
    LoadLanguageConfigFile();
    FillSaveVersion();
    TraceStartupHeader();
    ClearScreenObjects();
    ClearMoveMap();

    char path[kPathMax];
    if (!MakeInstallPath("vantor.dat", path) || !InitFastFile(path, 10)) {
        StartupError("DoInit : unable to init fast file \n");
        DebugPrint("DoInit : %s \n", GetFastFileError());
        DestroyMainWindow();
        return false;
    }

    HideSystemCursor();

    SurfResult display = SetupDisplay();
    // The result is added to a base, so that each kind of display failure gets its own code.
    // InitFail does not return, so the steps below run only with a display.
    if (display != SurfResult::Ok) InitFail(kDisplayErrorBase + static_cast<int32_t>(display));

    if (!InitAudio()) {
        StartupError("ERROR : Could not init audio systems \n");
        InitFail(99);
    }
    if (!MakeInstallPath("Equip30.eqp", gEquipFilePath) || !LoadEquipmentFile(gEquipFilePath)) InitFail(15);
    if (!InitBlitRects()) InitFail(12);
    // Set before LoadShapes, so that the trace is in place while the shapes load.
    gShapeTrace = DebugPrint;
    if (!LoadShapes()) InitFail(6);
    // A failure here is only traced and the start goes on.
    if (!InitQuickTime()) DebugPrint("ERROR : Quick Init Failed \n");
    InitGlobalText();

    ClearPlayerTable();
    ResetUnitTable();
    ClearSurface(gBackBuffer, 0);
    // Runs EnterStartScreen at once but requests no redraw.
    SetGameMode(MODE_START, false);
    InitRandom();
    LoadHighScores();
    LoadSettingsFile();

    ScriptHooks hooks;
    hooks.capture = CaptureScreenTo;
    hooks.dump = WriteStateDump;
    hooks.net = RunNetScriptCommand;
    SetScriptHooks(hooks);
    PlayMovie("intro.gif");
    return true;
}

void InitFail(int32_t code) {
    StartupError("ERROR : InitFail \n");
    OutputError(code, 134, "Init");
    if (const char* name = GetErrorName(code)) {
        StartupError("OutputError : %s at %d from %s\n", name, 134, "Init");
    } else {
        StartupError("Confused = %i \n", code);
    }
    ShutdownAudio();
    ReleaseAll();
    DestroyMainWindow();
    ReleaseSingleInstance();
    // A failed start must not look like a clean exit to whoever started the program.
    EndProcess(1);
}

// InitFail also calls this when the start broke off early, so each call here has to cope with
// something that was never loaded.
void ReleaseAll() {
    FreeAllShapes();
    ReleaseDisplaySurfaces();
    FreeAllTextTables();
    FreeFastFile();
    FreeScenarioList();
    DeleteGameFont();
}

void EndGame(int line, const char* file) {
    if (!gDisplayStarted) return;
    DebugPrint("endgame called for %s at line %d \n", file, line);
    SaveSettingsFile();
    gAppActive = 0;
    // The clock thread and the network game are ended before the audio, shapes and surfaces are
    // released.
    StopClockThread();
    LeaveNetworkGame();
    ShutdownAudio();
    ReleaseAll();
    PostQuitMsg(0);
    DestroyMainWindow();
    ReleaseSingleInstance();
    PlatformShutdown();
    EndProcess(0);
}
