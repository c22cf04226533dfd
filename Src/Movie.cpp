// Movies.
#include "Movie.h"

#include "Debug.h"
#include "Draw.h"
#include "Drovak97.h"
#include "Gamefile.h"
#include "Gui.h"
#include "Init.h"
#include "Music.h"
#include "Pending.h"
#include "platform/Movie.h"

// Plays a film in the modal MODE_MOVIE and returns when it ends or is stopped. PlayMovie silences
// the music, turns a name into a path and calls PlayQuickTimeMovie, which switches mode, runs the
// film and switches back. The loop in PlayOpenMovie and the handler MovieWndProc share
// gMoviePlaying: the handler clears it to end the loop. InitQuickTime must have succeeded first,
// or no film is opened.
bool gMoviesReady = false;
uint8_t gMoviePlaying = 0;
HotspotRecord gMovieHotspots[2] = {
    {HS_ENABLED, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {

// A close asked for while a movie plays is kept for after it, so it is not lost.
bool sCloseAfterMovie = false;

void PlayOpenMovie(Movie* movie) {
    // Centres on the 800 by 600 screen: a film of 320 by 240 gets left 400 - 160 = 240 and top 300
    // - 120 = 180.
    const int32_t left = 400 - MovieWidth(movie) / 2;
    const int32_t top = 300 - MovieHeight(movie) / 2;
    FlipToGDI();
    ClearSurface(gBackBuffer, 0);
    ClearSurface(gPrimarySurface, 0);
    PresentFront();
    MovieStart(movie);
    gMoviePlaying = 1;
    while (gMoviePlaying) {
        if (MovieIdle(movie, gPrimarySurface, left, top)) PresentFront();
        // Input reaches MovieWndProc from here, so a key or click can clear gMoviePlaying in
        // mid-film.
        PumpMessagesNoDraw();
        if (MovieDone(movie)) gMoviePlaying = 0;
        // The desktop gives the processor back between frames; the headless clock is virtual.
        if (gMoviePlaying && !IsHeadless()) SleepMs(2);
    }
    DebugPrint("movie stopped after %d frames \n", MovieFramesShown(movie));
}

}  // namespace

bool InitQuickTime() {
    if (!MovieSystemInit()) {
        DebugPrint("ERROR : QuickTime Could Not InitializeQTML  not available \n");
        return false;
    }
    if (!gPrimarySurface) DebugPrint("ERROR : Could not set QuickTime drirect draw primary surface \n");
    gMoviesReady = true;
    return true;
}

int32_t PlayMovie(const char* name) {
    StopMusic();
    char path[kPathMax];
    if (name && MakeCinePath(name, path)) PlayQuickTimeMovie(path);
    RequestRedraw(true);
    return 1;
}

int32_t PlayQuickTimeMovie(const char* path) {
    SetGameMode(MODE_MOVIE, false);
    DebugPrint("Play Movie %s \n", path);
    if (gMoviesReady) {
        std::string error;
        Movie* movie = MovieOpen(path, &error);
        if (movie) {
            PlayOpenMovie(movie);
            MovieClose(movie);
        } else {
            DebugPrint("could not open movie %s \n", path);
        }
    }
    // Runs also when no film was opened, so the mode set above is undone in that case too.
    gMoviePlaying = 0;
    RestorePreviousGameMode();
    RequestRedraw(true);
    if (sCloseAfterMovie) {
        // Cleared before posting, so a later film does not repeat the close. The earlier mode is
        // back by now, so MovieWndProc does not hold the message back again.
        sCloseAfterMovie = false;
        Msg close;
        close.type = MSG_CLOSE;
        PostMsg(close);
    }
    return 1;
}

void EnterMovieMode() {
    SetHotspotList(gMovieHotspots);
}

int32_t MovieWndProc(const Msg& msg) {
    switch (msg.type) {
        case MSG_KEYDOWN:
            if (msg.wParam == KEY_ESCAPE) gMoviePlaying = 0;
            if (msg.wParam == KEY_F12) EndGame(__LINE__, "Movie");
            break;
        case MSG_LBUTTONUP:
        case MSG_RBUTTONUP:
            gMoviePlaying = 0;
            break;
        case MSG_CLOSE:
            sCloseAfterMovie = true;
            gMoviePlaying = 0;
            break;
        case MSG_PAINT:
            PresentFront();
            break;
        default:
            break;
    }
    return 0;
}
