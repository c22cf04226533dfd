// The sound effects of the "wavs" folder: the interface sounds 1 to 6 and sixteen move, fire and
// death sounds (1000 + n, 2000 + n, 3000 + n), each kind with its own character.
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "FileIO.h"
#include "Mkdata.h"
#include "MusicScore.h"
#include "Synth.h"

namespace mkdata {

using namespace synth;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sets the length beforehand for makers that loop over b.size(). Silence(0.05) is size_t(1102.5 +
// 0.5) = 1103 zero samples.
Buffer Silence(double seconds) {
    return Buffer(Samples(seconds), 0.0f);
}

// Low-passed noise, the body of rumbles, roars and blasts.
void AddNoise(Buffer& out, double start, double length, double gain, double cutoff, double decay, uint32_t seed) {
    Rng rng(seed);
    // Two one-pole filters in series cut the highs more steeply than one. Filters and generator
    // start fresh in each call, so equal arguments give equal noise.
    LowPass lp(cutoff), lp2(cutoff);
    const size_t first = Samples(start), count = Samples(length);
    // The buffer only grows, and samples are added to what it holds, so layers can overlap. A
    // decay of 0 keeps the level constant, as the engine and jet loops need.
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        out[first + i] += float(gain * lp2(lp(rng.Noise())) * std::exp(-t * decay));
    }
}

// A falling sine: the boom under a shot or a blast.
void AddBoom(Buffer& out, double start, double length, double from, double to, double gain, double decay) {
    const size_t first = Samples(start), count = Samples(length);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        // The pitch slides, so the phase is summed sample by sample to keep the wave continuous.
        // Going from 160 to 45 Hz, the pitch after 0.1 s is 45 + 115 * exp(-1.2), about 80 Hz.
        phase += 2 * kPi * (to + (from - to) * std::exp(-t * 12)) / kRate;
        out[first + i] += float(gain * std::sin(phase) * std::exp(-t * decay));
    }
}

// A struck piece of metal: inharmonic partials ringing down.
void AddClang(Buffer& out, double start, double hz, double gain, double decay) {
    static const double kPartials[] = {1.0, 2.41, 3.87, 5.93};
    const size_t first = Samples(start), count = Samples(1.2);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        double v = 0;
        // Partial k dies away 1 + k times as fast as the lowest would alone, so the strike is
        // bright and the tail nears a plain tone.
        for (int k = 0; k < 4; ++k) v += std::sin(2 * kPi * hz * kPartials[k] * t) * std::exp(-t * decay * (1 + k));
        out[first + i] += float(gain * v / 2.5);
    }
}

// ---- Interface sounds -------------------------------------------------------------------

Buffer Click() {
    Buffer b = Silence(0.05);
    AddNoise(b, 0, 0.05, 0.8, 6000, 160, 11);
    const size_t n = b.size();
    for (size_t i = 0; i < n; ++i)
        b[i] += float(0.5 * std::sin(2 * kPi * 1800 * i / kRate) * std::exp(-double(i) / kRate * 120));
    return b;
}

// Two bell notes, about 1319 and 1760 Hz. A bell rings on for 0.5 s past its length, so the first
// still sounds when the second enters at 0.12 s.
Buffer ChatLine() {
    Buffer b;
    AddNote(b, 0.00, 0.10, 88, 0.6, Instrument::Bell);
    AddNote(b, 0.12, 0.20, 93, 0.6, Instrument::Bell);
    return b;
}

// A rising major arpeggio. The last note falls at 3 * 0.14 = 0.42 s, which is why the added fifth
// and the cymbal start at 0.42; change the spacing and those starts must follow.
Buffer Leader(int variant) {
    Buffer b;
    const int root = variant == 0 ? 60 : 67;
    const int steps[] = {0, 4, 7, 12};
    for (int i = 0; i < 4; ++i) AddNote(b, i * 0.14, i == 3 ? 0.5 : 0.12, root + steps[i], 0.5, Instrument::Brass);
    AddNote(b, 0.42, 0.5, root + 7, 0.3, Instrument::Brass);
    AddDrum(b, 0.42, 0.4, Drum::Cymbal, 3 + variant);
    return b;
}

Buffer HexCaptured() {
    Buffer b;
    // A snare hit lasts 0.22 s, so hits 0.05 s apart merge into a roll, its gain rising from 0.15
    // to 0.36. A seed per hit keeps them from being identical.
    for (int i = 0; i < 8; ++i) AddDrum(b, i * 0.05, 0.15 + 0.03 * i, Drum::Snare, 50 + i);
    for (int note : {60, 64, 67, 72}) AddNote(b, 0.42, 0.45, note, 0.3, Instrument::Brass);
    AddDrum(b, 0.42, 0.5, Drum::Cymbal, 77);
    return b;
}

