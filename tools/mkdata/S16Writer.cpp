/*
 * Turns frames of 16-bit pixels into the bytes of a shape file. BuildS16Image first encodes each
 * frame's pixels, since the headers need their final sizes, then writes the count, the headers and
 * the data in the same frame order. CheckS16Frames is separate and is not called by the builder,
 * so callers run it first.
 */
#include "S16Writer.h"

#include <algorithm>

namespace mkdata {

namespace {

// Low byte first, whatever the byte order of the machine running the tool.
void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> RawBytes(const std::vector<uint16_t>& pixels)
{
    std::vector<uint8_t> out;
    out.reserve(pixels.size() * 2);
    for (uint16_t pixel : pixels)
        PutU16(out, pixel);
    return out;
}

}  // namespace

std::vector<uint8_t> EncodeS16Runs(const std::vector<uint16_t>& pixels)
{
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < pixels.size()) {
        const uint16_t pixel = pixels[i];
        size_t run = 1;
        // The count must fit one byte: 600 equal pixels become runs of 255, 255 and 90.
        while (run < 255 && i + run < pixels.size() && pixels[i + run] == pixel)
            ++run;
        out.push_back(static_cast<uint8_t>(run));
        PutU16(out, pixel);
        i += run;
    }
    return out;
}

// Returns null when the frames are fine, otherwise the first problem found.
const char* CheckS16Frames(const std::vector<S16Frame>& frames)
{
    if (frames.empty())
        return "a shape file needs at least one frame";
    if (frames.size() > kS16MaxFrames)
        return "a shape file holds at most 1000 frames";
    for (const S16Frame& frame : frames) {
        if (frame.width == 0 || frame.height == 0)
            return "a frame has no pixels";
        // Widened before multiplying, so that a large width and height do not wrap at 32 bits on a
        // 64-bit build.
        if (frame.pixels.size() != static_cast<size_t>(frame.width) * frame.height)
            return "a frame's pixels do not match its size";
    }
    return nullptr;
}

std::vector<uint8_t> BuildS16Image(const std::vector<S16Frame>& frames, S16Packing packing)
{
    std::vector<std::vector<uint8_t>> data;
    std::vector<bool> packed;
    data.reserve(frames.size());
    for (const S16Frame& frame : frames) {
        // An encoding that the packing rules out is left empty; the size comparison below is made
        // only when both exist.
        std::vector<uint8_t> raw = packing == S16Packing::Runs ? std::vector<uint8_t>() : RawBytes(frame.pixels);
        std::vector<uint8_t> runs = packing == S16Packing::Raw ? std::vector<uint8_t>() : EncodeS16Runs(frame.pixels);
        // On a tie the frame stays raw.
        const bool useRuns = packing == S16Packing::Runs || (packing == S16Packing::Smaller && runs.size() < raw.size());
        packed.push_back(useRuns);
        data.push_back(useRuns ? std::move(runs) : std::move(raw));
    }

    std::vector<uint8_t> image;
    PutU32(image, static_cast<uint32_t>(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i) {
        const S16Frame& frame = frames[i];
        // Ten 32-bit fields make up the 40 bytes of kS16HeaderSize. Negative offsets are stored in
        // two's complement.
        PutU32(image, frame.width);
        PutU32(image, frame.height);
        PutU32(image, static_cast<uint32_t>(frame.xOffset));
        PutU32(image, static_cast<uint32_t>(frame.yOffset));
        PutU32(image, frame.canvasWidth);
        PutU32(image, frame.canvasHeight);
        PutU32(image, 0);
        PutU32(image, static_cast<uint32_t>(data[i].size()));
        PutU32(image, packed[i] ? 1u : 0u);
        PutU32(image, 0);
    }
    for (const std::vector<uint8_t>& bytes : data)
        image.insert(image.end(), bytes.begin(), bytes.end());
    return image;
}

}  // namespace mkdata
