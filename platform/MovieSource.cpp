// Reading a movie with libavformat and libavcodec: pictures into RGB565 with libswscale, sound
// into the mixer's format with libswresample.
#include "MovieSource.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <filesystem>

#include "Platform.h"
#include "Sound.h"

namespace platform_internal {

namespace {

// Caps a queued picture at 4096 x 4096 x 2 bytes, which is 32 MiB.
constexpr int32_t kMaxMovieSide = 4096;

// Rounds to the nearest millisecond: 3003 ticks of 1/90000 s are 33.37 ms and give 33.
int64_t ToMs(int64_t ts, AVRational base) {
    return av_rescale_q(ts, base, AVRational{1, 1000});
}

}  // namespace

// Owns its codec context, while stream points into the AVFormatContext and must not be used after
// that is closed.
struct MovieSource::Decoder {
    AVCodecContext* context = nullptr;
    AVStream* stream = nullptr;
    int64_t startMs = 0;
    ~Decoder() { avcodec_free_context(&context); }
};

struct MovieSource::Input {
    AVFormatContext* format = nullptr;
    std::unique_ptr<Decoder> video;
    std::unique_ptr<Decoder> audio;
    bool ended = false;
    // The decoders go first because their stream pointers belong to format. After a failed open
    // format is null and there is nothing to close.
    ~Input() {
        video.reset();
        audio.reset();
        if (format) avformat_close_input(&format);
    }
};

MovieSource::MovieSource() = default;

MovieSource::~MovieSource() {
    sws_freeContext(scaler_);
    swr_free(&resampler_);
}

// Fills out only when every step succeeds. On failure the half-built decoder frees its context and
// out stays null, and that null is how Open learns that a stream kind is absent or cannot be
// decoded.
static bool OpenDecoder(AVFormatContext* format, AVMediaType type, std::unique_ptr<MovieSource::Decoder>& out) {
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (index < 0 || !codec) return false;
    auto decoder = std::make_unique<MovieSource::Decoder>();
    decoder->stream = format->streams[index];
    decoder->context = avcodec_alloc_context3(codec);
    if (!decoder->context) return false;
    if (avcodec_parameters_to_context(decoder->context, decoder->stream->codecpar) < 0) return false;
    // With one thread the decoder works inside the caller's own calls and adds no delay of frame
    // threading.
    decoder->context->thread_count = 1;
    if (avcodec_open2(decoder->context, codec, nullptr) < 0) return false;
    const int64_t start = decoder->stream->start_time;
    // ConvertPicture subtracts this, so that a stream whose first timestamp is not zero still
    // begins at 0 on the movie's clock.
    decoder->startMs = start == AV_NOPTS_VALUE ? 0 : ToMs(start, decoder->stream->time_base);
    out = std::move(decoder);
    return true;
}

static MovieSource::Input* OpenMovieInput(const std::string& path, std::string& error) {
    auto input = std::make_unique<MovieSource::Input>();
    if (avformat_open_input(&input->format, path.c_str(), nullptr, nullptr) < 0) {
        error = "cannot read " + path;
        return nullptr;
    }
    if (avformat_find_stream_info(input->format, nullptr) < 0) {
        error = "no streams in " + path;
        return nullptr;
    }
    // Neither result is checked here: Open refuses a main file without video, and a sound file
    // needs only its audio.
    OpenDecoder(input->format, AVMEDIA_TYPE_VIDEO, input->video);
    OpenDecoder(input->format, AVMEDIA_TYPE_AUDIO, input->audio);
    return input.release();
}

bool MovieSource::Open(const std::string& requested, std::string& error) {
    const std::string path = ResolvePath(requested);
    if (!FileExists(path)) {
        error = "no file " + requested;
        return false;
    }
    main_.reset(OpenMovieInput(path, error));
    if (!main_) return false;
    if (!main_->video) {
        error = "no picture in " + requested;
        return false;
    }
    // video_ and audio_ only borrow from main_ or soundFile_. ReadPacket and TakeFrames compare
    // against them to tell which decoders are in use.
    video_ = main_->video.get();
    width_ = video_->context->width;
    height_ = video_->context->height;
    if (width_ < 1 || height_ < 1 || width_ > kMaxMovieSide || height_ > kMaxMovieSide) {
        error = "picture size out of range in " + requested;
        return false;
    }
    const AVRational rate = video_->stream->avg_frame_rate;
    // Used for pictures that carry no duration. A rate of 30000/1001 gives 1000 * 1001 / 30000 =
    // 33 ms; an unknown rate leaves the preset 100 ms.
    if (rate.num > 0 && rate.den > 0) defaultFrameMs_ = std::clamp<int64_t>(1000 * rate.den / rate.num, 1, 1000);

    if (main_->audio) {
        audio_ = main_->audio.get();
    } else {
        // A silent format (a GIF) may have its sound in a wave file of the same name.
        std::filesystem::path sound(path);
        sound.replace_extension(".wav");
        std::string ignored;
        if (FileExists(ResolvePath(sound.string())))
            soundFile_.reset(OpenMovieInput(ResolvePath(sound.string()), ignored));
        // If the wave file cannot be opened or decoded, audio_ stays null and the movie is simply
        // silent.
        if (soundFile_ && soundFile_->audio) audio_ = soundFile_->audio.get();
    }
    if (audio_) {
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        AVCodecContext* c = audio_->context;
        // Converts whatever the decoder yields to the mixer's form: one channel, 16-bit, at
        // kSoundRate.
        if (swr_alloc_set_opts2(&resampler_, &mono, AV_SAMPLE_FMT_S16, kSoundRate, &c->ch_layout, c->sample_fmt,
                                c->sample_rate, 0, nullptr) < 0 ||
            swr_init(resampler_) < 0) {
            // With audio_ null, HasSound is false, SoundEnded is true and ReadPacket skips the
            // sound packets, so nothing waits for sound that cannot come.
            swr_free(&resampler_);
            audio_ = nullptr;  // the movie plays on without its sound
        }
    }
    // Source and target have the same size; only the pixel format changes.
    scaler_ = sws_getContext(width_, height_, video_->context->pix_fmt, width_, height_, AV_PIX_FMT_RGB565, SWS_POINT,
                             nullptr, nullptr, nullptr);
    if (!scaler_) {
        error = "cannot convert the pictures of " + requested;
        return false;
    }
    // A file may look like a movie and still hold no picture that decodes.
    ReadUntil(0, nullptr);
    // ReadUntil stops without a frame only when the pictures have ended, so an empty queue here
    // means that none decoded. Sound met on the way waits in heldSound_.
    if (frames_.empty()) {
        error = "no picture decodes in " + requested;
        return false;
    }
    return true;
}

// Appends one picture to frames_. The size test guards the conversion below, since scaler_ and the
// pixel buffer are both laid out for width_ x height_.
void MovieSource::ConvertPicture(AVFrame* frame) {
    if (frame->width != width_ || frame->height != height_) return;  // a size change mid-movie is not shown
    MovieFrame out;
    int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) {
        out.startMs = frames_.empty() ? 0 : frames_.back().endMs;
    } else {
        // With a stream start of 500 ms, a picture stamped 533 ms starts at 33 ms.
        out.startMs = ToMs(pts, video_->stream->time_base) - video_->startMs;
    }
    // A missing duration, or one that rounds down to 0 ms, falls back to defaultFrameMs_, so each
    // frame ends after it starts.
    int64_t length = frame->pkt_duration > 0 ? ToMs(frame->pkt_duration, video_->stream->time_base) : 0;
    out.endMs = out.startMs + (length > 0 ? length : defaultFrameMs_);
    out.pixels.resize(size_t(width_) * size_t(height_));
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(out.pixels.data()), nullptr, nullptr, nullptr};
    // RGB565 is a single plane of two bytes a pixel without padding: a width of 320 gives a pitch
    // of 640 bytes.
    int pitches[4] = {width_ * 2, 0, 0, 0};
    sws_scale(scaler_, frame->data, frame->linesize, 0, height_, planes, pitches);
    frames_.push_back(std::move(out));
}

