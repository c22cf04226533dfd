/*
 * Collects a set's frames by index and hands them over once complete. The frames and their filled
 * flags run in parallel, and the first frame put at an index stays. Indexes past the end are only
 * noted while drawing; Finish turns the first of them, or else the first hole, into an error. Real
 * art goes in first, then any spares, then Finish.
 */
#include "ArtFrames.h"

namespace mkdata {

ArtFrames::ArtFrames(uint32_t count) : frames_(count), filled_(count, false) {}

void ArtFrames::Put(uint32_t index, const art::Canvas& canvas)
{
    if (index >= frames_.size()) {
        outOfRange_.push_back(index);
        return;
    }
    if (!filled_[index])
        Put(index, canvas.ToFrame());
}

void ArtFrames::Put(uint32_t index, S16Frame frame)
{
    if (index >= frames_.size()) {
        outOfRange_.push_back(index);
        return;
    }
    if (filled_[index])
        return;
    frames_[index] = std::move(frame);
    filled_[index] = true;
}

void ArtFrames::PutButton(uint32_t frame, uint32_t normal, uint32_t lit, uint32_t disabled,
                          const std::function<art::Canvas(art::Look)>& paint)
{
    const struct {
        uint32_t offset;
        art::Look look;
    } looks[] = {{normal, art::Look::Normal}, {lit, art::Look::Lit}, {disabled, art::Look::Disabled}};
    // With strides 8, 16 and 0, button 3 fills frames 11, 19 and 3. The range test must precede
    // the filled_ lookup.
    for (const auto& entry : looks) {
        const uint32_t index = frame + entry.offset;
        if (index >= frames_.size())
            outOfRange_.push_back(index);
        else if (!filled_[index])
            Put(index, paint(entry.look));
    }
}

art::Canvas SparePlate(int width, int height)
{
    art::Canvas c(width, height);
    art::PaintButtonFace(c, c.Bounds(), art::Look::Disabled, art::ButtonFace(art::Look::Disabled, art::pal::kBrass));
    return c;
}

// Call it after the real art: later puts on these frames are ignored.
void ArtFrames::FillSpares(int width, int height)
{
    for (uint32_t i = 0; i < frames_.size(); ++i)
        if (!filled_[i])
            Put(i, SparePlate(width, height));
}

bool ArtFrames::Finish(std::vector<S16Frame>& out, std::string& error)
{
    if (!outOfRange_.empty()) {
        error = "frame " + std::to_string(outOfRange_.front()) + " lies past the set's " +
                std::to_string(frames_.size()) + " frames";
        return false;
    }
    for (uint32_t i = 0; i < frames_.size(); ++i) {
        if (!filled_[i]) {
            error = "frame " + std::to_string(i) + " was never drawn";
            return false;
        }
    }
    // Moves the frames out, so a successful Finish ends the set's use.
    out = std::move(frames_);
    return true;
}

}  // namespace mkdata
