// The sound system: the mixer with its four effect voices, the effect cache of 100 entries
// scored by recent use, and the effects played by number from the "wavs" folder.
#pragma once

#include <cstdint>

constexpr int32_t kSfxCacheSize = 100;
constexpr int32_t kSfxVoices = 4;

// Effect numbers: n plays "n.wav".
enum SfxId : int32_t {
    SFX_CLICK = 1,
    SFX_CHAT_LINE = 2,
    SFX_LEADER = 3,
    SFX_LEADER_2 = 4,
    SFX_HEX_CAPTURED = 5,
    SFX_TURN_ENDS = 6,
    SFX_MOVE_BASE = 1000,   // + the equipment's move sound
    SFX_FIRE_BASE = 2000,   // + its fire sound
    SFX_DEATH_BASE = 3000,  // + its death sound
};

// What PlaySfx answers besides a voice.
constexpr int32_t SFX_NOT_PLAYED = -1;   // every voice busy
constexpr int32_t SFX_NOT_LOADED = 0;    // the effect could not be loaded
constexpr int32_t SFX_SWITCHED_OFF = 1;  // PlaySfxIfEnabled with the effects off

struct SfxCacheEntry {
    uint8_t* data;   // a block of the effect heap, or null
    int32_t number;  // -1 none
    int32_t score;
    int32_t size;
    int32_t sample;  // the voice that last played it, -1 none
};

struct SfxSample {
    int32_t entry;  // the cache entry that last started it, -1 none
    uint32_t rate;  // its playback rate
    bool looping;   // started to loop and not ended since
};

extern bool gAudioOpen;
extern SfxCacheEntry gSfxCache[kSfxCacheSize];
extern SfxSample gSfxSamples[kSfxVoices];
extern int32_t gSfxVolume;    // 0-127
extern int32_t gMusicVolume;  // 0-127

bool InitAudio();
void ShutdownAudio();
int32_t PlaySfx(int32_t number, bool loop);
int32_t PlaySfxIfEnabled(int32_t number, bool loop);
void StopSoundSample(int32_t handle);
void SetSfxVolume(int32_t percent);
bool LoadSFX(int32_t number, int32_t entry);
// Every entry empty.
void ClearSfxCache();
