// Composing: a chord progression per section, a melody drawn from it with seeded choices (so a
// repeated section repeats exactly), an oom-pah bass and a march or hymn accompaniment.
#include "MusicScore.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mkdata {

using namespace synth;

namespace {

// Semitones above the tonic for the seven scale degrees. The minor row has the lowered seventh
// (10), which Pitch raises by one where the chord calls for it.
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

struct Style {
    int root;  // the tonic as a MIDI note, in the melody's octave
    bool minor;
    double bpm;
    // Rhythms knows bars of three beats and treats any other value as four.
    int beats;                            // a bar
    // Degrees count from zero, so 0 is the tonic chord and 4 the dominant, the value RenderSection
    // tests for.
    std::vector<int> sectionA, sectionB;  // scale degree of each bar's chord
    std::string form;                     // sections in order: 'A', 'B', 'a' (A with a counter line)
    bool march;
    uint32_t seed;
};

// The MIDI note of a scale step (0 the tonic; 7 the octave above), with the leading note
// raised in a minor key's dominant chord.
int Pitch(const Style& s, int step, bool dominant) {
    const int* scale = s.minor ? kMinor : kMajor;
    // Division in C++ rounds towards zero, so steps below the tonic are shifted by 6 first to
    // round down: step -1 gives octave -1 and degree 6, the seventh just under the tonic.
    const int octave = (step >= 0 ? step / 7 : (step - 6) / 7);
    const int degree = step - octave * 7;
    int note = s.root + octave * 12 + scale[degree];
    if (s.minor && dominant && degree == 6) ++note;
    return note;
}

bool InChord(int step, int chord) {
    // The second modulo keeps the result in 0 to 6 when the step lies below the chord's root: step
    // 0 against chord 5 gives -5, then 2, the chord's third.
    const int d = ((step - chord) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

int NearestChordTone(int step, int chord) {
    // The nearer tone wins, and the lower one on a tie: step 1 over chord 0 becomes 0, not 2.
    for (int d = 0; d < 4; ++d) {
        if (InChord(step - d, chord)) return step - d;
        if (InChord(step + d, chord)) return step + d;
    }
    return step;
}

// The lengths in each pattern must add up to the bar, or Melody's notes would run into the next
// one. The order counts too, as Melody picks some patterns by index.
std::vector<std::vector<double>> Rhythms(int beats) {
    if (beats == 3) return {{1, 1, 1}, {2, 1}, {1.5, 0.5, 1}, {1, 0.5, 0.5, 1}};
    return {{1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {0.5, 0.5, 1, 2}, {0.75, 0.25, 0.75, 0.25, 2}, {1, 0.5, 0.5, 2}, {2, 1, 1}};
}

// One section's melody: (start beat, length, scale step) triples.
struct Note {
    // Both are in beats, counted from the start of the section; RenderSection turns them into
    // seconds.
    double beat, length;
    int step;
};

// A random walk over scale steps that carries on from bar to bar. The same chords and seed give
// the same notes, which is how a repeated section comes back unchanged.
std::vector<Note> Melody(const Style& s, const std::vector<int>& chords, uint32_t seed) {
    Rng rng(seed);
    const auto rhythms = Rhythms(s.beats);
    std::vector<Note> notes;
    int step = 4;
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const double barStart = double(bar * s.beats);
        const bool last = bar + 1 == chords.size();
        if (last) {
            // The closing bar is a single note on the tonic an octave up, held for the whole bar.
            notes.push_back({barStart, double(s.beats), 7});
            break;
        }
        // Bars two and six echo the rhythm of the bar before: a motif the ear can follow.
        const size_t pick = (bar % 4 == 1) ? (rng.Next() % 2) : rng.Next() % rhythms.size();
        // The fourth bar of each four takes the third pattern whatever was drawn, and the modulo
        // keeps that index inside the list.
        const auto& rhythm = rhythms[bar % 4 == 3 ? 2 % rhythms.size() : pick];
        double beat = barStart;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            if (i == 0) {
                // Only the first note of a bar is pulled onto the chord; the others move freely
                // from there.
                step = NearestChordTone(step, chords[bar]);
            } else {
                // A move is -2 to 2 steps, with 0 turned into 1 so that no note repeats the one
                // before it within the bar. Above step 9 it is forced down and below step 1 up, so
                // a move can still reach 11 or -1 before the tune turns back.
                int move = int(rng.Next() % 5) - 2;
                if (move == 0) move = 1;
                if (step > 9) move = -std::abs(move);
                if (step < 1) move = std::abs(move);
                step += move;
            }
            notes.push_back({beat, rhythm[i], step});
            beat += rhythm[i];
        }
    }
    return notes;
}

void RenderSection(Buffer& out, const Style& s, const std::vector<int>& chords, double startSec, char kind) {
    const double beatSec = 60.0 / s.bpm;
    // 'A' and 'a' share a seed, so the counter line of 'a' accompanies the very tune heard in 'A'.
    // 'B' gets a tune of its own.
    const uint32_t seed = s.seed + (kind == 'B' ? 100 : 0);
    const auto melody = Melody(s, chords, seed);
    const Instrument lead = s.march ? Instrument::Brass : Instrument::Strings;
    for (const Note& n : melody) {
        // Whole beats divided by the bar length find the chord under the note: in four-beat bars,
        // beat 6.5 falls in bar 1. The clamp below keeps the index inside the chord list.
        const size_t bar = size_t(n.beat) / size_t(s.beats);
        const bool dominant = chords[std::min(bar, chords.size() - 1)] == 4;
        const double at = startSec + n.beat * beatSec;
        AddNote(out, at, n.length * beatSec * 0.92, Pitch(s, n.step, dominant), 0.34, lead);
        // The counter line runs two scale steps, a third, under the lead.
        if (kind == 'a')
            AddNote(out, at, n.length * beatSec * 0.9, Pitch(s, n.step - 2, dominant), 0.18, Instrument::Reed);
    }
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const int chord = chords[bar];
        const bool dominant = chord == 4;
        const double barSec = startSec + double(bar * s.beats) * beatSec;
        for (int beat = 0; beat < s.beats; ++beat) {
            const double at = barSec + beat * beatSec;
            // The bass on the strong beats, root then fifth; the chord between.
            if (beat % 2 == 0 || s.beats == 3) {
                // Four scale steps above the root is the fifth. In four-beat bars the root falls
                // on beat 0 and the fifth on beat 2; in three-beat bars the test below leaves only
                // the root on beat 0.
                const int bassStep = chord + (beat == 2 ? 4 : 0);
                if (beat == 0 || s.beats == 4)
                    AddNote(out, at, beatSec * 0.8, Pitch(s, bassStep, dominant) - 24, 0.4, Instrument::Bass);
            }
            // The chord answers the bass on the odd beats, an octave under its written pitch.
            if (s.march && beat % 2 == 1)
                for (int t : {0, 2, 4})
                    AddNote(out, at, beatSec * 0.4, Pitch(s, chord + t, dominant) - 12, 0.07, Instrument::Reed);
            if (s.march) {
                // Seeds made from the bar and beat differ from hit to hit, yet stay the same from
                // one build to the next.
                if (beat % 2 == 0) AddDrum(out, at, 0.55, Drum::Kick, uint32_t(bar * 8 + beat));
                if (beat % 2 == 1) AddDrum(out, at, 0.3, Drum::Snare, uint32_t(bar * 8 + beat + 500));
                // A ruff leading into every second bar.
                if (bar % 2 == 1 && beat == s.beats - 1)
                    for (int r = 1; r <= 3; ++r)
                        AddDrum(out, at + r * beatSec / 4, 0.14 + 0.04 * r, Drum::Snare, uint32_t(bar * 31 + r));
            }
        }
        // Without drums to mark the beat, a hymn holds its chord through nearly the whole bar over
        // one timpani stroke on the root.
        if (!s.march) {
            for (int t : {0, 2, 4})
                AddNote(out, barSec, s.beats * beatSec * 0.95, Pitch(s, chord + t, dominant) - 12, 0.1,
                        Instrument::Strings);
            AddNote(out, barSec, beatSec, Pitch(s, chord, dominant) - 24, 0.35, Instrument::Timpani);
        }
        if (bar == 0) AddDrum(out, barSec, 0.3, Drum::Cymbal, uint32_t(startSec * 10));
    }
}

// Lays the piece out along one running time t: drum lead-in, the sections of the form, then a held
// chord. At 116 beats a minute, eight lead-in beats last about 4.1 seconds and an eight-bar
// section about 16.6.
Buffer Render(const Style& s) {
    Buffer out;
    const double beatSec = 60.0 / s.bpm;
    double t = 0;
    if (s.march) {
        // Two bars of drums alone, as a band sets off.
        for (int beat = 0; beat < 2 * s.beats; ++beat) {
            AddDrum(out, t + beat * beatSec, 0.32, Drum::Snare, uint32_t(900 + beat));
            // Softer strokes halfway between the beats.
            AddDrum(out, t + (beat + 0.5) * beatSec, 0.16, Drum::Snare, uint32_t(950 + beat));
            if (beat % 2 == 0) AddDrum(out, t + beat * beatSec, 0.5, Drum::Kick, uint32_t(990 + beat));
        }
        t += 2 * s.beats * beatSec;
    }
    for (char kind : s.form) {
        const auto& chords = kind == 'B' ? s.sectionB : s.sectionA;
        RenderSection(out, s, chords, t, kind);
        t += double(chords.size() * s.beats) * beatSec;
    }
    // A last chord, held.
    for (int step : {0, 2, 4, 7})
        AddNote(out, t, 2.5 * beatSec, Pitch(s, step, false), 0.22, s.march ? Instrument::Brass : Instrument::Strings);
    AddNote(out, t, 2.5 * beatSec, Pitch(s, 0, false) - 24, 0.4, Instrument::Bass);
    AddDrum(out, t, 0.45, Drum::Cymbal, 4242);
    // Level and fades come last because they apply to the finished mix; notes added afterwards
    // would escape both.
    Normalize(out, 0.85f);
    FadeEdges(out, 0.01, 0.8);
    return out;
}

}  // namespace

