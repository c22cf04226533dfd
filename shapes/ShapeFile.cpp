// Reading .s16 shape files: the frame count, the 40-byte frame headers and the frames' pixel
// data, every size checked against the image before a surface is made.
#include <cstddef>
#include <cstdio>
#include <new>
#include <vector>

#include "Platform.h"
#include "ShapesInternal.h"

using namespace shapes_internal;

namespace {

// Turns a path or an image in memory into a ShapeTable. LoadShapeTable reads the file into a
// buffer for ParseShapeTable, which empties the set, has CheckShapeImage walk the headers, copies
// them into the global gShapeHeaders and lets MakeFrames create and fill the surfaces. MakeFrames
// trusts the sizes in those headers, so it may run only after the check has passed on the same
// image. Since gShapeHeaders is shared, each successful check leads to the previous set's headers
// being overwritten, and two parses must not overlap.
constexpr size_t kHeaderSize = sizeof(ShapeHeader);

// Assembles each field from single bytes, so p needs no alignment and the host's byte order does
// not matter. The caller must make sure that 40 bytes can be read at p.
ShapeHeader ReadShapeHeader(const uint8_t* p) {
    ShapeHeader h;
    h.width = ReadU32(p + offsetof(ShapeHeader, width));
    h.height = ReadU32(p + offsetof(ShapeHeader, height));
    h.xOffset = int32_t(ReadU32(p + offsetof(ShapeHeader, xOffset)));
    h.yOffset = int32_t(ReadU32(p + offsetof(ShapeHeader, yOffset)));
    h.canvasWidth = ReadU32(p + offsetof(ShapeHeader, canvasWidth));
    h.canvasHeight = ReadU32(p + offsetof(ShapeHeader, canvasHeight));
    h.reserved1 = ReadU32(p + offsetof(ShapeHeader, reserved1));
    h.dataSize = ReadU32(p + offsetof(ShapeHeader, dataSize));
    h.compressed = ReadU32(p + offsetof(ShapeHeader, compressed));
    h.reserved2 = ReadU32(p + offsetof(ShapeHeader, reserved2));
    return h;
}

// Anything larger is no shape file; refusing it spares the allocation.
constexpr long kMaxShapeFileSize = 256L << 20;

// Checks the whole image before anything is made from it; the frame count on success.
bool CheckShapeImage(const uint8_t* image, size_t size, uint32_t* frames) {
    if (!image || size < kShapeCountSize) {
        Trace("ERROR : shape file of %zu bytes has no frame count \n", image ? size : 0);
        return false;
    }
    const uint32_t count = ReadU32(image);
    // The upper limit is also the length of gShapeHeaders, which ParseShapeTable fills up to count
    // without testing again.
    if (count == 0 || count > kMaxShapeFrames) {
        Trace("ERROR : shape file has %u frames (1 to %u allowed) \n", count, kMaxShapeFrames);
        return false;
    }
    // The running offset of the next frame's pixel data: with 2 frames it starts at 4 + 2 * 40 =
    // 84. Its 64 bits keep the sums below from wrapping on a large dataSize.
    uint64_t data = kShapeCountSize + uint64_t(count) * kHeaderSize;
    if (data > size) {
        Trace("ERROR : shape file ends inside its %u frame headers \n", count);
        return false;
    }
    uint64_t pixels = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const ShapeHeader h = ReadShapeHeader(image + kShapeCountSize + size_t(i) * kHeaderSize);
        // The side limit also keeps the later casts to int32_t from changing a value.
        if (h.width == 0 || h.height == 0 || h.width > kMaxShapeSide || h.height > kMaxShapeSide) {
            Trace("ERROR : shape frame %u is %u x %u pixels \n", i, h.width, h.height);
            return false;
        }
        const uint64_t framePixels = uint64_t(h.width) * h.height;
        pixels += framePixels;
        // Tested after every frame: two frames of 4096 x 4096 reach the limit of 33554432 exactly
        // and pass, one more pixel fails.
        if (pixels > kMaxShapeSetPixels) {
            Trace("ERROR : shape frames 0 to %u hold more than %u pixels \n", i, uint32_t(kMaxShapeSetPixels));
            return false;
        }
        // Data may end exactly at the file's end, and bytes left over after the last frame are
        // accepted.
        if (data + h.dataSize > size) {
            Trace("ERROR : shape frame %u data of %u bytes runs past the file's end \n", i, h.dataSize);
            return false;
        }
        // A raw 10 x 10 frame needs at least 200 bytes. Run-length data has no minimum, because
        // the decoder zeroes the pixels it does not reach.
        if (h.compressed == 0 && h.dataSize < framePixels * 2) {
            Trace("ERROR : shape frame %u raw data of %u bytes is shorter than its pixels \n", i, h.dataSize);
            return false;
        }
        data += h.dataSize;
    }
    *frames = count;
    return true;
}

