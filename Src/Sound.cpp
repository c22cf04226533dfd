// The sound system and the effect cache.
#include "Sound.h"

#include <cstdio>
#include <string>

#include "Debug.h"
#include "Gamefile.h"
#include "Music.h"
#include "Settings.h"
#include "SoundHeap.h"
#include "platform/Platform.h"
#include "platform/Sound.h"

// Plays numbered wave files on a fixed set of voices and keeps their data in a scored cache backed
// by its own heap. PlaySfx looks for the effect in the cache, has LoadSFX fill an entry on a miss,
// and StartEntry puts it on an idle voice. An entry and its voice name each other by index, and
// both must agree before the voice counts as playing that entry. InitAudio has to succeed before
// any effect is played.
bool gAudioOpen = false;
// An entry whose number is -1 is free; otherwise data points to its block in the effect heap.
SfxCacheEntry gSfxCache[kSfxCacheSize];
SfxSample gSfxSamples[kSfxVoices];
int32_t gSfxVolume = 100;
int32_t gMusicVolume = 100;

namespace {

void TraceDevice(const std::string& description) {
    const std::string::size_type at = description.find("Device: ");
    // The 8 is the length of "Device: "; a description without that label is printed whole.
    const std::string name = at == std::string::npos ? description : description.substr(at + 8);
    DebugPrint("%s \n", name.c_str());
}

// Whether the entry's voice still plays it (a voice moves on to other entries).
bool IsPlayingEntry(int32_t entry) {
    const int32_t sample = gSfxCache[entry].sample;
    return sample >= 0 && sample < kSfxVoices && gSfxSamples[sample].entry == entry && SoundVoicePlaying(sample);
}

// Ends the entry's voice if it still plays the entry, then gives its block back.
void DropEntryData(int32_t entry) {
    SfxCacheEntry& e = gSfxCache[entry];
    // The voice was started on this block, so it is ended before the block goes back to the heap.
    if (IsPlayingEntry(entry)) {
        SoundVoiceEnd(e.sample);
        gSfxSamples[e.sample].looping = false;
    }
    if (e.data) SfxHeapFree(e.data);
    e.data = nullptr;
    e.number = -1;
}

// The lowest-scored entry (the first of equal ones), among those with data when withData.
int32_t LowestScoredEntry(bool withData) {
    int32_t best = -1;
    for (int32_t i = 0; i < kSfxCacheSize; ++i) {
        if (withData && !gSfxCache[i].data) continue;
        // The strict comparison keeps the first of equal scores. The answer stays -1 when no entry
        // qualifies.
        if (best < 0 || gSfxCache[i].score < gSfxCache[best].score) best = i;
    }
    return best;
}

// Evicts the least-used effects until a block of n bytes can be had.
void MakeRoom(uint32_t n) {
    // One block has to hold the whole effect, so the largest free piece counts, not the total.
    // Each round empties one entry, so the loop ends; it may end without enough room, and the
    // caller must check its next allocation.
    while (SfxHeapLargestFree() < n + kSfxBlockOverhead) {
        const int32_t victim = LowestScoredEntry(true);
        if (victim < 0) return;
        DropEntryData(victim);
    }
}

// Leaves the file at its start, ready for reading. A failure gives -1, which LoadSFX refuses along
// with an empty file.
long FileSize(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(file);
    return std::fseek(file, 0, SEEK_SET) == 0 ? size : -1;
}

int32_t StartEntry(int32_t entry, bool loop) {
    int32_t sample = -1;
    for (int32_t i = 0; i < kSfxVoices && sample < 0; ++i)
        if (!SoundVoicePlaying(i)) sample = i;
    // With all voices busy the new effect is dropped; none that is playing is cut off.
    if (sample < 0) return SFX_NOT_PLAYED;
    SfxCacheEntry& e = gSfxCache[entry];
    WavFormat format;
    const size_t size = size_t(e.size);
    if (!ParseWavHeader(e.data, size, size, format)) {
        DebugPrint("ERROR : effect %d is no wave file \n", e.number);
        return SFX_NOT_PLAYED;
    }
    gSfxSamples[sample].entry = entry;
    gSfxSamples[sample].rate = format.rate;
    e.sample = sample;
    const bool started = SoundVoiceStart(sample, e.data, size, gSfxVolume, loop);
    // Set only for a voice that really started, since StopSoundSample goes by this flag.
    gSfxSamples[sample].looping = started && loop;
    return started ? sample : SFX_NOT_PLAYED;
}

}  // namespace

void ClearSfxCache() {
    // Frees no heap blocks: the pointers are simply forgotten, so the blocks must have been dealt
    // with or the heap be new or about to go.
    for (SfxCacheEntry& e : gSfxCache) e = SfxCacheEntry{nullptr, -1, -1, -1, -1};
}

