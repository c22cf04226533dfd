#include "Settings.h"

#include "Src/Settings.h"

#include "FileIO.h"
#include "Mkdata.h"

namespace mkdata {

std::vector<uint8_t> DefaultSettingsImage()
{
    InitFile fresh = kInitFileDefaults;
    fresh.showTips = 1;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&fresh);
    return std::vector<uint8_t>(bytes, bytes + sizeof fresh);
}

bool MakeDefaultSettings(MkdataContext& context, std::string& error)
{
    // The game rewrites this file at every quit: a build folder that has been played in keeps
    // its player's settings.
    if (FindNameNoCase(context.options.installDir, kSettingsFileName))
        return true;
    return WriteWholeFile(context.options.installDir / kSettingsFileName, DefaultSettingsImage(),
                          error);
}

}  // namespace mkdata