// Steps 3 and 4 of a parse: a keyed surface per frame, then its pixels.
bool MakeFrames(const uint8_t* image, ShapeTable* set) {
    for (uint32_t i = 0; i < set->count; ++i) {
        const ShapeHeader& h = gShapeHeaders[i];
        ShapeFrame& frame = set->frames[i];
        frame.surface = CreateSurface(int32_t(h.width), int32_t(h.height));
        if (!frame.surface) {
            Trace("ERROR : no surface for shape frame %u \n", i);
            return false;
        }
        // The key is read here, at load time, so InitShapeLib has to run before a set is parsed.
        SetColorKey(frame.surface, true, gShapeColorKey);
        frame.width = h.width;
        frame.height = h.height;
        frame.xOffset = h.xOffset;
        frame.yOffset = h.yOffset;
        frame.canvasWidth = h.canvasWidth;
        frame.canvasHeight = h.canvasHeight;
    }
    // Must advance exactly as in CheckShapeImage, by dataSize and not by what the decoder used, or
    // later frames would read the wrong bytes.
    size_t data = kShapeCountSize + size_t(set->count) * kHeaderSize;
    for (uint32_t i = 0; i < set->count; ++i) {
        const ShapeHeader& h = gShapeHeaders[i];
        if (!FillFrameSurface(set->frames[i], h, image + data, h.dataSize)) {
            Trace("ERROR : could not fill shape frame %u \n", i);
            return false;
        }
        data += h.dataSize;
    }
    return true;
}

}  // namespace

bool ParseShapeTable(const uint8_t* image, size_t size, ShapeTable* set) {
    if (!set) return false;
    // Frees through the old pointers, so the set must be default-initialised or come from an
    // earlier parse, never raw memory.
    FreeShapeTable(set);
    uint32_t count = 0;
    if (!CheckShapeImage(image, size, &count)) return false;
    for (uint32_t i = 0; i < count; ++i)
        gShapeHeaders[i] = ReadShapeHeader(image + kShapeCountSize + size_t(i) * kHeaderSize);

    // The frames start with null surfaces, which lets FreeShapeTable clean up after MakeFrames
    // stops halfway.
    set->frames = new (std::nothrow) ShapeFrame[count]();
    if (!set->frames) return false;
    // Set before MakeFrames, which loops up to it, as does the cleanup when MakeFrames fails.
    set->count = count;
    if (MakeFrames(image, set)) return true;
    FreeShapeTable(set);
    return false;
}

bool LoadShapeTable(const char* path, ShapeTable* set) {
    if (!path || !set) return false;
    FILE* file = OpenFileCI(path, "rb");
    if (!file) return false;
    std::vector<uint8_t> image;
    bool read = std::fseek(file, 0, SEEK_END) == 0;
    const long size = read ? std::ftell(file) : -1;
    // An empty file and a failed ftell (-1) are both refused here, before the buffer is sized.
    read = size > 0 && size <= kMaxShapeFileSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (read) {
        image.resize(size_t(size));
        read = std::fread(image.data(), 1, image.size(), file) == image.size();
    }
    std::fclose(file);
    if (!read) {
        Trace("ERROR : could not read shape file %s \n", path);
        return false;
    }
    return ParseShapeTable(image.data(), image.size(), set);
}
