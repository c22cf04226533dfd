// The shape library: .s16 shape files turned into surfaces, and the blits that place them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Surface.h"

// A draw target: a rectangle of a surface, right and bottom inclusive. A shape or text drawn at
// (x, y) on it lands at (left + x, top + y) and is clipped to the rectangle.
struct BlitDesc {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    Surface* surface = nullptr;
};

// One frame of a loaded set. The sizes are copied from the file; the surface holds the pixels in
// the display's format with gShapeColorKey as its source colour key.
struct ShapeFrame {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t xOffset = 0;  // where the frame sits inside its canvas
    int32_t yOffset = 0;
    uint32_t canvasWidth = 0;
    uint32_t canvasHeight = 0;
    Surface* surface = nullptr;
};

// A loaded set: a plain record, owned through ParseShapeTable and FreeShapeTable.
struct ShapeTable {
    uint32_t count = 0;
    ShapeFrame* frames = nullptr;
};

// The frame header of a .s16 file, as it lies in the file (little-endian, 40 bytes).
#pragma pack(push, 1)
struct ShapeHeader {
    uint32_t width;
    uint32_t height;
    int32_t xOffset;
    int32_t yOffset;
    uint32_t canvasWidth;
    uint32_t canvasHeight;
    uint32_t reserved1;
    uint32_t dataSize;    // bytes of this frame's pixel data in the file
    uint32_t compressed;  // 0 raw RGB565, anything else run-length coded
    uint32_t reserved2;
};
#pragma pack(pop)
static_assert(sizeof(ShapeHeader) == 40);

constexpr uint32_t kMaxShapeFrames = 1000;
constexpr size_t kShapeCountSize = 4;
// Larger frames are taken for a damaged file: the largest picture the game has is the
// 1920-pixel map.
constexpr uint32_t kMaxShapeSide = 4096;
// A run-length frame may claim any size for a few bytes; this bounds what one file can make us
// allocate (64 MB of pixels).
constexpr uint64_t kMaxShapeSetPixels = uint64_t(1) << 25;
constexpr uint16_t kShapeKey565 = 0xF81F;

// The headers of the set parsed last.
extern ShapeHeader gShapeHeaders[kMaxShapeFrames];
extern uint32_t gShapeIs555;
extern uint16_t gShapeColorKey;

// The game's debug trace, printf-style; may be null, and then the library is silent.
using ShapeTraceFn = void (*)(const char* format, ...);
extern ShapeTraceFn gShapeTrace;

// Remembers the display's pixel format (is555: convert frames to RGB555 when loaded) and its
// colour key. Always true.
bool InitShapeLib(uint32_t is555, uint16_t colorKey);

// Builds a set from a whole .s16 image of size bytes. Frees what the set held first. On any
// failure (a bad file, no memory for a surface) the set is left empty.
bool ParseShapeTable(const uint8_t* image, size_t size, ShapeTable* set);
// Reads a plain file (matched without regard to case) and parses it. false when the file cannot
// be opened or read (the set is then untouched) or the parse fails.
bool LoadShapeTable(const char* path, ShapeTable* set);
// Releases every frame's surface and the frame array. A null set is ignored.
void FreeShapeTable(ShapeTable* set);

// Decodes 3-byte runs (a u8 count, then a u16 pixel) into exactly pixelCount pixels; a count of
// 0 writes nothing, runs past the end are ignored, a trailing part-run is not read, and pixels
// no run reaches are 0. Returns the number of pixels the runs covered.
size_t DecodeShapeRle(const uint8_t* data, size_t dataSize, uint16_t* pixels, size_t pixelCount);
void ConvertPixelsTo555(uint16_t* pixels, size_t count);
// Fills a frame's surface from its pixel data (dataSize bytes, already checked against the
// header by the parse): decoded, converted for an RGB555 display, then copied row by row.
bool FillFrameSurface(ShapeFrame& frame, const ShapeHeader& header, const uint8_t* data, size_t dataSize);

// false for a null set, a set without frames, a frame outside the set, or a frame without a
// surface. Either output may be null.
bool GetShapeSize(const ShapeTable* set, int32_t frame, int32_t* width, int32_t* height);

// What of a width x height frame drawn at (x, y) on a descriptor is seen: the source rectangle
// in the frame (right and bottom exclusive) and the top-left corner it lands on in the surface.
struct ShapeClip {
    Rect source;
    int32_t destX = 0;
    int32_t destY = 0;
};
// Clips to the descriptor's rectangle and to its surface. A mirrored frame is mirrored first and
// clipped after, so the columns cut on the left are the frame's rightmost ones. false when
// nothing of the frame is seen.
bool ClipShapeRect(const BlitDesc& desc, int32_t width, int32_t height, int32_t x, int32_t y, bool mirrored,
                   ShapeClip* out);

// Draws one frame at (x, y) on the descriptor, clipped to it. bltFlags: BLT_KEYSRC, BLT_MIRROR_LR,
// BLT_WAIT. A refused blit is traced by its short name. Adds no dirty rectangle.
bool BltShape(const BlitDesc* desc, const ShapeTable* set, int32_t frame, int32_t x, int32_t y, uint32_t bltFlags);
// Mixes the frame's non-key pixels into the target, percent (0 to 100) of the frame's colour.
bool DrawShapeBlended(const BlitDesc* desc, const ShapeTable* set, int32_t frame, int32_t x, int32_t y,
                      int32_t percent);

bool ClearSurface(Surface* surface, uint16_t pixel);
// Fills left..right-1 by top..bottom-1: the descriptor's right and bottom are taken as exclusive
// here, as its callers expect.
bool FillSurfaceRect(const BlitDesc* desc, uint16_t pixel);
