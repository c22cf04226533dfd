// Playing a movie: its clock, the frame due at each idle call, clipped drawing into the target
// and the sound handed to the mixer a little ahead of the picture.
#include "Movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstring>

#include "MovieSource.h"
#include "Platform.h"
#include "SoundInternal.h"

using namespace platform_internal;

namespace {

// Sound is read this far ahead of the picture so that the mixer never runs dry.
constexpr int64_t kReadAheadMs = 300;
// A sound track longer than its pictures is not waited for beyond this.
constexpr int64_t kSoundTailMs = 2000;

// Plays a movie through repeated MovieIdle calls. MovieOpen hands out a Movie, MovieStart sets its
// clock, each MovieIdle reads ahead, queues sound, draws the newest due frame and decides whether
// playback is over, and MovieClose frees it. Frame times are compared with the milliseconds passed
// since MovieStart. Sound goes to the backend that is current at that moment, and a movie also
// plays without one.
void QueueSound(const int16_t* samples, size_t count) {
    if (SoundBackend* mixer = CurrentSoundBackend()) mixer->MovieSoundQueue(samples, count);
}

// Copies only the part that lies on the target. A frame 100 wide at left -20 gives x0 = 0 and x1 =
// 80 on an 800 wide surface: each row skips 20 source pixels and copies 80.
void DrawClipped(const MovieFrame& frame, int32_t width, int32_t height, Surface* target, int32_t left, int32_t top) {
    SurfaceDesc desc;
    if (GetSurfaceDesc(target, desc) != SurfResult::Ok) return;
    const int32_t x0 = std::max(0, left), y0 = std::max(0, top);
    const int32_t x1 = std::min(desc.width, left + width), y1 = std::min(desc.height, top + height);
    if (x0 >= x1 || y0 >= y1) return;
    uint16_t* pixels = nullptr;
    int32_t pitch = 0;
    // If the lock fails, the picture is skipped, yet MovieIdle still counts the frame, so timing
    // does not depend on the surface.
    if (LockSurface(target, &pixels, &pitch) != SurfResult::Ok) return;
    for (int32_t y = y0; y < y1; ++y) {
        const uint16_t* from = frame.pixels.data() + size_t(y - top) * size_t(width) + size_t(x0 - left);
        // The pitch is in bytes, so the row is found on a byte pointer before x0 is added in
        // pixels. Source rows are packed, width pixels each.
        uint16_t* to = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch)) + x0;
        std::memcpy(to, from, size_t(x1 - x0) * 2);
    }
    UnlockSurface(target);
}

}  // namespace

struct Movie {
    MovieSource source;
    bool started = false;
    // True only after MovieSoundBegin, so MovieClose ends the mixer's movie sound only if this
    // movie began it.
    bool soundOn = false;
    uint32_t startMs = 0;
    // When the last shown frame's time runs out; the movie is not done before then.
    int64_t shownEndMs = 0;
    int32_t framesShown = 0;
    bool done = false;
};

bool MovieSystemInit() {
    av_log_set_level(AV_LOG_FATAL);
    return av_find_input_format("gif") && av_find_input_format("mov") && avcodec_find_decoder(AV_CODEC_ID_GIF);
}

// The caller owns the result and gives it back through MovieClose. On failure it is null, and
// error, which may be null, receives the reason.
Movie* MovieOpen(const std::string& path, std::string* error) {
    auto movie = std::make_unique<Movie>();
    std::string reason;
    if (!movie->source.Open(path, reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    return movie.release();
}

void MovieClose(Movie* movie) {
    if (!movie) return;
    if (movie->soundOn)
        if (SoundBackend* mixer = CurrentSoundBackend()) mixer->MovieSoundEnd();
    delete movie;
}

int32_t MovieWidth(const Movie* movie) {
    return movie ? movie->source.Width() : 0;
}

int32_t MovieHeight(const Movie* movie) {
    return movie ? movie->source.Height() : 0;
}

bool MovieHasSound(const Movie* movie) {
    return movie && movie->source.HasSound();
}

void MovieStart(Movie* movie) {
    // A second start is ignored, so the clock is not set back in mid-play.
    if (!movie || movie->started) return;
    movie->started = true;
    movie->startMs = GetTickMs();
    SoundBackend* mixer = CurrentSoundBackend();
    if (mixer && movie->source.HasSound()) {
        mixer->MovieSoundBegin();
        movie->soundOn = true;
    }
}

// Returns true when a new frame came up. False may just mean that the current one stays on;
// MovieDone tells whether the movie is over.
bool MovieIdle(Movie* movie, Surface* target, int32_t left, int32_t top) {
    if (!movie || !movie->started || movie->done) return false;
    const int64_t now = int64_t(GetTickMs() - movie->startMs);
    movie->source.ReadUntil(now + kReadAheadMs, movie->soundOn ? QueueSound : nullptr);
    auto& frames = movie->source.Frames();
    // The latest frame whose time has come; those it passed over are dropped unseen.
    bool drew = false;
    while (!frames.empty() && frames.front().startMs <= now) {
        MovieFrame frame = std::move(frames.front());
        frames.pop_front();
        // At 250 ms with frames starting at 100, 200 and 300, the first is dropped, the second is
        // drawn and the third stays queued.
        if (!frames.empty() && frames.front().startMs <= now) continue;
        if (target) DrawClipped(frame, movie->source.Width(), movie->source.Height(), target, left, top);
        movie->shownEndMs = frame.endMs;
        ++movie->framesShown;
        drew = true;
    }
    if (movie->source.PicturesEnded() && frames.empty() && now >= movie->shownEndMs) {
        SoundBackend* mixer = CurrentSoundBackend();
        const bool soundLeft =
            movie->soundOn && mixer && (!movie->source.SoundEnded() || mixer->MovieSoundPending() > 0);
        // With the last picture ending at 5000 ms, sound still pending can hold the movie open
        // until 7000 ms and no longer.
        if (!soundLeft || now >= movie->shownEndMs + kSoundTailMs) movie->done = true;
    }
    return drew;
}

bool MovieDone(const Movie* movie) {
    // Null counts as done, so a loop waiting for the end does not hang on a movie that failed to
    // open.
    return !movie || movie->done;
}

int32_t MovieFramesShown(const Movie* movie) {
    return movie ? movie->framesShown : 0;
}
