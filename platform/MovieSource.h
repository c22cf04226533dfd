// Between the movie files of the layer: a movie file read and decoded by libav, giving its
// pictures in order as RGB565 frames and its sound as 16-bit mono at the mixer's rate.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct AVFrame;
struct SwsContext;
struct SwrContext;

namespace platform_internal {

struct MovieFrame {
    int64_t startMs = 0;
    int64_t endMs = 0;
    std::vector<uint16_t> pixels;  // width x height, rows packed
};

class MovieSource {
public:
    struct Input;
    struct Decoder;
    MovieSource();
    ~MovieSource();
    bool Open(const std::string& path, std::string& error);
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool HasSound() const { return audio_ != nullptr; }

    // Reads on until a frame starting after untilMs is queued or the pictures end; sound read
    // on the way, and from a separate sound file up to untilMs, is handed to sink.
    using SoundSink = void (*)(const int16_t* samples, size_t count);
    void ReadUntil(int64_t untilMs, SoundSink sink);
    std::deque<MovieFrame>& Frames() { return frames_; }
    bool PicturesEnded() const { return videoEnded_; }
    bool SoundEnded() const { return !audio_ || audioEnded_; }

private:
    bool ReadPacket(Input& input, SoundSink sink);
    void TakeFrames(Decoder& decoder, SoundSink sink);
    void ConvertPicture(AVFrame* frame);
    void ConvertSound(AVFrame* frame, SoundSink sink);

    std::unique_ptr<Input> main_;
    std::unique_ptr<Input> soundFile_;  // the wave file beside a silent movie
    Decoder* video_ = nullptr;
    Decoder* audio_ = nullptr;
    SwsContext* scaler_ = nullptr;
    SwrContext* resampler_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int64_t defaultFrameMs_ = 100;
    int64_t soundMs_ = 0;  // how far the sound is read
    bool videoEnded_ = false;
    bool audioEnded_ = false;
    std::deque<MovieFrame> frames_;
    std::vector<int16_t> heldSound_;
};

}  // namespace platform_internal
