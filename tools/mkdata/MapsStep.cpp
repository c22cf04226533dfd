// The maps step: each map's file into the "map" and "scenario" folders, its picture's tiles
// into the "map" folder, and its map objects into the archive.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "Src/Loadmap.h"
#include "mkdata/FileIO.h"
#include "mkdata/Maps.h"

namespace mkdata {

namespace {

// One output file held in memory with its name, so that the threads do the slow encoding and
// WriteMap does the writing later.
struct BuiltFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// What one BuildMap job hands back. The grid and picture travel along with the finished tiles
// because WriteMap still needs both, and CheckObjectPlaces the grid. When ok is false, error holds
// the reason and the rest may be incomplete.
struct BuiltMap {
    MapGrid grid;
    MapPicture picture;
    std::vector<BuiltFile> tiles;
    std::string error;
    bool ok = false;
};

// Runs on a thread of its own, so it fills its own result and leaves files and the shared context
// to WriteMap. The painter needs a finished grid, hence the short-circuit: a failed grid skips the
// painting and keeps its own error.
BuiltMap BuildMap(const MapDesign& design) {
    BuiltMap built;
    built.ok = BuildMapGrid(design, built.grid, built.error) &&
               PaintMapPicture(design, built.grid, built.picture, built.error);
    if (!built.ok) return built;
    for (int row = 0; row < design.tileRows; ++row) {
        for (int column = 0; column < design.tileColumns; ++column) {
            char name[32];
            // Two digits of picture, then column, then row: picture 3, column 1, row 0 gives
            // "map0310.s16", picture 12 gives "map1210.s16". Column and row must stay below ten,
            // or the digits could no longer be told apart.
            std::snprintf(name, sizeof name, design.picture < 10 ? "map0%i%i%i.s16" : "map%i%i%i.s16", design.picture,
                          column, row);
            built.tiles.push_back({name, BuildS16Image({CutMapTile(built.picture.picture, column, row)})});
        }
    }
    return built;
}

// Each hex brings its own leading space, so the text can follow a word directly in the message; an
// empty list adds nothing.
std::string HexList(const std::vector<HexPoint>& hexes) {
    std::string text;
    for (const HexPoint& h : hexes) text += " (" + std::to_string(h.x) + "," + std::to_string(h.y) + ")";
    return text;
}

// The game's table of object places must name this map's bridges, in the same order.
bool CheckObjectPlaces(const MapDesign& design, const MapGrid& grid, std::string& error) {
    std::vector<HexPoint> listed;
    for (const MapObjectPlace& place : kMapObjectPlaces)
        if (place.picture == design.picture) listed.push_back({place.hexX, place.hexY});
    // Length and order count as well as the places: the objects are painted in the order of
    // grid.bridges, so a swapped pair in the table would show the wrong blown bridge. A map
    // without bridges passes when the table has no entry for it.
    if (listed == grid.bridges) return true;
    error = std::string(design.file) + ": the game's map objects of picture " + std::to_string(design.picture) +
            " are" + HexList(listed) + ", the map's bridges" + HexList(grid.bridges);
    return false;
}

// A 24-bit bitmap of a picture, for looking at the art (MKDATA_DUMP_ART).
std::vector<uint8_t> PictureBitmap(const art::Canvas& picture) {
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) &
    // ~3 makes the stride 16.
    const int w = picture.Width(), h = picture.Height(), stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> bmp(54 + static_cast<size_t>(stride) * h, 0);
    auto put32 = [&bmp](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    bmp[0] = 'B', bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    // The pixels start at byte 54, after the 14-byte file header and the 40-byte info header whose
    // size goes in next.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    bmp[26] = 1, bmp[28] = 24;
    for (int y = 0; y < h; ++y) {
        // A positive height means the rows are stored bottom up, so the top row of the picture
        // goes last.
        uint8_t* row = &bmp[54 + static_cast<size_t>(h - 1 - y) * stride];
        for (int x = 0; x < w; ++x) {
            const art::Pixel& p = picture.At(x, y);
            row[x * 3] = p.b, row[x * 3 + 1] = p.g, row[x * 3 + 2] = p.r;
        }
    }
    return bmp;
}

// Stops at the first failure and leaves the files written before it in place. It appends to
// context.members, so the maps are written one after another, not from the jobs.
bool WriteMap(MkdataContext& context, const MapDesign& design, const BuiltMap& built, std::string& error) {
    const std::filesystem::path& install = context.options.installDir;
    const std::vector<uint8_t> file = MapFileImage(built.grid, design.picture);
    for (const char* folder : {"map", "scenario"})
        if (!WriteWholeFile(install / folder / design.file, file, error)) return false;
    for (const BuiltFile& tile : built.tiles)
        if (!WriteWholeFile(install / "map" / tile.name, tile.bytes, error)) return false;
    if (const char* dump = std::getenv("MKDATA_DUMP_ART"); dump != nullptr && *dump != '\0') {
        std::filesystem::create_directories(dump);
        if (!WriteWholeFile(std::filesystem::path(dump) / (std::string(design.file) + ".bmp"),
                            PictureBitmap(built.picture.picture), error))
            return false;
    }
    if (!built.picture.objects.empty()) {
        char name[32];
        // The game's names: "br032.s16" for picture 0, else by the picture's number.
        std::snprintf(name, sizeof name, design.picture == 0 ? "br032.s16" : "br0%02d.s16", design.picture);
        // A null reason means that the frames can be encoded, so this check comes before
        // BuildS16Image.
        if (const char* reason = CheckS16Frames(built.picture.objects)) {
            error = std::string(name) + ": " + reason;
            return false;
        }
        // Frame i is bridge i of the grid, the order that CheckObjectPlaces compares with the
        // game's table.
        context.members.push_back({name, BuildS16Image(built.picture.objects)});
        // The dump folder exists by now, as the same variable led to its creation above.
        if (const char* dump = std::getenv("MKDATA_DUMP_ART");
            dump != nullptr && *dump != '\0' &&
            !WriteWholeFile(std::filesystem::path(dump) / name, context.members.back().bytes, error))
            return false;
    }
    return true;
}

}  // namespace

bool AddMaps(MkdataContext& context, std::string& error) {
    const std::vector<MapDesign>& designs = MapDesigns();
    // The maps are painted side by side: each is a few million pixels of its own.
    std::vector<std::future<BuiltMap>> jobs;
    // The async policy starts each job at once instead of deferring it to get(). The designs are
    // passed by reference and must outlive the jobs.
    for (const MapDesign& design : designs) jobs.push_back(std::async(std::launch::async, BuildMap, std::cref(design)));
    std::vector<BuiltMap> built;
    // Collecting in the order of launch keeps built[i] matched to designs[i], whichever job ends
    // first.
    for (auto& job : jobs) built.push_back(job.get());
    for (size_t i = 0; i < designs.size(); ++i) {
        // Maps ahead of the failed one have already been written at this point.
        if (!built[i].ok) {
            error = built[i].error;
            return false;
        }
        if (!WriteMap(context, designs[i], built[i], error)) return false;
    }
    // Every map is written before the first mismatch is told, so that all of them can be seen.
    std::string mismatches;
    for (size_t i = 0; i < designs.size(); ++i) {
        std::string why;
        if (!CheckObjectPlaces(designs[i], built[i].grid, why)) mismatches += (mismatches.empty() ? "" : "; ") + why;
    }
    if (!mismatches.empty()) {
        error = mismatches;
        return false;
    }
    return true;
}

}  // namespace mkdata
