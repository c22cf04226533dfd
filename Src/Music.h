// Music and narration on the one stream of the sound system: three music tracks, the two game
// tracks taking turns for as long as music is on, and narration that silences the music until
// a track is asked for again.
#pragma once

#include <cstdint>

enum MusicTrack : uint8_t {
    MUSIC_TRACK_CZR = 0,
    MUSIC_TRACK_WZR = 1,
    MUSIC_TRACK_CREDITS = 2,
    MUSIC_TRACK_NONE = 3,
};
extern const char kMusicTrackNames[3][20];

extern uint8_t gMusicTrack;    // the track last asked for
extern uint8_t gVoicePlaying;  // a narration was started since the last track
// StopMusic was called and no track has been asked for since: the music stays silent, whatever
// the stream's state (a movie or a screen stopped it on purpose).
extern uint8_t gMusicStopped;

bool PlayMusicFile(const char* name);
// A paused stream does not count as playing.
bool IsStreamPlaying();
void PauseStream();
void StopMusic();
void StopAllSound();
void CloseMusicStream();

void PlayMusicTrack(int32_t track);
void PlayVoiceStream(const char* name);
void RestartMusicTrack();
void UpdateMusic();

void ChangeMusicVolume(uint16_t percent);
void ChangeSoundVolume(uint16_t percent);
void SetMusicVolume(int32_t percent);

// Back to the start values (tests).
void ResetMusicState();