void MovieSource::ConvertSound(AVFrame* frame, SoundSink sink) {
    if (!resampler_) return;
    // This is an upper bound that includes samples the resampler still holds. The count really
    // written is got, and only that many are passed on.
    const int room = swr_get_out_samples(resampler_, frame->nb_samples);
    if (room <= 0) return;
    std::vector<int16_t> samples(static_cast<size_t>(room));
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(samples.data())};
    const int got =
        swr_convert(resampler_, out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (got <= 0) return;
    // Counts converted samples, not packet timestamps. ReadUntil compares this with untilMs to
    // decide how far to read a separate sound file.
    soundMs_ += int64_t(got) * 1000 / kSoundRate;
    if (sink)
        sink(samples.data(), size_t(got));
    else
        heldSound_.insert(heldSound_.end(), samples.begin(), samples.begin() + got);
}

// Empties the decoder after each packet. One packet may give no frame or several, and a decoder
// left full would refuse the next packet.
void MovieSource::TakeFrames(Decoder& decoder, SoundSink sink) {
    AVFrame* frame = av_frame_alloc();
    if (!frame) return;
    while (avcodec_receive_frame(decoder.context, frame) == 0) {
        if (&decoder == video_)
            ConvertPicture(frame);
        else
            ConvertSound(frame, sink);
        av_frame_unref(frame);
    }
    av_frame_free(&frame);
}

