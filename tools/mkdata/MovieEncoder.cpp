/*
 * Turns a MoviePlan into a finished movie file: EncodeMovie opens a muxer and its encoders, then
 * has the plan's callback draw each picture, converts the RGB to the encoder's pixel format and
 * sends it on. Pictures and sound both go through Writer::Send, which moves packets from encoder
 * to muxer. Writer owns the libav objects, so an early return still frees them. libav fixes the
 * order: an encoder is opened before its stream is described, the header precedes packets, and
 * encoders are drained before the trailer.
 */
#include "MovieEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace mkdata {

namespace {

// A fixed palette: a 6 x 7 x 6 colour cube and four greys between its steps.
constexpr int kRedLevels = 6, kGreenLevels = 7, kBlueLevels = 6;

// Indices 0-251 count through the cube with blue fastest, then green, then red, and ToPalette must
// build its indices in the same order. Index 100 has red 100 / 42 = 2, green 100 / 6 % 7 = 2 and
// blue 100 % 6 = 4, which gives (102, 85, 204). The top byte is an opaque alpha.
uint32_t PaletteEntry(int index) {
    int r, g, b;
    if (index < kRedLevels * kGreenLevels * kBlueLevels) {
        r = (index / (kGreenLevels * kBlueLevels)) * 255 / (kRedLevels - 1);
        g = (index / kBlueLevels % kGreenLevels) * 255 / (kGreenLevels - 1);
        b = (index % kBlueLevels) * 255 / (kBlueLevels - 1);
    } else {
        r = g = b = 25 + (index - 252) * 51;
    }
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// With 6 levels, value 128 lies 2.51 steps up: thresholds 0-7 give level 2 and 8-15 give level 3,
// so a flat area averages out near the true shade. The threshold adds less than one whole step, so
// 0 and 255 come out undithered.
int Level(int value, int levels, int threshold) {
    // Ordered dither: the threshold decides which of the two nearest levels a pixel takes.
    const int scaled = value * (levels - 1) * 16 + (threshold * 2 + 1) * 255 / 2;
    return std::min(scaled / (255 * 16), levels - 1);
}

// Fills a PAL8 frame: plane 0 holds one index per pixel, in rows linesize apart (which may be more
// than the width), and plane 1 holds the 256 colours. The largest index made here is (5 * 7 + 6) *
// 6 + 5 = 251.
void ToPalette(RgbFrame& frame, AVFrame* out) {
    for (int y = 0; y < frame.height; ++y) {
        uint8_t* row = out->data[0] + size_t(y) * size_t(out->linesize[0]);
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t* p = frame.At(x, y);
            const int t = kBayer[y & 3][x & 3];
            row[x] = uint8_t((Level(p[0], kRedLevels, t) * kGreenLevels + Level(p[1], kGreenLevels, t)) * kBlueLevels +
                             Level(p[2], kBlueLevels, t));
        }
    }
    auto* palette = reinterpret_cast<uint32_t*>(out->data[1]);
    for (int i = 0; i < 256; ++i) palette[i] = PaletteEntry(i);
}

struct Writer {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool opened = false;

    // The output file is closed before the format context that holds its handle is freed. The
    // libav free calls accept null, so this works from whatever point EncodeMovie gave up.
    ~Writer() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            if (opened) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    int64_t frameTicks = 1;  // a picture's length in the video encoder's time base