// The timpani note lies 24 semitones, two octaves, under the first bell note and gives it weight.
Buffer TurnEnds() {
    Buffer b;
    AddNote(b, 0.0, 0.2, 67, 0.6, Instrument::Bell);
    AddNote(b, 0.0, 0.2, 43, 0.6, Instrument::Timpani);
    AddNote(b, 0.25, 0.4, 72, 0.5, Instrument::Bell);
    return b;
}

// ---- Move sounds: loops ----------------------------------------------------------------

// Firing pulses of an engine at its idle rate, each a short low thump, with rumble beneath.
Buffer Engine(int variant, uint32_t seed) {
    const double length = 1.8;
    Buffer b = Silence(length);
    Rng rng(seed);
    const double rate = 26 + 7 * variant;
    LowPass tone(380 + 60 * variant);
    double next = 0, pulse = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        if (t >= next) {
            pulse = 0.8 + 0.2 * rng.Unit();
            // Each gap varies by up to 6 percent, so the engine doesn't sound like a steady tone.
            // Adding to next rather than to t keeps sample rounding from piling up.
            next += (1.0 + 0.06 * rng.Noise()) / rate;
        }
        // The thump fades between firings: at 26 Hz a period is about 848 samples, and 0.9985 to
        // that power leaves roughly 0.28.
        pulse *= 0.9985;
        b[i] = float(tone(float(pulse * (rng.Noise() * 0.5 + std::sin(2 * kPi * rate * 2 * t)))));
    }
    // Must come after the loop, which assigns to b[i] and would wipe out an earlier layer.
    AddNoise(b, 0, length, 0.25, 200, 0, seed + 1);
    return b;
}

Buffer Tracks(int variant, uint32_t seed) {
    Buffer b = Engine(variant, seed);
    Rng rng(seed + 7);
    const double rate = 7 + 2 * variant;  // track links meeting the sprocket
    // Starting at 0.02 keeps the start positive under the jitter of up to 0.01 s; Samples converts
    // to an unsigned count and can't take a negative time.
    for (double t = 0.02; t < 1.75; t += 1.0 / rate) AddClang(b, t + 0.01 * rng.Noise(), 900 + 130 * variant, 0.12, 28);
    return b;
}

Buffer Rotors(int variant, uint32_t seed) {
    const double length = 1.6;
    Buffer b = Silence(length);
    Rng rng(seed);
    LowPass body(700 + 100 * variant);
    const double rate = 4.5 + 0.7 * variant;  // blade passes a second
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // The sixth power narrows the cosine to a short slap: 1 at the blade pass, but only 0.5^6,
        // about 0.016, a quarter turn later.
        const double slap = std::pow(0.5 + 0.5 * std::cos(2 * kPi * rate * t), 6);
        b[i] = float(body(rng.Noise()) * (0.25 + 1.4 * slap) + 0.05 * std::sin(2 * kPi * (2900 + 150 * variant) * t));
    }
    return b;
}

Buffer Jets(int variant, uint32_t seed) {
    const double length = 1.8;
    Buffer b = Silence(length);
    AddNoise(b, 0, length, 1.0, 1800 + 500 * variant, 0, seed);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // The inner sine shifts the whine's phase by up to 0.8 radians, a slow waver that keeps it
        // from being a plain tone.
        b[i] += float(0.08 * std::sin(2 * kPi * (1600 + 220 * variant) * t + 0.8 * std::sin(2 * kPi * 0.7 * t)));
    }
    return b;
}

Buffer Footsteps(int variant, uint32_t seed) {
    const double length = 2.0;
    Buffer b = Silence(length);
    Rng rng(seed);
    const double rate = 1.8 + 0.2 * variant;
    for (double t = 0; t < length - 0.3; t += 1.0 / rate) {
        // A squad: several boots close together.
        for (int man = 0; man < 3 + variant; ++man) {
            // Each boot lands up to 0.04 s late, never early, so the first step can't start before
            // zero.
            const double at = t + 0.04 * rng.Unit();
            AddDrum(b, at, 0.25, Drum::Tom, seed + man);
            // Seeding from the start in milliseconds varies the scuff between boots, while the tom
            // repeats the noise of seed + man at each step.
            AddNoise(b, at, 0.08, 0.35, 3500, 45, seed * 7 + uint32_t(at * 1000));
        }
    }
    return b;
}

