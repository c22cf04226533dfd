// The sound front: picks the mixer, checks every argument once, and hands the request on.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PlatformInternal.h"
#include "SoundInternal.h"

using namespace platform_internal;

namespace {

// Checks and forwards sound requests to one SoundBackend, held in gMixer. SoundOpen picks and
// opens the backend; until that has worked, the other calls do nothing or answer false or 0. Voice
// numbers are tested against gVoices and volumes clamped here, so the backends can index their
// voice arrays directly. Stream calls pass only while gStreamOpen is true, which implies that
// gMixer is set, because SoundClose clears both together.
std::unique_ptr<SoundBackend> gMixer;
int32_t gVoices = 0;
bool gStreamOpen = false;

bool WantNullMixer() {
    const char* forced = std::getenv("KELVORN_AUDIO");
    return IsHeadless() || (forced && std::strcmp(forced, "null") == 0);
}

// gVoices is 0 until SoundAllocateVoices has run, so before that no voice number passes.
bool ValidVoice(int32_t voice) {
    return gMixer && voice >= 0 && voice < gVoices;
}

int32_t ClampVolume(int32_t volume) {
    return volume < 0 ? 0 : volume > kSoundMaxVolume ? kSoundMaxVolume : volume;
}

// The head of a wave file: enough for its chunks before the samples.
bool ReadWavHead(const std::string& path, WavFormat& format) {
    FILE* file = OpenFileCI(path, "rb");
    if (!file) return false;
    uint8_t head[4096];
    const size_t got = std::fread(head, 1, sizeof head, file);
    // Stays -1 when the seek fails, and the test for a size above 0 then refuses the file.
    long fileSize = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) fileSize = std::ftell(file);
    std::fclose(file);
    // got is below 4096 for a short file. The full size goes along because the samples normally
    // run on past the head.
    return fileSize > 0 && ParseWavHeader(head, got, static_cast<size_t>(fileSize), format);
}

}  // namespace

namespace platform_internal {

SoundBackend* CurrentSoundBackend() {
    return gMixer.get();
}

}  // namespace platform_internal

bool SoundOpen(SoundOutput which, std::string& description) {
    // The old mixer goes first, so a failed open leaves no mixer at all.
    SoundClose();
    std::unique_ptr<SoundBackend> mixer = WantNullMixer() ? MakeNullMixer() : MakeSdlMixer();
    // gMixer is set only after Open has succeeded; a mixer that failed is destroyed on this
    // return.
    if (!mixer || !mixer->Open(which, description)) return false;
    gMixer = std::move(mixer);
    return true;
}

void SoundClose() {
    if (!gMixer) return;
    gMixer.reset();  // the mixer ends its voices, stream and movie sound as it goes
    gVoices = 0;
    gStreamOpen = false;
}

bool SoundIsOpen() {
    return gMixer != nullptr;
}

int32_t SoundAllocateVoices(int32_t count) {
    if (!gMixer || count < 0) return 0;
    if (count > kSoundVoiceCount) count = kSoundVoiceCount;
    // The backend's answer, not the request, becomes the limit in ValidVoice.
    gVoices = gMixer->AllocateVoices(count);
    return gVoices;
}

bool SoundVoiceStart(int32_t voice, const uint8_t* wav, size_t size, int32_t volume, bool loop) {
    if (!ValidVoice(voice) || !wav) return false;
    WavFormat format;
    // The whole image is in memory, so size is both the bytes at hand and the file size.
    if (!ParseWavHeader(wav, size, size, format)) return false;
    return gMixer->VoiceStart(voice, wav, size, format, ClampVolume(volume), loop);
}

void SoundVoiceEnd(int32_t voice) {
    if (ValidVoice(voice)) gMixer->VoiceEnd(voice);
}

bool SoundVoicePlaying(int32_t voice) {
    return ValidVoice(voice) && gMixer->VoicePlaying(voice);
}

bool SoundStreamOpen(const std::string& path) {
    if (!gMixer) return false;
    SoundStreamClose();
    WavFormat format;
    // The previous stream is closed by now, so a file refused here leaves none open.
    if (!ReadWavHead(path, format)) return false;
    gStreamOpen = gMixer->StreamOpen(ResolvePath(path), format);
    return gStreamOpen;
}

void SoundStreamClose() {
    if (!gMixer || !gStreamOpen) return;
    gMixer->StreamClose();
    gStreamOpen = false;
}

bool SoundStreamIsOpen() {
    return gStreamOpen;
}

void SoundStreamSetVolume(int32_t volume) {
    if (gStreamOpen) gMixer->StreamSetVolume(ClampVolume(volume));
}

void SoundStreamStart() {
    if (gStreamOpen) gMixer->StreamStart();
}

void SoundStreamPause() {
    if (gStreamOpen) gMixer->StreamPause();
}

void SoundStreamService() {
    if (gStreamOpen) gMixer->StreamService();
}

bool SoundStreamPlaying() {
    return gStreamOpen && gMixer->StreamPlaying();
}
