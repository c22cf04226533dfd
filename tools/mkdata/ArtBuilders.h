// The drawing functions of the interface shape sets, one group of sets to a file.
#pragma once

#include "mkdata/ArtFrames.h"
#include "mkdata/art/Canvas.h"

namespace mkdata {

// The menu background, which several sets carry or build on (ArtBackdrops.cpp).
const art::Canvas& MenuBackgroundPicture();

void DrawButtonArt(ArtFrames& frames);        // buttn30.s16, ArtButtons.cpp
void DrawMenuBackgrounds(ArtFrames& frames);  // st030.s16, ArtBackdrops.cpp
void DrawScreenBackgrounds(ArtFrames& frames);  // backgrd.s16
void DrawHighScoreArt(ArtFrames& frames);     // hiscor.s16
void DrawCursors(ArtFrames& frames);          // mouse.s16, ArtCursors.cpp
void DrawFiring(ArtFrames& frames);           // fire.s16, ArtEffects.cpp
void DrawExplosion(ArtFrames& frames);        // explode.s16
void DrawSelectionHex(ArtFrames& frames);     // hex.s16, ArtMarkers.cpp
void DrawMapMarkers(ArtFrames& frames);       // olduInfo.s16
void DrawObjectiveMarkers(ArtFrames& frames);  // vicflags.s16
void DrawLeaderMarkers(ArtFrames& frames);    // leaders.s16
void DrawStrengthTags(ArtFrames& frames);     // strngm.s16
void DrawFlags(ArtFrames& frames);            // fla31a.s16, ArtFlags.cpp
void DrawPurchaseArt(ArtFrames& frames);      // purchase.s16, ArtPanels.cpp
void DrawMessageFrames(ArtFrames& frames);    // brf30.s16
void DrawLoadSaveArt(ArtFrames& frames);      // loadsave.s16
void DrawDialogArt(ArtFrames& frames);        // dialog.s16
void DrawMainBarArt(ArtFrames& frames);       // mainbar.s16
void DrawAudioArt(ArtFrames& frames);         // audio.s16
void DrawAirSetArt(ArtFrames& frames);        // airset.s16
void DrawGameFunctionArt(ArtFrames& frames);  // gamefunc.s16
void DrawDeployArt(ArtFrames& frames);        // deploy.s16
void DrawMedals(ArtFrames& frames);           // MEDALS.S16, ArtIcons.cpp
void DrawInfoIcons(ArtFrames& frames);        // inficn30.s16
void DrawAirSelectArt(ArtFrames& frames);     // airslct.s16
void DrawInspectArt(ArtFrames& frames);       // inspunit.s16
void DrawOldScenarioArt(ArtFrames& frames);   // oldescen.s16, ArtEditor.cpp
void DrawScenarioArt(ArtFrames& frames);      // vt_scen.s16
void DrawEditorSideArt(ArtFrames& frames);    // edplshdn.s16
void DrawScenarioDescriptionArt(ArtFrames& frames);  // scendesc.s16

}  // namespace mkdata