Buffer MoveSound(int n) {
    // Neighbouring numbers differ in kind, and every fifth is the same kind at the next variant: n
    // = 7 gives kind 2, variant 1, so Rotors(1, 1007).
    const int kind = n % 5, variant = n / 5;
    const uint32_t seed = 1000 + n;
    Buffer b;
    switch (kind) {
        case 0:
            b = Engine(variant, seed);
            break;
        case 1:
            b = Tracks(variant, seed);
            break;
        case 2:
            b = Rotors(variant, seed);
            break;
        case 3:
            b = Jets(variant, seed);
            break;
        default:
            b = Footsteps(variant, seed);
            break;
    }
    Normalize(b, 0.7f);
    // The loop is made last and without FadeEdges, since faded ends would leave a gap at each
    // repeat. The crossfade weights add up to 1, so the peak stays within 0.7.
    MakeLoop(b, 0.15);
    return b;
}

// ---- Fire sounds --------------------------------------------------------------------------

Buffer Gunfire(int variant, uint32_t seed) {
    Buffer b;
    const int shots = 5 + 2 * variant;
    const double rate = 11 + 2 * variant;
    // Higher variants fire more shots, faster: variant 0 has 5 at 11 a second, variant 3 has 11 at
    // 17. The echo enters one interval after the last shot, at 5 / 11 = 0.45 s for variant 0.
    for (int i = 0; i < shots; ++i) {
        const double t = i / rate;
        AddNoise(b, t, 0.09, 1.0, 5000, 45, seed + i);
        AddBoom(b, t, 0.08, 220, 120, 0.5, 50);
    }
    AddNoise(b, shots / rate, 0.4, 0.2, 1200, 8, seed + 99);  // the echo
    return b;
}

Buffer Cannon(int variant, uint32_t seed) {
    Buffer b;
    AddNoise(b, 0, 0.15, 1.0, 7000, 30, seed);
    // The boom outlasts the 0.15 s crack, and each variant starts it 20 Hz lower for a heavier
    // gun.
    AddBoom(b, 0, 0.9, 160 - 20 * variant, 45, 0.9, 5);
    AddNoise(b, 0.02, 1.0, 0.4, 500, 4, seed + 1);
    AddNoise(b, 0.35, 0.6, 0.12, 800, 6, seed + 2);  // off the hills
    return b;
}

Buffer Rocket(int variant, uint32_t seed) {
    const double length = 1.3 + 0.1 * variant;
    Buffer b = Silence(length);
    Rng rng(seed);
    LowPass lp(3000);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        const double x = t / length;
        // 4 * x * (1 - x) is 0 at both ends and 1 halfway, so variant 0 opens from 1200 to 5200 Hz
        // and closes again. SetCutoff keeps the filter's state, so the sweep doesn't click.
        lp.SetCutoff(1200 + 4000 * x * (1 - x) * 4 / (1 + variant * 0.3));
        b[i] = float(lp(rng.Noise()) * std::sin(kPi * x) * 1.2);
    }
    AddBoom(b, 0, 0.15, 300, 150, 0.5, 25);  // the launch
    return b;
}

// The slow decays of 2.5 and 2.2 make this a long rumble; the 0.12 s of brighter noise marks its
// onset.
Buffer Artillery(int variant, uint32_t seed) {
    Buffer b;
    AddBoom(b, 0, 1.6, 110 - 10 * variant, 32, 1.0, 2.5);
    AddNoise(b, 0, 1.7, 0.6, 350, 2.2, seed);
    AddNoise(b, 0, 0.12, 0.6, 4000, 35, seed + 1);
    return b;
}

Buffer FireSound(int n) {
    // Four kinds in turn: n = 6 gives kind 2, variant 1, so Rocket(1, 2006).
    const int kind = n % 4, variant = n / 4;
    const uint32_t seed = 2000 + n;
    Buffer b;
    switch (kind) {
        case 0:
            b = Gunfire(variant, seed);
            break;
        case 1:
            b = Cannon(variant, seed);
            break;
        case 2:
            b = Rocket(variant, seed);
            break;
        default:
            b = Artillery(variant, seed);
            break;
    }
    Normalize(b, 0.85f);
    // The noise layers begin at full level, so 2 ms of fade-in softens the jump from silence.
    // Fading only lowers samples and can't break the peak just set.
    FadeEdges(b, 0.002, 0.05);
    return b;
}

// ---- Death sounds -------------------------------------------------------------------------