    // Sends a frame (null to drain) and writes every packet it gives.
    bool Send(AVCodecContext* codec, AVStream* stream, AVFrame* input) {
        // The loop below empties the encoder until it asks for more input, so a later frame is not
        // refused for want of room.
        if (avcodec_send_frame(codec, input) < 0) return false;
        for (;;) {
            const int got = avcodec_receive_packet(codec, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return false;
            // Without a length the container may cut the last picture short.
            if (codec == video && packet->duration == 0) packet->duration = frameTicks;
            // The muxer may choose its own stream time base when the header is written, so packet
            // times are converted from the encoder's.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0) return false;
        }
    }
};

// Gives an opened encoder that the caller owns, or null with error set. The format context must
// exist already, since its flags decide where the codec headers go.
AVCodecContext* OpenVideo(Writer& w, const MoviePlan& plan, std::string& error) {
    const bool gif = plan.format == MovieFormat::Gif;
    const AVCodec* codec = avcodec_find_encoder(gif ? AV_CODEC_ID_GIF : AV_CODEC_ID_MPEG4);
    if (!codec) {
        error = "no video encoder";
        return nullptr;
    }
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = plan.width;
    c->height = plan.height;
    // GIF delays are in hundredths of a second.
    c->time_base = gif ? AVRational{1, 100} : AVRational{1, plan.fps};
    c->framerate = AVRational{plan.fps, 1};
    c->pix_fmt = gif ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_YUV420P;
    // A single thread and the bit-exact flag keep the encoded bytes from depending on the number
    // of cores.
    c->thread_count = 1;
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    if (!gif) {
        // A key frame at least once a second, and a constant quantizer of 3 in place of a target
        // bit rate.
        c->gop_size = plan.fps;
        c->flags |= AV_CODEC_FLAG_QSCALE;
        c->global_quality = FF_QP2LAMBDA * 3;
    }
    // Such containers keep the codec's setup data in the file header, not in the stream. The
    // encoder must know this before it is opened.
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, codec, nullptr) < 0) {
        avcodec_free_context(&c);
        error = "cannot open the video encoder";
        return nullptr;
    }
    return c;
}

AVCodecContext* OpenAudio(Writer& w, std::string& error) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (!codec) {
        error = "no sound encoder";
        return nullptr;
    }
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->sample_fmt = AV_SAMPLE_FMT_S16;
    c->sample_rate = synth::kRate;
    // One tick is one sample, so WriteSound can use a sample's index as its time.
    c->time_base = AVRational{1, synth::kRate};
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    av_channel_layout_copy(&c->ch_layout, &mono);
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    if (w.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, codec, nullptr) < 0) {
        avcodec_free_context(&c);
        error = "cannot open the sound encoder";
        return nullptr;
    }
    return c;
}

// Sends sound until upToSample is reached or the sound ends; written carries the position from
// call to call. Blocks are not cut at upToSample, so a call may run past it: from 0 with a limit
// of 2000 it writes 1024 + 1024 samples, and the next call goes on from 2048.
bool WriteSound(Writer& w, const synth::Buffer& sound, int64_t upToSample, int64_t& written) {
    constexpr int kBlock = 1024;
    while (written < upToSample && written < int64_t(sound.size())) {
        const int count = int(std::min<int64_t>(kBlock, int64_t(sound.size()) - written));
        AVFrame* f = av_frame_alloc();
        f->format = AV_SAMPLE_FMT_S16;
        f->sample_rate = synth::kRate;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        av_channel_layout_copy(&f->ch_layout, &mono);
        f->nb_samples = count;
        // The buffer's size is worked out from the format, channel layout and sample count, so
        // these are set first.
        if (av_frame_get_buffer(f, 0) < 0) {
            av_frame_free(&f);
            return false;
        }
        auto* out = reinterpret_cast<int16_t*>(f->data[0]);
        for (int i = 0; i < count; ++i)
            out[i] = int16_t(std::lround(std::clamp(sound[size_t(written + i)], -1.0f, 1.0f) * 32767.0f));
        f->pts = written;
        const bool ok = w.Send(w.audio, w.audioStream, f);
        av_frame_free(&f);
        if (!ok) return false;
        written += count;
    }
    return true;
}

}  // namespace

