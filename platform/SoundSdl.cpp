// The desktop mixer on SDL2_mixer. Effects that are already in the output format play straight
// from the caller's memory; others are converted once when they start. The stream is SDL_mixer's
// music, which it reads and mixes on its own thread; movie sound replaces it through the music
// hook while a movie plays.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <deque>
#include <mutex>

#include "SoundInternal.h"

namespace {

// Maps the backend interface onto SDL_mixer: a voice number is a mixer channel with its own
// Mix_Chunk, the stream is the single Mix_Music, and movie sound is a queue drained by the music
// hook. The caller's thread appends movie samples and the audio thread takes them out in
// MixMovieSound, so both hold the mutex of movie_ while they touch the queue or its volume. Open
// has to succeed before the other calls are used, and open_ tells the destructor whether there is
// a device to shut down.
constexpr int kChunkSamples = 512;

struct MovieSound {
    std::mutex mutex;
    std::deque<int16_t> samples;
    int volume = MIX_MAX_VOLUME;
};

// Runs on the audio thread.
void MixMovieSound(void* user, Uint8* stream, int len) {
    auto* sound = static_cast<MovieSound*>(user);
    int16_t buffer[2048];
    // len is in bytes and a sample takes two, so 1024 bytes ask for 512 samples. The cap is the
    // size of buffer.
    int count = std::min<int>(len / 2, 2048);
    int volume = 0;
    {
        std::lock_guard<std::mutex> lock(sound->mutex);
        // With too few samples queued, only those are mixed and the rest of stream is left
        // untouched.
        count = std::min<int>(count, int(sound->samples.size()));
        std::copy_n(sound->samples.begin(), count, buffer);
        sound->samples.erase(sound->samples.begin(), sound->samples.begin() + count);
        volume = sound->volume;
    }
    // Mixing works on the local copy after the lock is released, so MovieSoundQueue is not held up
    // by it.
    if (count > 0)
        SDL_MixAudioFormat(stream, reinterpret_cast<const Uint8*>(buffer), AUDIO_S16SYS, Uint32(count * 2), volume);
}

class SdlMixer final : public platform_internal::SoundBackend {
public:
    ~SdlMixer() override {
        if (!open_) return;
        // The hook goes first because it holds a pointer to movie_, which dies with this object.
        Mix_HookMusic(nullptr, nullptr);
        // -1 means all channels; they must be silent before their chunks are freed.
        Mix_HaltChannel(-1);
        for (Mix_Chunk*& chunk : chunks_) FreeChunk(chunk);
        if (music_) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(SoundOutput which, std::string& description) override {
        // The direct output is ALSA itself, below any sound server.
        if (which == SoundOutput::Direct) SDL_SetHint(SDL_HINT_AUDIODRIVER, "alsa");
        bool emulated = !OpenDevice();
        if (emulated) {
            // No device answers: a silent output that keeps time lets the game run all the same.
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
            if (!OpenDevice()) return false;
        }
        // The hint is read when the audio subsystem starts, inside OpenDevice. It is put back here
        // so that the choice does not carry over to a later start.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        open_ = true;
        const char* driver = SDL_GetCurrentAudioDriver();
        description = std::string("Device: ") + (emulated ? "Emulated output (no sound device)" : "SDL2_mixer on ") +
                      (emulated ? ""
                       : driver ? driver
                                : "?") +
                      ", 22050 Hz 16-bit mono";
        return true;
    }

    int32_t AllocateVoices(int32_t count) override { return Mix_AllocateChannels(count); }

    bool VoiceStart(int32_t voice, const uint8_t* wav, size_t size, const WavFormat& format, int32_t volume,
                    bool loop) override {
        // The old chunk may still be playing on this channel, so the channel is halted before the
        // chunk is freed.
        Mix_HaltChannel(voice);
        FreeChunk(chunks_[voice]);
        // Only this format matches what OpenDevice asked for, so only it can be played without
        // conversion.
        const bool native = format.channels == 1 && format.bits == 16 && format.rate == uint32_t(kSoundRate);
        if (native) {
            // The chunk points into the caller's block, which outlives the voice.
            chunks_[voice] = Mix_QuickLoad_RAW(const_cast<Uint8*>(wav + format.dataOffset), Uint32(format.dataBytes));
        } else {
            // The image goes in with its header, since Mix_LoadWAV_RW parses it itself. The 1
            // makes that call close rw as well.
            SDL_RWops* rw = SDL_RWFromConstMem(wav, int(size));
            chunks_[voice] = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        }
        if (!chunks_[voice]) return false;
        Mix_VolumeChunk(chunks_[voice], platform_internal::ToMixerVolume(volume));
        // -1 repeats without end and 0 plays once. The call answers the channel used, or -1 when
        // it fails.
        return Mix_PlayChannel(voice, chunks_[voice], loop ? -1 : 0) == voice;
    }

    // The chunk stays in its slot until the next start of this voice or the destructor frees it.
    void VoiceEnd(int32_t voice) override { Mix_HaltChannel(voice); }

    bool VoicePlaying(int32_t voice) override { return Mix_Playing(voice) != 0; }

    bool StreamOpen(const std::string& path, const WavFormat&) override {
        StreamClose();
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) return false;
        startedOnce_ = false;
        return true;
    }