Buffer Explosion(int variant, uint32_t seed) {
    Buffer b;
    AddNoise(b, 0, 1.6 + 0.1 * variant, 1.0, 2500 - 200 * variant, 3, seed);
    AddBoom(b, 0, 1.4, 120, 30, 0.9, 3);
    Rng rng(seed + 5);
    // Debris: short crackles scattered from 0.2 to 1.2 s, over the tail of the blast.
    for (int i = 0; i < 10 + variant; ++i) AddNoise(b, 0.2 + 1.0 * rng.Unit(), 0.05, 0.25, 6000, 60, seed + 10 + i);
    return b;
}

Buffer Crash(int variant, uint32_t seed) {
    Buffer b;
    AddNoise(b, 0, 0.8, 0.7, 3000, 5, seed);
    Rng rng(seed + 3);
    // Starts are 0.05 s apart with at most 0.04 s of jitter, so the clangs keep their order while
    // each has a lower gain than the last, from 0.5 to 0.5 / 2.2 = 0.23 at the fifth.
    for (int i = 0; i < 5 + variant; ++i)
        AddClang(b, 0.05 * i + 0.04 * rng.Unit(), 300 + 700 * rng.Unit(), 0.5 / (1 + i * 0.3), 5 + 3 * rng.Unit());
    AddBoom(b, 0, 0.6, 90, 40, 0.6, 6);
    return b;
}

Buffer DeathSound(int n) {
    // Even numbers explode and odd ones crash: n = 5 gives Crash(2, 3005).
    const int variant = n / 2;
    Buffer b = n % 2 == 0 ? Explosion(variant, 3000 + n) : Crash(variant, 3000 + n);
    Normalize(b, 0.9f);
    FadeEdges(b, 0.002, 0.2);
    return b;
}

bool WriteSound(const std::filesystem::path& folder, int number, const Buffer& sound, std::string& error) {
    return WriteWholeFile(folder / (std::to_string(number) + ".wav"), EncodeWav(sound), error);
}

}  // namespace

// Needs the wavs folder to exist already. The interface sounds are written first on the calling
// thread, and a failure there returns before any worker starts.
bool MakeSounds(MkdataContext& context, std::string& error) {
    const auto wavs = FindNameNoCase(context.options.installDir, "wavs");
    if (!wavs) {
        error = "no wavs folder";
        return false;
    }
    // The order fixes the file names: entry i becomes "<i + 1>.wav", so inserting a sound
    // renumbers those after it.
    const Buffer interface[] = {Click(), ChatLine(), Leader(0), Leader(1), HexCaptured(), TurnEnds()};
    for (int i = 0; i < 6; ++i) {
        Buffer b = interface[i];
        Normalize(b, 0.8f);
        if (!WriteSound(*wavs, i + 1, b, error)) return false;
    }
    // The three kinds are made side by side.
    using Maker = Buffer (*)(int);
    const std::pair<int, Maker> kinds[] = {{1000, MoveSound}, {2000, FireSound}, {3000, DeathSound}};
    std::string errors[3];
    std::vector<std::thread> workers;
    for (int k = 0; k < 3; ++k)
        workers.emplace_back([&, k] {
            // Each worker has its own error string and number range, so no lock is needed. k is
            // captured by value because the loop changes it while threads run. A non-empty error
            // ends only this kind's loop.
            for (int n = 0; n < kSoundVariants && errors[k].empty(); ++n)
                WriteSound(*wavs, kinds[k].first + n, kinds[k].second(n), errors[k]);
        });
    // All workers are joined before the errors are read, and before the locals they refer to go
    // away; destroying a joinable std::thread would end the program.
    for (std::thread& worker : workers) worker.join();
    for (const std::string& e : errors)
        if (!e.empty()) {
            error = e;
            return false;
        }
    return true;
}

}  // namespace mkdata

namespace mkdata {

// Composes and writes each track on a thread of its own, with one error slot per track. If several
// fail, the first in table order is reported, not the first in time.
bool MakeMusic(MkdataContext& context, std::string& error) {
    const auto wavs = FindNameNoCase(context.options.installDir, "wavs");
    if (!wavs) {
        error = "no wavs folder";
        return false;
    }
    const std::pair<const char*, Piece> tracks[] = {
        {"czr.wav", Piece::Czr}, {"wzr.wav", Piece::Wzr}, {"credit.wav", Piece::Credits}};
    std::string errors[3];
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i)
        workers.emplace_back([&, i] {
            WriteWholeFile(*wavs / tracks[i].first, synth::EncodeWav(ComposePiece(tracks[i].second)), errors[i]);
        });
    for (std::thread& worker : workers) worker.join();
    for (const std::string& e : errors)
        if (!e.empty()) {
            error = e;
            return false;
        }
    return true;
}

}  // namespace mkdata