bool EncodeMovie(const std::string& path, const MoviePlan& plan, std::string& error) {
    if (plan.width < 2 || plan.height < 2 || plan.frames < 1 || plan.fps < 1 || !plan.draw) {
        error = "bad movie description";
        return false;
    }
    av_log_set_level(AV_LOG_ERROR);
    const bool gif = plan.format == MovieFormat::Gif;
    const std::string temp = path + ".tmp";
    Writer w;
    // The container is named outright because it cannot be told from the ".tmp" ending.
    if (avformat_alloc_output_context2(&w.format, nullptr, gif ? "gif" : "mov", temp.c_str()) < 0 || !w.format) {
        error = "no muxer";
        return false;
    }
    w.format->flags |= AVFMT_FLAG_BITEXACT;
    w.video = OpenVideo(w, plan, error);
    if (!w.video) return false;
    w.videoStream = avformat_new_stream(w.format, nullptr);
    // Copied after the encoder is opened, because opening it creates the setup data that the
    // container's header needs.
    avcodec_parameters_from_context(w.videoStream->codecpar, w.video);
    w.videoStream->time_base = w.video->time_base;
    const bool withSound = !gif && !plan.sound.empty();
    if (withSound) {
        w.audio = OpenAudio(w, error);
        if (!w.audio) return false;
        w.audioStream = avformat_new_stream(w.format, nullptr);
        avcodec_parameters_from_context(w.audioStream->codecpar, w.audio);
        w.audioStream->time_base = w.audio->time_base;
    }
    if (avio_open(&w.format->pb, temp.c_str(), AVIO_FLAG_WRITE) < 0) {
        error = "cannot write " + temp;
        return false;
    }
    w.opened = true;
    AVDictionary* options = nullptr;
    if (gif) av_dict_set(&options, "loop", "-1", 0);  // played once, not round and round
    const int header = avformat_write_header(w.format, &options);
    av_dict_free(&options);
    if (header < 0) {
        error = "cannot write the movie header";
        return false;
    }
    // Whole hundredths for GIF: 8 at 12 fps. The pictures' own times are worked out from the frame
    // number (0, 8, 16, 25), so the rounding does not build up.
    w.frameTicks = gif ? 100 / plan.fps : 1;
    w.frame = av_frame_alloc();
    w.packet = av_packet_alloc();
    w.frame->format = w.video->pix_fmt;
    w.frame->width = plan.width;
    w.frame->height = plan.height;
    if (av_frame_get_buffer(w.frame, 0) < 0) {
        error = "out of memory";
        return false;
    }
    if (!gif)
        w.scaler =
            sws_getContext(plan.width, plan.height, AV_PIX_FMT_RGB24, plan.width, plan.height, AV_PIX_FMT_YUV420P,
                           SWS_BICUBIC | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    RgbFrame picture;
    picture.width = plan.width;
    picture.height = plan.height;
    int64_t soundWritten = 0;
    for (int i = 0; i < plan.frames; ++i) {
        // Each picture starts out black, so the callback need not cover every pixel.
        picture.rgb.assign(size_t(plan.width) * size_t(plan.height) * 3, 0);
        plan.draw(i, picture);
        // The encoder may still hold a reference to the last picture's buffer; this gives the
        // frame a fresh one in that case.
        if (av_frame_make_writable(w.frame) < 0) return false;
        if (gif) {
            ToPalette(picture, w.frame);
            w.frame->pts = int64_t(i) * 100 / plan.fps;
        } else {
            const uint8_t* planes[1] = {picture.rgb.data()};
            const int pitches[1] = {plan.width * 3};
            sws_scale(w.scaler, planes, pitches, 0, plan.height, w.frame->data, w.frame->linesize);
            w.frame->pts = i;
        }
        if (!w.Send(w.video, w.videoStream, w.frame)) {
            error = "video encoding failed";
            return false;
        }
        // Sound follows up to the end of this picture, so the two streams advance together and the
        // muxer has little to hold back while interleaving.
        if (withSound && !WriteSound(w, plan.sound, int64_t(i + 1) * synth::kRate / plan.fps, soundWritten)) {
            error = "sound encoding failed";
            return false;
        }
    }
    // Sound that outlasts the pictures is written in full.
    if (withSound && !WriteSound(w, plan.sound, int64_t(plan.sound.size()), soundWritten)) return false;
    if (!w.Send(w.video, w.videoStream, nullptr) || (withSound && !w.Send(w.audio, w.audioStream, nullptr)) ||
        av_write_trailer(w.format) < 0) {
        error = "cannot finish " + path;
        return false;
    }
    // Closed before the rename, so that the file is complete under its final name and systems that
    // refuse to rename an open file do not fail here.
    avio_closep(&w.format->pb);
    w.opened = false;
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot rename " + temp;
        return false;
    }
    return true;
}

}  // namespace mkdata
