// Sound output: one mixer at 22,050 Hz, 16-bit mono, with four effect voices started from wave
// images in the caller's memory and one stream that plays a wave file (music or a voice).
// The desktop mixes through SDL2_mixer; headless (or KELVORN_AUDIO=null) a null mixer plays
// nothing, keeps time on the virtual clock and records every request for the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kSoundRate = 22050;
constexpr int32_t kSoundVoiceCount = 4;
constexpr int32_t kSoundMaxVolume = 127;  // volumes run 0-127

// The format of a PCM wave image and where its samples lie.
struct WavFormat {
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    uint16_t blockAlign = 0;
    size_t dataOffset = 0;  // from the start of the file
    size_t dataBytes = 0;
    uint32_t DurationMs() const;
};

// Reads the header of a wave file: size bytes of it are at data, of a file of fileSize bytes
// (a stream reads only the head of its file). PCM only, 1 or 2 channels, 8 or 16 bits. A data
// chunk that claims more than the file holds is cut to what is there. false, with the reason
// in error when given, for anything else.
bool ParseWavHeader(const uint8_t* data, size_t size, size_t fileSize, WavFormat& out, std::string* error = nullptr);

enum class SoundOutput {
    Default,  // the output the system prefers
    Direct,   // the plain device interface, for when the preferred one is only emulated
};

// Opens the mixer. description reads "Device: " and the device's name; it holds "Emulated"
// when no real device could be had and the output only keeps time. false when nothing opens.
bool SoundOpen(SoundOutput which, std::string& description);
void SoundClose();
bool SoundIsOpen();
// Asks for count voices (at most kSoundVoiceCount); returns how many there are.
int32_t SoundAllocateVoices(int32_t count);

// Starts voice (0 to the allocated count - 1) on the wave image at wav, which must stay in
// place until the voice is done or ended. volume 0-127; loop repeats it until ended. false for
// a bad voice or image.
bool SoundVoiceStart(int32_t voice, const uint8_t* wav, size_t size, int32_t volume, bool loop);
void SoundVoiceEnd(int32_t voice);
bool SoundVoicePlaying(int32_t voice);

// The stream: one wave file at a time, opened paused.
bool SoundStreamOpen(const std::string& path);
void SoundStreamClose();
bool SoundStreamIsOpen();
void SoundStreamSetVolume(int32_t volume);
void SoundStreamStart();  // from the start, or on from where it was paused
void SoundStreamPause();
// Keeps the stream's buffer filled (the desktop mixer fills it on its own thread).
void SoundStreamService();
// true while the stream is open, started, not paused and not at its end.
bool SoundStreamPlaying();

// The null mixer's record: one line per request, such as "voice 2 start 4410 bytes volume 127
// loop 1", "stream open PATH", "stream volume 63", "stream start", "stream pause".
const std::vector<std::string>& NullMixerLog();
void NullMixerClearLog();
// The next count opens of the null mixer fail, as a machine without sound would.
void NullMixerInjectOpenFailure(int32_t count);
// The samples of movie sound the null mixer was given since it opened.
uint64_t NullMixerMovieSamples();
