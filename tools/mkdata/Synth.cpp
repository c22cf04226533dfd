/*
 * Renders notes and drum hits into a float buffer and turns the finished buffer into a wave file.
 * The voices add to what the buffer holds and lengthen it as needed, so sums may pass 1 while a
 * sound is being built. Normalize therefore comes after the mixing, then the fades or the loop,
 * and EncodeWav last, which clips whatever is still out of range. Noise comes from a generator
 * seeded per call, so nothing carries over between calls.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace mkdata::synth {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Low byte first, as RIFF files require; the casts drop the higher bits.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Attack, decay to a sustain level, release after length; seconds.
double Envelope(double t, double length, double attack, double decay, double sustain, double release) {
    if (t < attack) return t / attack;
    // length covers attack and decay; the release comes after it. With Brass values and length
    // 0.5, the level is 0.875 at 0.105 s, halfway through the decay, and 0.75 * 0.5 = 0.375 at
    // 0.55 s.
    double level = t < attack + decay ? 1.0 - (1.0 - sustain) * (t - attack) / decay : sustain;
    if (t > length) level *= std::max(0.0, 1.0 - (t - length) / release);
    return level;
}

// One period of a band-limited sum of harmonics with the given fall-off (1 = sawtooth-like,
// higher = softer), only the odd ones when oddOnly (a hollow, reed-like tone). A table per note
// keeps the rendering to one look-up a sample.
constexpr int kTableSize = 1024;
using Table = std::vector<float>;

Table MakeTable(double hz, int count, double falloff, bool oddOnly) {
    Table table(kTableSize + 1, 0.0f);
    for (int k = 1; k <= count; ++k) {
        if (oddOnly && k % 2 == 0) continue;
        // Harmonics above 0.45 * 22050 = 9922 Hz are left out, as those past half the rate would
        // fold back as false tones. At 1760 Hz the fifth (8800) stays and the sixth (10560) goes.
        if (hz * k > kRate * 0.45) break;
        const double amp = 1.0 / std::pow(double(k), falloff);
        for (int i = 0; i < kTableSize; ++i) table[i] += float(amp * std::sin(2 * kPi * k * i / kTableSize));
    }
    // The extra entry repeats the first, so Look can read table[i + 1] at i = 1023 and blend
    // smoothly into the next period.
    table[kTableSize] = table[0];
    return table;
}

// phase in cycles.
float Look(const Table& table, double phase) {
    // Only the fraction of the phase counts, so callers may let it grow without wrapping.
    const double x = (phase - std::floor(phase)) * kTableSize;
    const int i = int(x);
    const float f = float(x - i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

}  // namespace

void LowPass::SetCutoff(double cutoff) {
    // Nearer 1 lets more through: 1000 Hz gives 1 - exp(-0.285), about 0.25. The filter's last
    // output is kept, so the cutoff can change mid-sound.
    a_ = float(1.0 - std::exp(-2.0 * kPi * cutoff / kRate));
}

// Note 69 is 440 Hz and 12 steps double it, so 60 is about 261.6 Hz.
double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void AddNote(Buffer& out, double start, double length, double note, double gain, Instrument instrument) {
    const double hz = MidiToHz(note);
    double release = 0.08, attack = 0.02, decay = 0.1, sustain = 0.7;
    switch (instrument) {
        case Instrument::Brass:
            attack = 0.03;
            decay = 0.15;
            sustain = 0.75;
            release = 0.1;
            break;
        case Instrument::Reed:
            attack = 0.02;
            decay = 0.1;
            sustain = 0.8;
            release = 0.06;
            break;
        case Instrument::Strings:
            attack = 0.25;
            decay = 0.3;
            sustain = 0.85;
            release = 0.4;
            break;
        case Instrument::Bass:
            attack = 0.005;
            decay = 0.25;
            sustain = 0.45;
            release = 0.06;
            break;
        case Instrument::Bell:
            attack = 0.002;
            decay = 1.2;
            sustain = 0.0;
            release = 0.5;
            break;
        case Instrument::Timpani:
            attack = 0.003;
            decay = 0.8;
            sustain = 0.0;
            release = 0.3;
            break;
    }
    const size_t first = Samples(start);
    // The release is rendered past length, so a note takes up more of the buffer than its nominal
    // time.
    const size_t count = Samples(length + release);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    Table main, second;
    switch (instrument) {
        case Instrument::Brass:
            main = MakeTable(hz, 3, 1.0, false);
            second = MakeTable(hz, 14, 1.0, false);
            break;
        case Instrument::Reed:
            main = MakeTable(hz, 9, 1.2, true);
            break;
        case Instrument::Strings:
            main = MakeTable(hz, 12, 1.0, false);
            break;
        // Bass, bell and timpani are summed from sines below and leave both tables empty, so they
        // must not call Look.
        default:
            break;
    }
    double phase = 0, phase2 = 0;  // in cycles
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double env = Envelope(t, length, attack, decay, sustain, release);
        // A slow vibrato once the note has settled.
        const double vib = instrument == Instrument::Strings || instrument == Instrument::Reed
                               ? 1.0 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t * 3)
                               : 1.0;
        phase += hz * vib / kRate;
        // The second phase runs 0.4 percent sharp; for strings the two beat against each other,
        // about 1.8 times a second at 440 Hz, like several players.
        phase2 += hz * 1.004 * vib / kRate;
        // Built from the unwrapped phase: the bell multiplies w by 2.76 and 5.4, and a wrap at
        // whole cycles would make those partials jump.
        const double w = 2 * kPi * phase;
        double v = 0;
        switch (instrument) {
            case Instrument::Brass: {
                // Brighter as the note swells, as a horn does.
                const double bright = std::min(1.0, env);
                // Blends a 3-harmonic table with a 14-harmonic one by the envelope, so loudness
                // and brightness move together.
                v = 0.35 * ((1 - bright) * Look(main, phase) + bright * Look(second, phase));
                break;
            }
            case Instrument::Reed:
                v = 0.45 * Look(main, phase);
                break;
            case Instrument::Strings:
                v = 0.22 * (Look(main, phase) + Look(main, phase2));
                break;
            case Instrument::Bass:
                v = 0.8 * std::sin(w) + 0.25 * std::sin(2 * w) + 0.1 * std::sin(3 * w);
                break;
            case Instrument::Bell:
                v = 0.5 * std::sin(w) + 0.3 * std::sin(w * 2.76) * std::exp(-t * 3) +
                    0.2 * std::sin(w * 5.4) * std::exp(-t * 6);
                break;
            case Instrument::Timpani:
                // The strike starts about 5 percent sharp and settles quickly.
                v = 0.9 * std::sin(w * (1.0 + 0.05 * std::exp(-t * 20)));
                break;
        }
        out[first + i] += float(v * env * gain);
    }
}

// The seed changes only the noise; a kick draws none and sounds the same with any seed.
void AddDrum(Buffer& out, double start, double gain, Drum drum, uint32_t seed) {
    Rng rng(seed);
    const double length = drum == Drum::Cymbal ? 1.2 : drum == Drum::Kick ? 0.35 : drum == Drum::Tom ? 0.4 : 0.22;
    const size_t first = Samples(start);
    const size_t count = Samples(length);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    LowPass body(drum == Drum::Snare ? 5000 : 9000);
    float previous = 0;
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        switch (drum) {
            case Drum::Kick: {
                // Falls from 135 to 45 Hz; the phase is summed because the pitch moves.
                const double hz = 45 + 90 * std::exp(-t * 30);
                phase += 2 * kPi * hz / kRate;
                v = std::sin(phase) * std::exp(-t * 9);
                break;
            }
            case Drum::Tom: {
                const double hz = 90 + 60 * std::exp(-t * 15);
                phase += 2 * kPi * hz / kRate;
                v = 0.8 * std::sin(phase) * std::exp(-t * 8) + 0.1 * rng.Noise() * std::exp(-t * 30);
                break;
            }
            case Drum::Snare: {
                phase += 2 * kPi * 185 / kRate;
                v = 0.35 * std::sin(phase) * std::exp(-t * 25) + 0.6 * body(rng.Noise()) * std::exp(-t * 16);
                break;
            }
            case Drum::Cymbal: {
                // High-passed noise: the difference of neighbours keeps the hiss, drops the body.
                const float n = rng.Noise();
                v = 0.5 * (n - previous) * std::exp(-t * 3.5);
                previous = n;
                break;
            }
        }
        out[first + i] += float(v * gain);
    }
}

void Normalize(Buffer& buffer, float peak) {
    float most = 0;
    for (float v : buffer) most = std::max(most, std::fabs(v));
    // Silence has no peak to scale by, and dividing by zero would spoil the buffer.
    if (most <= 0) return;
    const float scale = peak / most;
    for (float& v : buffer) v *= scale;
}

void FadeEdges(Buffer& buffer, double in, double out) {
    // Capped to the buffer, so a short sound is faded over its whole length. The outermost samples
    // become exactly 0.
    const size_t fadeIn = std::min(buffer.size(), Samples(in));
    const size_t fadeOut = std::min(buffer.size(), Samples(out));
    for (size_t i = 0; i < fadeIn; ++i) buffer[i] *= float(i) / float(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i) buffer[buffer.size() - 1 - i] *= float(i) / float(fadeOut);
}

void MakeLoop(Buffer& buffer, double seconds) {
    const size_t overlap = Samples(seconds);
    // Below two overlaps the faded-in head and the cut tail would share samples, so such a buffer
    // stays as it is.
    if (buffer.size() < overlap * 2) return;
    const size_t keep = buffer.size() - overlap;
    for (size_t i = 0; i < overlap; ++i) {
        const float w = float(i) / float(overlap);
        // At i = 0 the weight is 0, so the new first sample is buffer[keep], the one that followed
        // the new last sample. For 1.8 s and 0.15 s, 39690 samples become 36382.
        buffer[i] = buffer[i] * w + buffer[keep + i] * (1.0f - w);
    }
    buffer.resize(keep);
}

std::vector<uint8_t> EncodeWav(const Buffer& samples) {
    std::vector<uint8_t> out;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes: 44 of header less 8 is 36.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (float v : samples) {
        // Clamping comes first so loud samples clip instead of wrapping round: 1.5 gives 32767,
        // and -1 gives -32767.
        const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        Put16(out, uint16_t(int16_t(s)));
    }
    return out;
}

}  // namespace mkdata::synth
