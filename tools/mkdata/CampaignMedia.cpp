// The campaigns' narration and movies. A narration is a briefing officer's voice over a field
// radio: voiced syllables shaped by vowel formants, with consonant bursts between them, following
// the rhythm and the sentences of the English text it reads. The movies are animated operations
// maps of the peninsula: arrows of the landing, the advance, the last battle and the two ends.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "mkdata/Campaign.h"
#include "mkdata/FileIO.h"
#include "mkdata/MovieEncoder.h"
#include "mkdata/MoviePaint.h"
#include "mkdata/MusicScore.h"
#include "mkdata/Synth.h"

namespace mkdata {

namespace {

using namespace paint;
using synth::Buffer;

// Turns the compiled campaign files in the install folder into narration waves and short map
// movies. MakeCampaignMedia reads the campaigns, and CollectMedia gathers the names they use in a
// map and a set, so a name used twice is made once. Narrations are synthesized one after another:
// text is cut into words and syllables, and each syllable is mixed into a buffer at a write
// position that moves along. Movies are encoded in parallel, one thread each, over a single map
// drawn beforehand. The campaign files and the scenario, wavs and cine folders must exist before
// it runs.
constexpr double kPi = 3.14159265358979323846;
constexpr double kNarrationMaxSeconds = 20.0;

// A two-pole resonator: one formant of the vocal tract.
class Resonator {
public:
    Resonator(double hz, double bandwidth) {
        // The bandwidth sets the pole radius: a narrow band puts r closer to 1 and the filter
        // rings longer. It must be positive, because r has to stay below 1 for the output to die
        // away. The frequency sets only the angle, in b1_.
        const double r = std::exp(-kPi * bandwidth / synth::kRate);
        b1_ = 2 * r * std::cos(2 * kPi * hz / synth::kRate);
        b2_ = -r * r;
        gain_ = 1 - r;
    }
    float operator()(float x) {
        const double y = gain_ * x + b1_ * y1_ + b2_ * y2_;
        // The older output is moved along before the newer one is replaced; swapped, both would
        // hold the same value.
        y2_ = y1_;
        y1_ = y;
        return float(y);
    }

private:
    double b1_, b2_, gain_;
    // The last two outputs. They carry over from call to call, so one object must be fed one
    // signal, in order.
    double y1_ = 0, y2_ = 0;
};

struct Vowel {
    double f1, f2, f3;
};

Vowel VowelOf(char letter) {
    switch (letter) {
        case 'a':
            return {730, 1090, 2440};
        case 'e':
            return {530, 1840, 2480};
        case 'i':
        case 'y':
            return {300, 2200, 2950};
        case 'o':
            return {570, 840, 2410};
        // Takes in 'u' and any letter not listed.
        default:
            return {320, 870, 2240};
    }
}

// Expects a lower-case letter. strchr also matches the terminating zero, so a zero character would
// count as a vowel; the words built below hold letters only.
bool IsVowel(char c) {
    return std::strchr("aeiouy", c) != nullptr;
}

// One syllable: a consonant's hiss or burst, then the voiced vowel with its pitch contour.
void AddSyllable(Buffer& out, size_t& at, const std::string& syllable, double pitch, double fall, synth::Rng& rng) {
    // The vowel used when a syllable has none, as in "mr".
    char vowel = 'e';
    bool hasOnset = false;
    // Only the first vowel is sounded, so "sea" is voiced as 'e'. Consonants after it make no
    // noise of their own and merely lengthen the vowel.
    for (char c : syllable) {
        if (IsVowel(c)) {
            vowel = c;
            break;
        }
        hasOnset = true;
    }
    if (hasOnset) {
        // Looks at the first letter alone: s, f, z, c and h hiss for 70 ms, other consonants burst
        // for 25 ms. hasOnset guarantees that there is a first letter.
        const bool hiss = std::strchr("sfzch", syllable[0]) != nullptr;
        const size_t length = synth::Samples(hiss ? 0.07 : 0.025);
        synth::LowPass tone(hiss ? 5000 : 2500);
        float previous = 0;
        for (size_t i = 0; i < length && at + i < out.size(); ++i) {
            const float noise = tone(rng.Noise());
            // High-passed by differencing, so the hiss sits above the voice.
            out[at + i] += 0.35f * (noise - previous) * float(1.0 - double(i) / length);
            previous = noise;
        }
        // Moves by the full length even if the loop stopped at the buffer's end, so the position
        // may pass the end. Later writes are then skipped by the bounds test.
        at += length;
    }
    const Vowel v = VowelOf(vowel);
    // Longer syllables last longer, up to four letters: "a" takes 0.12 s, "lan" 0.16 s, and four
    // letters or more 0.18 s.
    const size_t length = synth::Samples(0.10 + 0.02 * std::min<size_t>(syllable.size(), 4));
    Resonator r1(v.f1, 90), r2(v.f2, 110), r3(v.f3, 170);
    double phase = 0;
    for (size_t i = 0; i < length && at + i < out.size(); ++i) {
        const double t = double(i) / length;
        // Glides down by the share given in fall, with a one percent waver on top. A pitch of 118
        // and a fall of 0.04 end near 113.
        const double hz = pitch * (1.0 - fall * t) * (1.0 + 0.01 * std::sin(i * 0.004));
        // The phase is summed step by step, not computed from the time, so that a changing pitch
        // causes no jumps in the wave.
        phase += hz / synth::kRate;
        if (phase >= 1) phase -= 1;
        // A glottal pulse: a falling ramp, rich in harmonics like a voice.
        const float source = float(1.0 - 2 * phase) + 0.05f * rng.Noise();
        // Rises and falls as half a sine that is over at about 87 percent of the syllable; the
        // rest is close to silent and separates it from the next.
        const double envelope = std::sin(kPi * std::min(1.0, t * 1.15));
        // The three resonators run side by side on the same source and are summed, the lowest
        // formant loudest.
        out[at + i] += float(envelope) * (0.6f * r1(source) + 0.45f * r2(source) + 0.2f * r3(source)) * 3.0f;
    }
    at += length;
}

// Cuts a lower-case word before the last consonant that precedes a new vowel: "landing" gives
// "lan" and "ding". Neighbouring vowels stay together, and an empty word gives an empty list.
std::vector<std::string> Syllables(const std::string& word) {
    std::vector<std::string> parts;
    std::string current;
    bool seenVowel = false;
    for (char c : word) {
        if (IsVowel(c) && seenVowel && !current.empty() && !IsVowel(current.back())) {
            // A consonant before a new vowel starts the next syllable.
            const char onset = current.back();
            current.pop_back();
            parts.push_back(current);
            current = std::string(1, onset);
        }
        seenVowel = seenVowel || IsVowel(c);
        current += c;
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

}  // namespace

// All randomness comes from the one generator seeded here, in a fixed order of calls. Adding or
// removing a noise draw changes everything after it in the narration.
Buffer SynthesizeNarration(const std::string& text, uint32_t seed) {
    synth::Rng rng(seed);
    Buffer out(synth::Samples(kNarrationMaxSeconds + 1), 0.0f);
    size_t at = synth::Samples(0.3);
    double pitch = 118;
    std::string word;
    // Speaks the collected word and empties it, moving the shared write position and pitch along.
    auto speak = [&]() {
        const std::vector<std::string> syllables = Syllables(word);
        for (size_t i = 0; i < syllables.size(); ++i) {
            // The first syllable of a word carries its stress.
            AddSyllable(out, at, syllables[i], pitch * (i == 0 ? 1.08 : 1.0), 0.04, rng);
        }
        at += synth::Samples(0.035);
        // The voice sinks a little with each word. From 118 it takes 33 words without a sentence
        // end to reach the floor of 92.
        pitch = std::max(92.0, pitch - 0.8);
        word.clear();
    };
    for (char raw : text) {
        // The buffer is one second longer than the limit, so this stops the text once the position
        // reaches 20 seconds. The position moves only when a word ends or at punctuation, so no
        // word is cut off by this test.
        if (at + synth::Samples(1.0) >= out.size()) break;
        // The cast keeps bytes above 127 from reaching tolower as negative values, which it does
        // not allow.
        const char c = char(std::tolower(static_cast<uint8_t>(raw)));
        if (std::isalpha(static_cast<uint8_t>(c))) {
            word += c;
            continue;
        }
        // Anything but a letter ends the word, so "don't" is spoken as "don" and "t", and digits
        // are silent.
        if (!word.empty()) speak();
        if (c == ',' || c == ';' || c == ':') at += synth::Samples(0.18);
        if (c == '.' || c == '!' || c == '?') {
            at += synth::Samples(0.42);
            pitch = 118;  // a new sentence starts high again
        }
    }
    // Text that ends without punctuation still has its last word waiting.
    if (!word.empty()) speak();
    // Keeps 0.4 s after the last word; the minimum prevents the buffer from growing.
    out.resize(std::min(out.size(), at + synth::Samples(0.4)));
    // The field radio: only the middle of the voice's band, with a little static.
    synth::LowPass top(3200), bottom(280);
    for (float& s : out) {
        const float band = top(s);
        // Subtracting the low-passed part leaves what lies above 280 Hz. Both filters remember
        // earlier samples, so the loop must run in order.
        s = band - bottom(band) + 0.01f * rng.Noise();
    }
    // The level is set after filtering, which changes it, and the fades come last so that both
    // ends stay quiet.
    synth::Normalize(out, 0.8f);
    synth::FadeEdges(out, 0.02, 0.1);
    return out;
}

namespace {

enum class Scene { Landing, Advance, Final, Won, Lost };

// The peninsula on the operations map: the coast as a wavy line, land to the east of it.
double CoastX(double y, double width) {
    // The waves add at most 0.09 either way, so the coast stays between 0.29 and 0.47 of the
    // width, or about 186 to 301 at 640. The sea shading divides by this value and relies on its
    // not being zero.
    return width * (0.38 + 0.06 * std::sin(y * 0.013) + 0.03 * std::sin(y * 0.041 + 1.3));
}

// The map sheet is the same in every frame of every movie: it is drawn once.
RgbFrame DrawOperationsMap(int width, int height) {
    RgbFrame f;
    f.width = width;
    f.height = height;
    f.rgb.assign(size_t(width) * size_t(height) * 3, 0);
    const Color sea{52, 74, 92}, land{118, 116, 78};
    for (int y = 0; y < f.height; ++y) {
        const int coast = int(CoastX(y, f.width));
        for (int x = 0; x < f.width; ++x) {
            const double shade = 0.04 * std::sin(x * 0.05 + y * 0.03) + 0.03 * std::sin(x * 0.013 - y * 0.02);
            const Color base = x < coast ? sea : land;
            // The sea darkens away from the shore, by nothing at the coast and 15 percent at the
            // left edge, on top of a faint ripple over the whole sheet.
            const double light = 1 + shade - (x < coast ? 0.15 * std::max(0, coast - x) / double(coast) : 0);
            uint8_t* p = f.At(x, y);
            p[0] = uint8_t(std::clamp(base.r * light, 0.0, 255.0));
            p[1] = uint8_t(std::clamp(base.g * light, 0.0, 255.0));
            p[2] = uint8_t(std::clamp(base.b * light, 0.0, 255.0));
        }
        // The surf along the shore.
        Blend(f, coast, y, {200, 205, 190}, 0.6);
        Blend(f, coast + 1, y, {160, 160, 130}, 0.4);
    }
    // Hills in darker olive, the coast road in pale ochre, the grid of the map sheet.
    const double hills[][3] = {{0.72, 0.3, 60}, {0.85, 0.62, 70}, {0.62, 0.78, 45}};
    for (const auto& h : hills) Disc(f, h[0] * f.width, h[1] * f.height, h[2], Mix(land, {40, 50, 20}, 0.35), 0.5);
    // 23 straight pieces from the bottom edge to the top, each 40 pixels inland of the coast, so
    // the road follows its bends.
    for (int i = 0; i + 1 < 24; ++i) {
        const double y0 = f.height * (1.0 - i / 23.0), y1 = f.height * (1.0 - (i + 1) / 23.0);
        Line(f, CoastX(y0, f.width) + 40, y0, CoastX(y1, f.width) + 40, y1, 3, {196, 170, 110}, 0.8);
    }
    for (int x = 0; x < f.width; x += 80) FillRect(f, x, 0, x + 1, f.height, {230, 230, 210}, 0.12);
    for (int y = 0; y < f.height; y += 80) FillRect(f, 0, y, f.width, y + 1, {230, 230, 210}, 0.12);
    return f;
}

// A town marker: a square in the colour of whoever holds it.
void Town(RgbFrame& f, double x, double y, Color holder) {
    FillRect(f, x - 7, y - 7, x + 7, y + 7, {20, 20, 20}, 0.8);
    FillRect(f, x - 5, y - 5, x + 5, y + 5, holder);
}

// A broad operations arrow from (x0, y0) towards (x1, y1), drawn to the fraction shown.
void Arrow(RgbFrame& f, double x0, double y0, double x1, double y1, double shown, Color c) {
    // Without this an arrow that has not started yet would already show its head.
    if (shown <= 0) return;
    const double x = x0 + (x1 - x0) * shown, y = y0 + (y1 - y0) * shown;
    Line(f, x0, y0, x, y, 14, Mix(c, {0, 0, 0}, 0.5), 0.7);
    Line(f, x0, y0, x, y, 10, c);
    // The heading comes from the whole route, so the head doesn't turn as the arrow grows. Its tip
    // reaches 22 pixels beyond the drawn end, and so past the target at the finish.
    const double a = std::atan2(y1 - y0, x1 - x0);
    Polygon(f,
            {{x + 22 * std::cos(a), y + 22 * std::sin(a)},
             {x + 16 * std::cos(a + 2.2), y + 16 * std::sin(a + 2.2)},
             {x + 16 * std::cos(a - 2.2), y + 16 * std::sin(a - 2.2)}},
            c);
}

double Smooth(double t) {
    // The clamp lets callers pass shifted or stretched times, such as t * 1.6 - 0.4, which wait at
    // 0 and then rest at 1. In between the motion eases in and out: 0.25 gives about 0.16.
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Paints one frame from its number alone, keeping nothing from earlier frames. Only the pixels of
// the map are copied, so f must already have the map's width and height.
void DrawCampaignFrame(Scene scene, int frame, int frames, const RgbFrame& map, RgbFrame& f) {
    // Runs from 0 to exactly 1 on the last frame; the maximum avoids a division by zero for a
    // single frame.
    const double t = double(frame) / std::max(1, frames - 1);
    const Color blue{70, 110, 200}, red{190, 50, 40}, gold{250, 214, 100};
    f.rgb = map.rgb;
    // A lost campaign's map darkens as the brigade withdraws.
    if (scene == Scene::Lost) {
        const double keep = 1.0 - 0.35 * t;
        for (uint8_t& byte : f.rgb) byte = uint8_t(byte * keep);
    }
    // Listed from the bottom of the map upwards, the order in which they change hands, since the
    // first "taken" entries are painted blue.
    const double towns[][2] = {{0.50, 0.82}, {0.56, 0.62}, {0.62, 0.44}, {0.55, 0.26}, {0.52, 0.10}};
    // The landing takes its first town two thirds of the way through. The advance starts with one
    // and gains others at 0.4 and 0.8, ending with three. The final scene starts with four and
    // takes the fifth at about 0.83.
    const int taken = scene == Scene::Landing   ? int(t * 1.5)
                      : scene == Scene::Advance ? 1 + int(t * 2.5)
                      : scene == Scene::Final   ? 4 + int(t * 1.2)
                      : scene == Scene::Won     ? 5
                                                : 0;
    for (int i = 0; i < 5; ++i) Town(f, towns[i][0] * f.width, towns[i][1] * f.height, i < taken ? blue : red);
    const double w = f.width, h = f.height;
    switch (scene) {
        case Scene::Landing:
            // The arrows start one after another: the first is complete at t 0.625, while the
            // third sets out at 0.25 and arrives at 0.875.
            for (int i = 0; i < 3; ++i)
                Arrow(f, 0.08 * w, (0.70 + 0.08 * i) * h, 0.46 * w, (0.80 + 0.02 * i) * h, Smooth(t * 1.6 - 0.2 * i),
                      blue);
            break;
        case Scene::Advance:
            Arrow(f, 0.52 * w, 0.85 * h, 0.60 * w, 0.30 * h, Smooth(t * 1.3), blue);
            break;
        case Scene::Final:
            Arrow(f, 0.60 * w, 0.45 * h, 0.53 * w, 0.12 * h, Smooth(t * 1.4), blue);
            // Starts about a seventh of the way in, so that it follows the first arrow to the same
            // town.
            Arrow(f, 0.85 * w, 0.35 * h, 0.56 * w, 0.12 * h, Smooth(t * 1.4 - 0.2), blue);
            break;
        case Scene::Won:
            break;
        case Scene::Lost:
            Arrow(f, 0.55 * w, 0.70 * h, 0.10 * w, 0.80 * h, Smooth(t * 1.5), {150, 150, 160});
            break;
    }
    const char* caption = scene == Scene::Landing   ? "TIDEWATER"
                          : scene == Scene::Advance ? "THE ADVANCE"
                          : scene == Scene::Final   ? "THE NARROWS"
                          : scene == Scene::Won     ? "SERRAT IS FREE"
                                                    : "WITHDRAWAL";
    // The strip goes over map and arrows so the caption stays readable; the caption's last
    // argument reaches 1 after a third of the movie.
    FillRect(f, 0, h * 0.86, w, h, {12, 14, 12}, 0.65);
    Text(f, caption, w / 2, h * 0.875, 40, true, scene == Scene::Lost ? Color{200, 200, 200} : gold, Smooth(t * 3));
}

// The first match wins, so a name with both "won" and "final" shows the victory. Matching is
// case-sensitive, and a name with none of these words gets the advance.
Scene SceneFor(const std::string& name) {
    if (name.find("won") != std::string::npos) return Scene::Won;
    if (name.find("lost") != std::string::npos) return Scene::Lost;
    if (name.find("final") != std::string::npos) return Scene::Final;
    if (name.find("open") != std::string::npos) return Scene::Landing;
    return Scene::Advance;
}

std::string FieldText(const char (&field)[kCampaignNameSize]) {
    // A name that fills its field has no terminating zero, so the length is bounded by the field.
    return std::string(field, strnlen(field, kCampaignNameSize));
}

std::string ReadText(const std::filesystem::path& folder, const std::string& name) {
    std::vector<uint8_t> bytes;
    std::string error;
    const auto path = FindNameNoCase(folder, name);
    // A missing or unreadable text is not an error: it comes back empty, and its narration is then
    // 0.7 s of static.
    if (!path || !ReadWholeFile(*path, bytes, error)) return {};
    return std::string(bytes.begin(), bytes.end());
}

// What the campaigns name: each voice with the text it reads, and each movie.
void CollectMedia(const CampaignFile& image, const std::filesystem::path& scenarios,
                  std::map<std::string, std::string>& voices, std::set<std::string>& movies) {
    auto addVoice = [&](const char(&voice)[kCampaignNameSize], const char(&text)[kCampaignNameSize]) {
        const std::string name = FieldText(voice);
        // The first text seen for a voice is kept; later uses of the same voice name don't replace
        // it.
        if (!name.empty() && !voices.count(name)) voices[name] = ReadText(scenarios, FieldText(text));
    };
    auto addMovie = [&](const char(&movie)[kCampaignNameSize]) {
        if (movie[0]) movies.insert(FieldText(movie));
    };
    addMovie(image.winMovie);
    addMovie(image.lossMovie);
    // The count comes straight from the file, so it is also held to the size of the block array.
    for (int b = 0; b < image.blockCount && b < kCampaignBlocks; ++b) {
        const CampaignBlock& block = image.blocks[b];
        addMovie(block.openMovie);
        addVoice(block.openVoice, block.openText);
        for (const VictoryCondition& condition : block.conditions) {
            addMovie(condition.movie);
            addMovie(condition.gameOverMovie);
            addVoice(condition.voice, condition.text);
        }
    }
}

}  // namespace

// Returns false with the reason in error. Files written before a failure are left in place.
bool MakeCampaignMedia(MkdataContext& context, std::string& error) {
    const auto& install = context.options.installDir;
    const auto scenarios = FindNameNoCase(install, "scenario");
    const auto wavs = FindNameNoCase(install, "wavs");
    const auto cine = FindNameNoCase(install, "cine");
    if (!scenarios || !wavs || !cine) {
        error = "no scenario, wavs or cine folder";
        return false;
    }
    std::map<std::string, std::string> voices;
    std::set<std::string> movies;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(*scenarios, ec)) {
        if (entry.path().extension() != ".cam") continue;
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(entry.path(), bytes, error)) return false;
        // The image is copied byte for byte, so only a file of exactly this size can be one;
        // others are passed over without an error.
        if (bytes.size() != sizeof(CampaignFile)) continue;
        auto image = std::make_unique<CampaignFile>();
        std::memcpy(image.get(), bytes.data(), sizeof *image);
        CollectMedia(*image, *scenarios, voices, movies);
    }
    uint32_t seed = 7;
    // The map is sorted by name, so seeds are handed out in name order from 7. A new name shifts
    // the seed, and thus the noise, of every voice after it.
    for (const auto& [name, text] : voices) {
        if (!WriteWholeFile(*wavs / name, synth::EncodeWav(SynthesizeNarration(text, seed++)), error)) return false;
    }
    std::vector<std::string> names(movies.begin(), movies.end());
    const RgbFrame map = DrawOperationsMap(640, 480);
    // One slot per movie, sized before the threads start, so each thread writes its own error
    // without a lock.
    std::vector<std::string> errors(names.size());
    std::vector<std::thread> workers;
    for (size_t i = 0; i < names.size(); ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run. The rest is shared by reference and must outlive the joins.
        workers.emplace_back([&, i] {
            MoviePlan plan;
            plan.format = MovieFormat::QuickTime;
            plan.width = 640;
            plan.height = 480;
            plan.fps = 15;
            const double seconds = 4.0;
            plan.frames = int(seconds * plan.fps);
            const Scene scene = SceneFor(names[i]);
            plan.draw = [scene, n = plan.frames, &map](int frame, RgbFrame& out) {
                DrawCampaignFrame(scene, frame, n, map, out);
            };
            // The index also varies the fanfare, so movies of the same scene don't share one seed.
            plan.sound = ComposeFanfare(seconds, scene == Scene::Lost ? 45 : 55 + int(i), uint32_t(90 + i));
            EncodeMovie((*cine / names[i]).string(), plan, errors[i]);
        });
    }
    // Every thread is joined before the errors are read and before map and names go out of scope.
    for (std::thread& worker : workers) worker.join();
    for (size_t i = 0; i < names.size(); ++i) {
        // All movies have been attempted by now; only the first failure in name order is reported.
        if (!errors[i].empty()) {
            error = names[i] + ": " + errors[i];
            return false;
        }
    }
    return true;
}

}  // namespace mkdata