// One packet of input, to its decoder. false once the input has nothing more.
bool MovieSource::ReadPacket(Input& input, SoundSink sink) {
    if (input.ended) return false;
    AVPacket* packet = av_packet_alloc();
    if (!packet) return false;
    const bool got = av_read_frame(input.format, packet) >= 0;
    // Only decoders in use are fed; packets of other streams are dropped. At the end of input,
    // each decoder in use gets the null packet that makes it give up its last frames.
    for (Decoder* decoder : {input.video.get(), input.audio.get()}) {
        if (!decoder || (decoder != video_ && decoder != audio_)) continue;
        if (!got) {
            avcodec_send_packet(decoder->context, nullptr);  // drain what the decoder holds
        } else if (packet->stream_index == decoder->stream->index) {
            avcodec_send_packet(decoder->context, packet);
        } else {
            continue;
        }
        TakeFrames(*decoder, sink);
    }
    av_packet_free(&packet);
    if (!got) {
        // The end is marked only after the drained frames were taken, so whoever sees videoEnded_
        // also finds the last pictures queued. The extra test of audio_ matters for a silent
        // movie, where both pointers are null and would compare equal.
        input.ended = true;
        if (input.video.get() == video_) videoEnded_ = true;
        if (input.audio.get() == audio_ && audio_) audioEnded_ = true;
    }
    return got;
}

// Pictures are read one frame past untilMs: with frames at 0, 33 and 67 ms, ReadUntil(40) stops
// once the one at 67 is queued.
void MovieSource::ReadUntil(int64_t untilMs, SoundSink sink) {
    // Sound read before anyone listened (while the first picture was checked) goes first.
    if (sink && !heldSound_.empty()) {
        sink(heldSound_.data(), heldSound_.size());
        heldSound_.clear();
    }
    while (!videoEnded_ && (frames_.empty() || frames_.back().startMs <= untilMs)) ReadPacket(*main_, sink);
    // Sound inside the movie arrives between its pictures and needs no loop of its own. A separate
    // file is read until its sound passes untilMs; at 0 that still reads the first packets,
    // because soundMs_ starts at 0.
    if (soundFile_ && audio_ == soundFile_->audio.get())
        while (!audioEnded_ && soundMs_ <= untilMs) ReadPacket(*soundFile_, sink);
}

}  // namespace platform_internal