    void StreamClose() override {
        if (!music_) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }

    void StreamSetVolume(int32_t volume) override {
        // 127 becomes (127 * 128 + 63) / 127 = 128, which is full volume, and 63 stays 63.
        musicVolume_ = platform_internal::ToMixerVolume(volume);
        Mix_VolumeMusic(musicVolume_);
        std::lock_guard<std::mutex> lock(movie_.mutex);
        // The music hook bypasses SDL_mixer's music volume, so movie sound needs its own copy.
        movie_.volume = musicVolume_;
    }

    void StreamStart() override {
        if (!music_) return;
        // Only music that has been played and is paused now goes on from its place; otherwise it
        // plays from the beginning.
        if (startedOnce_ && Mix_PausedMusic()) {
            Mix_ResumeMusic();
            return;
        }
        if (Mix_PlayMusic(music_, 1) == 0) startedOnce_ = true;
        Mix_VolumeMusic(musicVolume_);
    }

    void StreamPause() override {
        if (music_) Mix_PauseMusic();
    }

    void StreamService() override {}

    // Mix_PlayingMusic also answers yes for paused music, hence the second test.
    bool StreamPlaying() override { return music_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

    void MovieSoundBegin() override {
        {
            std::lock_guard<std::mutex> lock(movie_.mutex);
            movie_.samples.clear();
        }
        // The mutex is free again here and must be: Mix_HookMusic waits for the audio callback,
        // which may itself be waiting for that mutex.
        Mix_HookMusic(MixMovieSound, &movie_);
    }

    void MovieSoundQueue(const int16_t* samples, size_t count) override {
        std::lock_guard<std::mutex> lock(movie_.mutex);
        movie_.samples.insert(movie_.samples.end(), samples, samples + count);
    }

    size_t MovieSoundPending() override {
        std::lock_guard<std::mutex> lock(movie_.mutex);
        // Samples the callback has taken no longer count, even if they are not heard yet.
        return movie_.samples.size();
    }

    void MovieSoundEnd() override {
        // Unhooked before the lock is taken, for the same reason as in MovieSoundBegin.
        Mix_HookMusic(nullptr, nullptr);
        std::lock_guard<std::mutex> lock(movie_.mutex);
        movie_.samples.clear();
    }

private:
    bool OpenDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        // The 0 allows no change of format, so SDL converts for the device and the mixer stays at
        // the format VoiceStart compares with.
        if (Mix_OpenAudioDevice(kSoundRate, AUDIO_S16SYS, 1, kChunkSamples, nullptr, 0) == 0) return true;
        // Without this, the retry in Open would find the subsystem running and keep the old
        // driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }

    // Takes the slot by reference and nulls it, so freeing the same slot twice does no harm.
    static void FreeChunk(Mix_Chunk*& chunk) {
        if (chunk) Mix_FreeChunk(chunk);
        chunk = nullptr;
    }

    bool open_ = false;
    Mix_Chunk* chunks_[kSoundVoiceCount] = {};
    Mix_Music* music_ = nullptr;
    bool startedOnce_ = false;
    int musicVolume_ = MIX_MAX_VOLUME;
    MovieSound movie_;
};

}  // namespace

namespace platform_internal {

std::unique_ptr<SoundBackend> MakeSdlMixer() {
    return std::make_unique<SdlMixer>();
}

}  // namespace platform_internal
