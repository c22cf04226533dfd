/*
 * Keeps the table of the interface shape sets and turns each row into an archive member. For a
 * row, the set's draw function fills an ArtFrames of the stated size, the finished frames are
 * checked, and BuildS16Image makes the bytes that are appended to context.members. The first set
 * that fails stops the step, with the set's file name in front of the reason. When an environment
 * variable names a folder, each image is also written there as a file of its own.
 */
#include "InterfaceArt.h"

#include <cstdlib>
#include <filesystem>

#include "mkdata/ArtBuilders.h"
#include "mkdata/FileIO.h"

namespace mkdata {

// Frame counts: a button art's frame plus the largest of its lit and disabled strides, or the
// highest frame a screen draws directly, whichever is more.
const std::vector<InterfaceArtSet>& InterfaceArtSets()
{
    // The counts follow from the frame notes. For "buttn30.s16" the last normal frame is 73 and
    // the largest stride 148, so the highest frame is 221 and the count 222. For "vt_scen.s16" it
    // is 42 + 72 = 114, so 115. For "strngm.s16" the last tag is player 3 at strength 21 in the
    // core unit block: 3 x 66 + 44 + 21 = 263, so 264. A frame added to a set has to raise the
    // count here along with its draw function.
    static const std::vector<InterfaceArtSet> sets = {
        {"buttn30.s16", 222,
         "button art 68-141 (frame = art - 68): normal 0-73, lit +74, disabled +148; 62 is the hover outline "
         "(26 x 26), 41/42 the small down/up arrows, 43 the volume knob, 45-52 and 66 the attachments, 53-60 "
         "and 63-65 the ability icons, 68-70 the experience grades",
         DrawButtonArt},
        {"st030.s16", 2, "0 the menu background of most screens; 1 the start screen", DrawMenuBackgrounds},
        {"mouse.s16", 36,
         "cursor id = frame: 0 arrow, 1 attack cross (60 x 50, laid over the two flags), 2 spare pointer, 3-10 "
         "the wait animation, 11/12 move legal/not, 13-28 the loss digits 0-15, 29/30 demolition armed/done, "
         "31/33 air transport target legal/not, 32/34 strike target legal/not, 35 the hidden-enemy sprite",
         DrawCursors},
        {"fire.s16", 342,
         "firing flashes by direction 0-8 (facings 9-15 mirror 7-1), cut from a 96 x 96 canvas centred on the "
         "unit: 0-89 guns, 10 frames a direction; 90-179 artillery; 180-251 infantry, 8 frames; 252-341 rocket "
         "artillery",
         DrawFiring},
        {"explode.s16", 13, "the explosion of a destroyed unit, 13 steps, 80 x 80 centred", DrawExplosion},
        {"hex.s16", 1, "0 the selection hex under the current unit, the map's 61 x 50 hex outline", DrawSelectionHex},
        {"olduInfo.s16", 17,
         "0 neutral hex marker; 1-4 the deployment zones of players 0-3 (a hex placed by its offsets); 5-15 "
         "side-slot hex markers; 16 the target marker",
         DrawMapMarkers},
        {"purchase.s16", 25,
         "0 the top strip; 1-3 the left, middle and right panels of the purchase screen (2 also the force "
         "overview); 4-10 the class buttons (air defence, antitank, artillery, infantry, recon, tank, helicopter), "
         "lit +7, disabled +14",
         DrawPurchaseArt},
        {"fla31a.s16", 93,
         "0-30 the flags of nations 1-31 (frame = nation - 1); 31-61 the strategic-map marker of a nation's "
         "unit; 62-92 the marker of a unit of the player to move that has finished acting",
         DrawFlags},
        {"brf30.s16", 10,
         "0 the briefing and winner panel; 1-8 the message box corners and edges; 9 the message box tile", DrawMessageFrames},
        {"MEDALS.S16", 4, "0-2 the campaign medals for a brilliant victory, a victory, a minor victory; 3 a text "
                          "background", DrawMedals},
        {"backgrd.s16", 3,
         "0 the dossier; 1 the scenario and campaign choice (and the editor screens' button backgrounds); 2 the "
         "new-equipment panel",
         DrawScreenBackgrounds},
        {"hiscor.s16", 2, "0 the high-score board; 1 a text panel", DrawHighScoreArt},
        {"loadsave.s16", 21, "0 the load and save panel (lit 10, disabled 20); the rest spare", DrawLoadSaveArt},
        {"dialog.s16", 20,
         "network setup art 292-301 (frame = art - 292), lit +10, disabled +5: 2 the dialog panel, 3 the session "
         "panel, 4 the time-limit label, 5 the radio button, 6-8 the 2/3/4 player choices, 9 the time limit switch; "
         "10-14 the disabled radio buttons, 15-19 the lit ones",
         DrawDialogArt},
        {"oldescen.s16", 67,
         "0 the prestige table screen; 3 a text panel; 4 the unit table screen; 6-9 the edited player's pennant; "
         "the rest spare",
         DrawOldScenarioArt},
        {"vt_scen.s16", 115,
         "scenario and editor art 142-184 (frame = art - 142): normal 0-42, lit +36, disabled +72; 1, 2, 4 and 6 "
         "are hover outlines (row, radio, value box, palette); 7/8 computer/human; 9 and 45 the location marker; 12 "
         "the value box; 13 the list row; 14-23 ground, weather and climate; 25 the palette button; 26/27 attack/"
         "defend; 28-31 players 1-4; 32-35 the editor tabs; 36/37 the victory and trigger tools; 39/40 the sides; "
         "41 night; 42 the wide value box",
         DrawScenarioArt},
        {"inficn30.s16", 80,
         "info icons 186-241 (frame = art - 186, lit +23): 0-6, 17-23 and 24-30 the experience badges of grades "
         "1, 0 and 2 at levels 0-6; 7 the leader; 8-16 the attachments; 33 the unit row plain (56 normal, 79 "
         "chosen); 34-55 the value boxes (transport, target type, move mode, the fighting values), lit 57-78",
         DrawInfoIcons},
        {"mainbar.s16", 4, "0-3 the corners of the map frame", DrawMainBarArt},
        {"audio.s16", 2, "0 the volume scale; 1 the sound panel", DrawAudioArt},
        {"airset.s16", 19,
         "0 the air panel; 1/2 the supremacy bar empty/full; 3 the slider track; 4 the panel header; 5-11 the "
         "mission icons not on offer, 12-18 on offer",
         DrawAirSetArt},
        {"gamefunc.s16", 4, "0 the requester and options panel; 1 the hover mark of an item; 2/3 a file row plain/lit",
         DrawGameFunctionArt},
        {"airslct.s16", 27,
         "air selection art 263-273 (frame = art - 263): disabled 0-10, normal +8, lit +16; 0 is also the row "
         "highlight; rows 3-7 (air defence strike, strike, recon, second patrol, patrol); 8 launch; 9/10 strength "
         "less/more",
         DrawAirSelectArt},
        {"inspunit.s16", 26,
         "0 the award ribbon; 1-8 the kill categories with kills, 9-16 without; the rest spare", DrawInspectArt},
        {"deploy.s16", 1, "0 the deployment panel (x 620-799, y 22-571)", DrawDeployArt},
        {"vicflags.s16", 3, "0 supply source, 1 victory hex, 2 both, drawn over the hex's flag", DrawObjectiveMarkers},
        {"leaders.s16", 6,
         "0/1 the leader marker of side 0/1; 2/3 trigger hex of side 1/0; 4/5 reaction hex of side 1/0",
         DrawLeaderMarkers},
        {"strngm.s16", 264,
         "frame = player x 66 + strength (0-21): +0 plain, +22 the player to move's unit that has acted, +44 a "
         "campaign core unit",
         DrawStrengthTags},
        {"edplshdn.s16", 6, "0-5 the sides screen column headings: players, side, first nation, more nations, "
                            "air points, prestige", DrawEditorSideArt},
        {"scendesc.s16", 3, "0 the description box, 1 its lit look; 2 spare", DrawScenarioDescriptionArt},
    };
    // The table is built on the first call and lives until the program ends, so callers may keep
    // references to its rows.
    return sets;
}

bool DrawInterfaceArtSet(const InterfaceArtSet& set, std::vector<S16Frame>& frames, std::string& error)
{
    // The frame count is fixed before drawing starts, so the table and the draw function have to
    // agree on it.
    ArtFrames drawn(set.frameCount);
    set.draw(drawn);
    // Finish hands over the frames and leaves its reason in error, which is then rebuilt with the
    // set's file name in front; with more than thirty sets the bare reason would not tell which
    // one failed.
    if (!drawn.Finish(frames, error)) {
        error = std::string(set.file) + ": " + error;
        return false;
    }
    // A second check, on the finished frames and before any image is built from them:
    // CheckS16Frames returns a null pointer when it has no objection, otherwise the text of the
    // reason.
    if (const char* reason = CheckS16Frames(frames)) {
        error = std::string(set.file) + ": " + reason;
        return false;
    }
    return true;
}

// Members are appended one set at a time in table order, so when a later set fails, those of the
// earlier sets are already in the context. The caller has to go by the return value, not by what
// the context holds.
bool AddInterfaceArt(MkdataContext& context, std::string& error)
{
    std::filesystem::path dumpFolder;
    // An empty value counts as unset. dumpFolder then stays empty, and that emptiness is what the
    // loop below tests to decide whether to write files.
    if (const char* dump = std::getenv("MKDATA_DUMP_ART"); dump != nullptr && *dump != '\0') {
        dumpFolder = dump;
        std::error_code ec;
        // The folder is made before the first set is drawn, so a bad path ends the step while the
        // context is still untouched. A folder that already exists is no error.
        std::filesystem::create_directories(dumpFolder, ec);
        if (ec) {
            error = "cannot make " + dumpFolder.string() + ": " + ec.message();
            return false;
        }
    }
    for (const InterfaceArtSet& set : InterfaceArtSets()) {
        std::vector<S16Frame> frames;
        if (!DrawInterfaceArtSet(set, frames, error))
            return false;
        std::vector<uint8_t> image = BuildS16Image(frames);
        // The dump has to come before the push below, which moves the bytes out of image. A failed
        // dump fails the whole step, even though the member itself could still have been added.
        if (!dumpFolder.empty() && !WriteWholeFile(dumpFolder / set.file, image, error))
            return false;
        // The file name goes into the member exactly as the table spells it, so "MEDALS.S16" stays
        // in capitals while the other names are lower case.
        context.members.push_back({set.file, std::move(image)});
    }
    return true;
}

}  // namespace mkdata
