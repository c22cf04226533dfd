// Sound synthesis for the data set: a mono float buffer at the game's rate, the voices the
// effects and the music are made of, and the wave file they are written as. Everything is
// seeded, so every run writes the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mkdata::synth {

constexpr int kRate = 22050;

// A small, fixed generator: the data set must not depend on the standard library's.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // -1 to 1.
    float Noise() { return float(Next() & 0xFFFFFF) / float(0x7FFFFF) - 1.0f; }
    // 0 to 1.
    float Unit() { return float(Next() & 0xFFFFFF) / float(0xFFFFFF); }

private:
    uint32_t state_;
};

using Buffer = std::vector<float>;

inline size_t Samples(double seconds) {
    return size_t(seconds * kRate + 0.5);
}

// A one-pole low-pass filter; cutoff in Hz.
class LowPass {
public:
    explicit LowPass(double cutoff) { SetCutoff(cutoff); }
    void SetCutoff(double cutoff);
    float operator()(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    float a_ = 1;
    float y_ = 0;
};

double MidiToHz(double note);

// A note of a pitched instrument added into out from start (seconds).
enum class Instrument { Brass, Reed, Strings, Bass, Bell, Timpani };
void AddNote(Buffer& out, double start, double length, double note, double gain, Instrument instrument);

// Drum hits added into out at start (seconds).
enum class Drum { Kick, Snare, Cymbal, Tom };
void AddDrum(Buffer& out, double start, double gain, Drum drum, uint32_t seed);

// Scales to a peak of peak (nothing for silence).
void Normalize(Buffer& buffer, float peak);
// Fades the ends over the given seconds.
void FadeEdges(Buffer& buffer, double in, double out);
// Crossfades the last seconds into the first, so that the sound loops without a click; the
// buffer gets shorter by that much.
void MakeLoop(Buffer& buffer, double seconds);

// A 16-bit mono PCM wave file at kRate.
std::vector<uint8_t> EncodeWav(const Buffer& samples);

}  // namespace mkdata::synth