Buffer ComposePiece(Piece piece) {
    switch (piece) {
        case Piece::Czr:
            // The values fill Style by position, so its fields must keep their order. Both chord
            // lists have eight bars.
            return Render({62, true, 116, 4, {0, 5, 3, 4, 0, 3, 4, 0}, {5, 2, 3, 0, 5, 3, 4, 4}, "AaBa", true, 1});
        case Piece::Wzr:
            return Render({58, false, 126, 4, {0, 3, 4, 0, 5, 1, 4, 0}, {3, 0, 1, 4, 3, 5, 4, 4}, "AaBa", true, 2});
        case Piece::Credits:
        default:
            // A Piece value without a case of its own also gets this hymn.
            return Render({60, false, 92, 3, {0, 3, 4, 0, 5, 3, 1, 4}, {3, 0, 5, 4, 3, 0, 4, 4}, "ABaB", false, 3});
    }
}

// Eight brass notes a quarter of a second apart climb a major chord, and the last is held to half
// a second before the end: for 4 seconds, 4 - 1.75 - 0.5 = 1.75. The lower bounds on the length
// keep the brass audible when seconds is short.
Buffer ComposeFanfare(double seconds, int root, uint32_t seed) {
    Buffer out;
    const double beat = 0.25;
    // Semitones above root; the last, 19, is an octave and a fifth up.
    const int steps[] = {0, 4, 7, 12, 7, 12, 16, 19};
    Rng rng(seed);
    for (int i = 0; i < 8; ++i) {
        const double len = i == 7 ? seconds - 7 * beat - 0.5 : beat * 0.9;
        AddNote(out, i * beat, std::max(0.2, len), root + steps[i], 0.35, Instrument::Brass);
        if (i % 2 == 0) AddDrum(out, i * beat, 0.4, Drum::Snare, seed + uint32_t(i));
    }
    const double hold = 7 * beat;
    for (int t : {0, 4, 7})
        AddNote(out, hold, std::max(0.3, seconds - hold - 0.5), root + t - 12, 0.2, Instrument::Brass);
    AddNote(out, hold, seconds - hold - 0.5, root - 24, 0.5, Instrument::Timpani);
    AddDrum(out, hold, 0.5, Drum::Cymbal, seed + 99 + rng.Next() % 7);
    // Brings the buffer to exactly the asked length, cutting a tail or padding with silence,
    // before the fade is applied to its end.
    out.resize(Samples(seconds), 0.0f);
    Normalize(out, 0.8f);
    FadeEdges(out, 0.01, 0.4);
    return out;
}

