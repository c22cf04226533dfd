// The movies of the "cine" folder: the intro and the credits as GIFs (each with its sound in a
// wave file of the same name, as a GIF carries none) and the two victory movies as QuickTime
// files with their sound inside.
#include <cmath>
#include <thread>
#include <vector>

#include "FileIO.h"
#include "Mkdata.h"
#include "MovieEncoder.h"
#include "MovieScenes.h"
#include "MusicScore.h"

namespace mkdata {

namespace {

MoviePlan Plan(MovieFormat format, int width, int height, int fps, double seconds) {
    MoviePlan plan;
    plan.format = format;
    plan.width = width;
    plan.height = height;
    plan.fps = fps;
    plan.frames = int(std::lround(seconds * fps));
    return plan;
}

}  // namespace

bool MakeMovies(MkdataContext& context, std::string& error) {
    const auto cine = FindNameNoCase(context.options.installDir, "cine");
    if (!cine) {
        error = "no cine folder";
        return false;
    }
    const double introSeconds = 6.0, creditsSeconds = 8.0, victorySeconds = 4.0;
    std::vector<std::pair<std::string, MoviePlan>> movies;

    MoviePlan intro = Plan(MovieFormat::Gif, 640, 400, 10, introSeconds);
    intro.draw = [n = intro.frames](int i, RgbFrame& f) { DrawIntroFrame(i, n, f); };
    movies.emplace_back("intro.gif", intro);
    MoviePlan credits = Plan(MovieFormat::Gif, 640, 400, 10, creditsSeconds);
    credits.draw = [n = credits.frames](int i, RgbFrame& f) { DrawCreditsFrame(i, n, f); };
    movies.emplace_back("credits.gif", credits);
    const std::pair<const char*, Flag> victories[] = {{"chinawin.mov", Flag::RedStars},
                                                      {"uswin.mov", Flag::StarsAndStripes}};
    int key = 60;
    for (const auto& [name, flag] : victories) {
        MoviePlan movie = Plan(MovieFormat::QuickTime, 640, 480, 15, victorySeconds);
        movie.draw = [n = movie.frames, flag = flag](int i, RgbFrame& f) { DrawVictoryFrame(flag, i, n, f); };
        movie.sound = ComposeFanfare(victorySeconds, key, uint32_t(key));
        key += 2;
        movies.emplace_back(name, movie);
    }
    if (!WriteWholeFile(*cine / "intro.wav", synth::EncodeWav(ComposeIntroSound(introSeconds)), error)) return false;
    if (!WriteWholeFile(*cine / "credits.wav", synth::EncodeWav(ComposeCreditsSound(creditsSeconds)), error))
        return false;

    // Each movie is its own work: they are drawn and encoded side by side.
    std::vector<std::string> errors(movies.size());
    std::vector<std::thread> workers;
    for (size_t i = 0; i < movies.size(); ++i)
        workers.emplace_back([&, i] { EncodeMovie((*cine / movies[i].first).string(), movies[i].second, errors[i]); });
    for (std::thread& worker : workers) worker.join();
    for (size_t i = 0; i < movies.size(); ++i)
        if (!errors[i].empty()) {
            error = movies[i].first + ": " + errors[i];
            return false;
        }
    return true;
}

}  // namespace mkdata