bool InitAudio() {
    std::string description;
    if (!SoundOpen(SoundOutput::Default, description)) return false;
    TraceDevice(description);
    if (description.find("Emulated") != std::string::npos) {
        // The preferred output is only a stand-in: the plain device is kept, whatever it is.
        SoundClose();
        if (!SoundOpen(SoundOutput::Direct, description)) return false;
        TraceDevice(description);
    }
    // The code uses every voice index below kSfxVoices, so a smaller number is a failure.
    if (SoundAllocateVoices(kSfxVoices) < kSfxVoices) {
        SoundClose();
        return false;
    }
    // Set before the heap is made, because ShutdownAudio returns at once while it is false and
    // could not clean up after a failed CreateSfxHeap.
    gAudioOpen = true;
    for (SfxSample& s : gSfxSamples) s = SfxSample{-1, 0, false};
    ClearSfxCache();
    if (!CreateSfxHeap()) {
        ShutdownAudio();
        return false;
    }
    return true;
}

void ShutdownAudio() {
    if (!gAudioOpen) return;
    // Sound stops before the heap that holds its data is freed.
    StopAllSound();
    CloseMusicStream();
    for (SfxCacheEntry& e : gSfxCache) e.data = nullptr;  // the heap goes with them
    ClearSfxCache();
    FreeSfxHeap();
    SoundClose();
    gAudioOpen = false;
}

bool LoadSFX(int32_t number, int32_t entry) {
    if (entry < 0 || entry >= kSfxCacheSize) return false;
    char name[32], path[kPathMax];
    std::snprintf(name, sizeof name, "%d.wav", number);
    if (!MakeWavPath(name, path)) return false;
    FILE* file = OpenFileCI(path, "rb");
    if (!file) return false;
    const long size = FileSize(file);
    if (size < 1 || size > long(kSfxHeapSize)) {
        std::fclose(file);
        return false;
    }
    // Only now is the old effect given up: a missing or oversized file leaves the entry as it was,
    // while a later failure leaves it empty.
    DropEntryData(entry);
    const uint32_t bytes = uint32_t(size);
    uint8_t* block = SfxHeapAlloc(bytes);
    if (!block) {
        // Other effects are evicted only after a first attempt has failed.
        MakeRoom(bytes);
        block = SfxHeapAlloc(bytes);
    }
    if (!block) {
        DebugPrint("ERROR : Chunk is too big %d \n", int(bytes));
        std::fclose(file);
        return false;
    }
    const bool read = std::fread(block, 1, bytes, file) == bytes;
    std::fclose(file);
    if (!read) {
        SfxHeapFree(block);
        return false;
    }
    SfxCacheEntry& e = gSfxCache[entry];
    e.data = block;
    e.number = number;
    e.size = int32_t(bytes);
    e.score = 100;
    return true;
}

int32_t PlaySfx(int32_t number, bool loop) {
    if (!gAudioOpen) return SFX_NOT_PLAYED;
    int32_t hit = -1;
    for (int32_t i = 0; i < kSfxCacheSize; ++i) {
        SfxCacheEntry& e = gSfxCache[i];
        if (hit < 0 && e.number == number && e.data) {
            // Each request gives the effect found 10 points and takes 1 from the others above 0.
            // An effect loaded at 100 stands at 70 after 30 requests for others, and at 80 once it
            // is asked for again.
            e.score += 10;
            hit = i;
        } else if (e.score > 0) {
            --e.score;
        }
    }
    if (hit < 0) {
        for (int32_t i = 0; i < kSfxCacheSize && hit < 0; ++i)
            if (gSfxCache[i].number == -1) hit = i;
        // No entry is free, so the lowest score makes way, even if it is still playing; LoadSFX
        // ends its voice.
        if (hit < 0) hit = LowestScoredEntry(false);
        if (!LoadSFX(number, hit)) {
            DebugPrint("ERROR : Could Not LoadSFX %d \n", number);
            return SFX_NOT_LOADED;
        }
    }
    return StartEntry(hit, loop);
}

int32_t PlaySfxIfEnabled(int32_t number, bool loop) {
    if (!gInitFile.effectsOn) return SFX_SWITCHED_OFF;
    return PlaySfx(number, loop);
}

void StopSoundSample(int32_t handle) {
    // Only a looping voice is stopped: the answers "not loaded" (0) and "switched off" (1) look
    // like voices, and must not cut off an effect that another caller started there.
    if (handle < 0 || handle >= kSfxVoices || !gSfxSamples[handle].looping) return;
    SoundVoiceEnd(handle);
    gSfxSamples[handle].looping = false;
}

void SetSfxVolume(int32_t percent) {
    if (!gAudioOpen) return;
    // 100 percent becomes 127 and 50 becomes 63. The new volume applies to effects started from
    // now on.
    gSfxVolume = percent * 127 / 100;
}
