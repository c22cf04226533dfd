// Music and voice streams.
#include "Music.h"

#include "Debug.h"
#include "Gamefile.h"
#include "Settings.h"
#include "Sound.h"
#include "platform/Sound.h"

// Drives one stream for both music and narration. PlayMusicTrack and PlayVoiceStream both go
// through PlayMusicFile, which replaces what the stream held, and UpdateMusic moves on to the next
// track when one has ended. gMusicTrack, gVoicePlaying and gMusicStopped tell UpdateMusic whether
// a silent stream is an ended track or a silence to be kept.
const char kMusicTrackNames[3][20] = {"czr.wav", "wzr.wav", "credit.wav"};

uint8_t gMusicTrack = MUSIC_TRACK_NONE;
uint8_t gVoicePlaying = 0;
uint8_t gMusicStopped = 0;

void ResetMusicState() {
    gMusicTrack = MUSIC_TRACK_NONE;
    gVoicePlaying = 0;
    gMusicStopped = 0;
}

bool PlayMusicFile(const char* name) {
    if (!gAudioOpen || !name) return false;
    char path[kPathMax];
    // The path is made before the old stream is closed, so a name that gives no path leaves the
    // stream as it was.
    if (!MakeWavPath(name, path)) return false;
    SoundStreamClose();
    if (!SoundStreamOpen(path)) return false;
    SoundStreamSetVolume(gMusicVolume);
    SoundStreamService();
    SoundStreamStart();
    return true;
}

bool IsStreamPlaying() {
    return SoundStreamPlaying();
}

void PauseStream() {
    SoundStreamPause();
}

void StopMusic() {
    if (IsStreamPlaying()) PauseStream();
    gMusicStopped = 1;
}

void StopAllSound() {
    for (int32_t i = 0; i < kSfxVoices; ++i) {
        SoundVoiceEnd(i);
        gSfxSamples[i].looping = false;
    }
    PauseStream();
}

void CloseMusicStream() {
    SoundStreamClose();
}

void PlayMusicTrack(int32_t track) {
    if (track < 0 || track >= MUSIC_TRACK_NONE) return;
    gVoicePlaying = 0;
    StopMusic();
    // StopMusic has just set this flag, so it must be cleared after that call or UpdateMusic would
    // stay silent.
    gMusicStopped = 0;
    if (gInitFile.musicOn) PlayMusicFile(kMusicTrackNames[track]);
    // Kept even with music off, so RestartMusicTrack can start this track once it is on.
    gMusicTrack = uint8_t(track);
}

void PlayVoiceStream(const char* name) {
    gVoicePlaying = 1;
    gMusicTrack = MUSIC_TRACK_NONE;
    StopMusic();
    if (gInitFile.effectsOn) PlayMusicFile(name);
}

void RestartMusicTrack() {
    if (!gInitFile.musicOn || gMusicTrack >= MUSIC_TRACK_NONE) return;
    // Asking for the music again ends a stop, even when the track still sounds.
    gMusicStopped = 0;
    if (!IsStreamPlaying()) PlayMusicTrack(gMusicTrack);
}

void UpdateMusic() {
    if (!gInitFile.musicOn || gVoicePlaying || gMusicStopped || gMusicTrack >= MUSIC_TRACK_NONE) return;
    if (IsStreamPlaying()) return;
    // The track has ended: 0 and 1 take turns, 2 is followed by none.
    gMusicTrack = gMusicTrack % 2 == 0 ? gMusicTrack + 1 : gMusicTrack - 1;
    RestartMusicTrack();
}

void SetMusicVolume(int32_t percent) {
    // Scales 0 to 100 onto 0 to 127, multiplying first: 50 gives 6350 / 100 = 63, while 50 / 100
    // would give 0.
    gMusicVolume = percent * 127 / 100;
    SoundStreamSetVolume(gMusicVolume);
}

void ChangeMusicVolume(uint16_t percent) {
    DebugPrint("Set Music Volume = %d \n", percent);
    gInitFile.musicVolume = percent;
    SetMusicVolume(percent);
}

void ChangeSoundVolume(uint16_t percent) {
    gInitFile.effectsVolume = percent;
    SetSfxVolume(percent);
}