Buffer ComposeIntroSound(double seconds) {
    Buffer out(Samples(seconds), 0.0f);
    // Distant guns in the dark, then the title's fanfare.
    for (double t : {0.3, 1.1, 1.6, 2.4}) AddDrum(out, t, 0.5, Drum::Tom, uint32_t(t * 100));
    for (double t = 0.0; t < 2.6; t += 0.5) AddNote(out, t, 0.45, 38, 0.3, Instrument::Timpani);
    // The fanfare starts 2.5 seconds in and is made that much shorter, so both end together: a
    // 6-second intro gets 3.5 seconds of it.
    Buffer fanfare = ComposeFanfare(seconds - 2.5, 60, 7);
    const size_t at = Samples(2.5);
    // Added to what is already there, so the last rumble carries on under the first notes. The
    // bound on out guards against the two lengths rounding differently.
    for (size_t i = 0; i < fanfare.size() && at + i < out.size(); ++i) out[at + i] += fanfare[i];
    out.resize(Samples(seconds));
    Normalize(out, 0.8f);
    FadeEdges(out, 0.3, 0.4);
    return out;
}

Buffer ComposeCreditsSound(double seconds) {
    Buffer out;
    // C major, A minor, F major and G major as MIDI notes. Each gets a quarter of the time: 2
    // seconds of an 8-second movie, sounding for 1.9.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const double bar = seconds / 4;
    for (int c = 0; c < 4; ++c)
        for (int note : chords[c]) AddNote(out, c * bar, bar * 0.95, note, 0.2, Instrument::Strings);
    out.resize(Samples(seconds), 0.0f);
    Normalize(out, 0.7f);
    FadeEdges(out, 0.5, 0.8);
    return out;
}

}  // namespace mkdata
