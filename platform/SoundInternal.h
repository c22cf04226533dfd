// Between the sound files of the layer (and the movie player, whose sound goes through the
// mixer): the mixer interface behind Sound.h and its two implementations.
#pragma once

#include <memory>

#include "Sound.h"

namespace platform_internal {

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    virtual bool Open(SoundOutput which, std::string& description) = 0;
    virtual int32_t AllocateVoices(int32_t count) = 0;
    // The voice and volume are checked by the caller; the image has passed ParseWavHeader.
    virtual bool VoiceStart(int32_t voice, const uint8_t* wav, size_t size, const WavFormat& format, int32_t volume,
                            bool loop) = 0;
    virtual void VoiceEnd(int32_t voice) = 0;
    virtual bool VoicePlaying(int32_t voice) = 0;
    virtual bool StreamOpen(const std::string& path, const WavFormat& format) = 0;
    virtual void StreamClose() = 0;
    virtual void StreamSetVolume(int32_t volume) = 0;
    virtual void StreamStart() = 0;
    virtual void StreamPause() = 0;
    virtual void StreamService() = 0;
    virtual bool StreamPlaying() = 0;
    // Movie sound takes the stream's place while a movie plays: 16-bit mono at kSoundRate.
    virtual void MovieSoundBegin() = 0;
    virtual void MovieSoundQueue(const int16_t* samples, size_t count) = 0;
    // Samples queued and not yet played.
    virtual size_t MovieSoundPending() = 0;
    virtual void MovieSoundEnd() = 0;
};

std::unique_ptr<SoundBackend> MakeNullMixer();
// Null when SDL2_mixer cannot even be started; Open then tells of devices.
std::unique_ptr<SoundBackend> MakeSdlMixer();

// The open mixer, or null. The movie player queues its sound here.
SoundBackend* CurrentSoundBackend();

// Volumes of 0-127 on the mixer's own scale of 0-128.
inline int32_t ToMixerVolume(int32_t volume) {
    return (volume * 128 + 63) / 127;
}

}  // namespace platform_internal
