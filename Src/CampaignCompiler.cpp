// The campaign script compiler of the editor menu. The compiling itself is the generator's too
// (CampaignScript.cpp); this file chooses the files, reads the script and saves the result.
#include "CampaignCompiler.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "Campaign.h"
#include "CampaignScript.h"
#include "Debug.h"
#include "Drovak97.h"
#include "Gamefile.h"
#include "Music.h"
#include "Pending.h"
#include "ScreenObject.h"
#include "Tokenizer.h"

namespace {

// The kinds of the file dialogs: text files and campaign files.
constexpr int32_t kTextFileKind = 4;
constexpr int32_t kCampaignFileKind = 5;
constexpr uint32_t kDialogPathSize = 260;

void TraceCompile(void*, const char* text) {
    DebugPrint("%s", text);
}

}  // namespace

bool CompileCampaignScriptFile(const char* path) {
    uint32_t size = 0;
    gParseBuffer = path ? static_cast<char*>(LoadDataFile(path, DIR_NONE, &size, nullptr)) : nullptr;
    if (!gParseBuffer) {
        DebugPrint("ERROR : Could not open handle \n");
        DebugPrint("ERROR : Failed to load campaign script \n");
        return false;
    }
    auto image = std::make_unique<CampaignFile>();
    CampaignCompile compile;
    compile.trace = TraceCompile;
    const bool compiled = CompileCampaignText(gParseBuffer, size, image.get(), compile);
    std::free(gParseBuffer);
    gParseBuffer = nullptr;
    BeginParse(nullptr, 0);
    if (!compiled) {
        // Only the duplicate label is told to the user; every failure is traced with its line.
        DebugPrint("ERROR : campaign script %s line %u: %s", path, compile.fatalLine, compile.fatal.c_str());
        if (compile.fatal.rfind("Fatal Error", 0) == 0) DebugMessageBox("%s", compile.fatal.c_str());
        return false;
    }
    if (compile.dropped > 0) {
        DebugPrint("campaign script %s: %d statements dropped, the first at line %u: %s\n", path, compile.dropped,
                   compile.firstDroppedLine, compile.firstDropped.c_str());
    }
    gCampaign = *image;
    return true;
}

bool WriteCampaignFile(const char* path) {
    if (!path || !*path) return false;
    return SaveWholeFile(path, &gCampaign, kCampaignFileSize);
}

bool CompileCampaignScript() {
    StopMusic();
    char path[kDialogPathSize] = {};
    if (!AskOpenFileName(path, kTextFileKind)) return false;
    if (!CompileCampaignScriptFile(path)) return false;
    return SaveCampaignFile();
}

bool SaveCampaignFile() {
    char path[kDialogPathSize] = {};
    const bool saved = AskSaveFileName(path, kCampaignFileKind) && WriteCampaignFile(path);
    DrawAllUnits(1, 1);
    RequestRedraw(true);
    return saved;
}
