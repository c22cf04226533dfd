// Wave file headers. Every size in the file is checked against what is there before it is
// believed, so that a damaged file is refused instead of read past its end.
#include <cstring>

#include "Sound.h"

namespace {

// Walks the chunks of a RIFF WAVE header to find the sample format and where the samples lie.
// ParseWavHeader keeps what the format chunk says and stops at the first data chunk, which has to
// come after it. Numbers are put together byte by byte from little-endian order, so the data needs
// no alignment. The result is written to out only on success, and refusals go through Fail, which
// fills in the reason if the caller wants one.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

bool Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
}

}  // namespace

uint32_t WavFormat::DurationMs() const {
    // A default WavFormat has zeros here, which would otherwise be divisors.
    if (rate == 0 || blockAlign == 0) return 0;
    const uint64_t frames = dataBytes / blockAlign;
    // Multiplying first keeps the precision: 4410 bytes of 16-bit mono are 2205 frames, and 2205 *
    // 1000 / 22050 = 100 ms.
    return static_cast<uint32_t>(frames * 1000 / rate);
}

bool ParseWavHeader(const uint8_t* data, size_t size, size_t fileSize, WavFormat& out, std::string* error) {
    if (!data || size < 12 || size > fileSize) return Fail(error, "too short for a wave file");
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF WAVE file");
    WavFormat format;
    bool haveFormat = false;
    size_t pos = 12;
    // A chunk header must lie within the bytes at hand, so size and not fileSize bounds the walk.
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const uint32_t chunkSize = Le32(chunk + 4);
        const size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || body + 16 > size) return Fail(error, "format chunk too short");
            const uint8_t* f = data + body;
            if (Le16(f) != 1) return Fail(error, "not PCM");
            format.channels = Le16(f + 2);
            format.rate = Le32(f + 4);
            format.blockAlign = Le16(f + 12);
            format.bits = Le16(f + 14);
            if (format.channels < 1 || format.channels > 2) return Fail(error, "not mono or stereo");
            if (format.bits != 8 && format.bits != 16) return Fail(error, "not 8 or 16 bits");
            if (format.rate < 1000 || format.rate > 192000) return Fail(error, "sample rate out of range");
            // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame. This also rules out 0, by which
            // the data branch divides.
            if (format.blockAlign != format.channels * format.bits / 8) return Fail(error, "bad block alignment");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return Fail(error, "data before format");
            format.dataOffset = body;
            const size_t available = fileSize > body ? fileSize - body : 0;
            format.dataBytes = chunkSize < available ? chunkSize : available;
            // Drops a partial last frame: 4411 bytes with a blockAlign of 2 become 4410.
            format.dataBytes -= format.dataBytes % format.blockAlign;
            if (format.dataBytes == 0) return Fail(error, "no samples");
            out = format;
            return true;
        }
        // Chunks are padded to an even size.
        const uint64_t next = uint64_t(body) + chunkSize + (chunkSize & 1);
        // next is 64-bit, so a huge chunk size cannot wrap and send the walk backwards. A 5-byte
        // chunk with its body at 20 leads to 26.
        if (next > fileSize) break;
        pos = static_cast<size_t>(next);
    }
    return Fail(error, haveFormat ? "no data chunk" : "no format chunk");
}
