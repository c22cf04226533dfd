// The null mixer: plays nothing, but keeps each voice and the stream busy for as long as its
// samples would last on the (virtual, when headless) clock, and writes down every request.
#include <cstdarg>
#include <cstdio>

#include "Platform.h"
#include "SoundInternal.h"

namespace {

// Imitates a sound device by arithmetic on GetTickMs: a start notes the tick, and the playing
// queries compare the time since then with the length taken from the wave header. Requests go to
// gLog through Record, while queued movie samples are only counted. The log, the pending open
// failures and the movie total belong to the file and not to a mixer, so they outlast each mixer
// and can be used with none open.
std::vector<std::string> gLog;
int32_t gOpenFailures = 0;
uint64_t gMovieSamples = 0;

void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* format, ...) {
    // vsnprintf cuts the text at 599 characters, so a very long stream path is logged shortened.
    char line[600];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    gLog.emplace_back(line);
}

struct NullVoice {
    bool active = false;
    bool loop = false;
    uint32_t startMs = 0;
    uint32_t lengthMs = 0;
};

class NullMixer final : public platform_internal::SoundBackend {
public:
    ~NullMixer() override {
        // A mixer whose Open failed writes no close line.
        if (opened_) Record("close");
    }

    bool Open(SoundOutput which, std::string& description) override {
        if (gOpenFailures > 0) {
            // Each failed open uses up one injected failure and leaves the movie total as it was.
            --gOpenFailures;
            Record("open failed");
            return false;
        }
        opened_ = true;
        gMovieSamples = 0;
        Record("open %s", which == SoundOutput::Direct ? "direct" : "default");
        description = "Device: Null mixer (no output), 22050 Hz 16-bit mono";
        return true;
    }

    int32_t AllocateVoices(int32_t count) override {
        Record("voices %d", count);
        return count;
    }

    bool VoiceStart(int32_t voice, const uint8_t*, size_t size, const WavFormat& format, int32_t volume,
                    bool loop) override {
        NullVoice& v = voices_[voice];
        v.active = true;
        v.loop = loop;
        v.startMs = GetTickMs();
        v.lengthMs = format.DurationMs();
        Record("voice %d start %zu bytes volume %d loop %d", voice, size, volume, loop ? 1 : 0);
        return true;
    }

    void VoiceEnd(int32_t voice) override {
        voices_[voice].active = false;
        Record("voice %d end", voice);
    }

    bool VoicePlaying(int32_t voice) override {
        NullVoice& v = voices_[voice];
        // The voice is found to be done only when asked. A 4410-byte block of 16-bit mono samples
        // at 22050 Hz lasts 100 ms, so started at tick 1000 it is done from tick 1100 on. A
        // looping voice stays active until VoiceEnd.
        if (v.active && !v.loop && GetTickMs() - v.startMs >= v.lengthMs) v.active = false;
        return v.active;
    }

    bool StreamOpen(const std::string& path, const WavFormat& format) override {
        streamLengthMs_ = format.DurationMs();
        streamPlayedMs_ = 0;
        streamRunning_ = false;
        Record("stream open %s", path.c_str());
        return true;
    }

    void StreamClose() override {
        streamRunning_ = false;
        Record("stream close");
    }

    void StreamSetVolume(int32_t volume) override { Record("stream volume %d", volume); }

    void StreamStart() override {
        // A second start while running keeps the earlier tick, so the time already played is not
        // lost.
        if (!streamRunning_) {
            streamRunning_ = true;
            streamResumedMs_ = GetTickMs();
        }
        Record("stream start");
    }

    void StreamPause() override {
        if (streamRunning_) {
            // Banks the time since the last start. Started at 1000, paused at 1400 and started
            // again at 2000, the stream has played 400 + 100 = 500 ms at tick 2100.
            streamPlayedMs_ += GetTickMs() - streamResumedMs_;
            streamRunning_ = false;
        }
        Record("stream pause");
    }

    void StreamService() override { Record("stream service"); }

    bool StreamPlaying() override {
        if (!streamRunning_) return false;
        const uint64_t played = uint64_t(streamPlayedMs_) + (GetTickMs() - streamResumedMs_);
        // streamRunning_ stays true past the end; this comparison alone reports the stream as
        // finished.
        return played < streamLengthMs_;
    }

    void MovieSoundBegin() override {
        movieStartMs_ = GetTickMs();
        movieQueued_ = 0;
        Record("movie sound begin");
    }

    void MovieSoundQueue(const int16_t*, size_t count) override {
        movieQueued_ += count;
        // movieQueued_ begins again with each movie, while this total runs on until the next
        // successful open.
        gMovieSamples += count;
    }

    size_t MovieSoundPending() override {
        // Samples due by now: 200 ms after the start, 200 * 22050 / 1000 = 4410, so with 6000
        // queued 1590 are pending. The product is 64-bit because 32 bits would overflow after
        // about 195 seconds.
        const uint64_t played = uint64_t(GetTickMs() - movieStartMs_) * kSoundRate / 1000;
        return played >= movieQueued_ ? 0 : static_cast<size_t>(movieQueued_ - played);
    }

    void MovieSoundEnd() override { Record("movie sound end %llu samples", (unsigned long long)movieQueued_); }

private:
    bool opened_ = false;
    NullVoice voices_[kSoundVoiceCount];
    uint32_t streamLengthMs_ = 0;
    uint32_t streamPlayedMs_ = 0;
    uint32_t streamResumedMs_ = 0;
    bool streamRunning_ = false;
    uint32_t movieStartMs_ = 0;
    uint64_t movieQueued_ = 0;
};

}  // namespace

namespace platform_internal {

std::unique_ptr<SoundBackend> MakeNullMixer() {
    return std::make_unique<NullMixer>();
}

}  // namespace platform_internal

const std::vector<std::string>& NullMixerLog() {
    return gLog;
}

void NullMixerClearLog() {
    gLog.clear();
}

void NullMixerInjectOpenFailure(int32_t count) {
    // Replaces what is left of an earlier count instead of adding to it.
    gOpenFailures = count < 0 ? 0 : count;
}

uint64_t NullMixerMovieSamples() {
    return gMovieSamples;
}
