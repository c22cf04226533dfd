// Vertical sliders: a hotspot record whose rectangle is the 24-pixel thumb, moved along a track.
#include "Slider.h"

#include <algorithm>

#include "Drovak97.h"
#include "Frame.h"
#include "Hotspot.h"

// Converts between the position of a slider's thumb and the value it stands for.
// ComputeSliderSteps spreads the steps over the track, SliderValueFromThumb finds the step nearest
// the thumb, and the click, drag and set routines move the thumb. These three repaint the track,
// then move the record's rectangle, then draw the button. The position lives only in the hotspot
// record; values and steps go back to the caller.
static bool IsSliderRecord(int32_t index) {
    return gHotspotList && index >= 0 && index < gHotspotCount;
}

void ComputeSliderSteps(int32_t* stepSize, int32_t* steps, int32_t maximum, int32_t minimum, int32_t top,
                        int32_t bottom, int32_t unit) {
    // A unit of 0 is a slider without steps, not a division by zero.
    const int64_t count = unit > 0 ? (int64_t(maximum) - minimum) / unit : 0;
    // The thumb's own height is not free track. For values 0 to 100 in units of 1 on a track from
    // 50 to 274, 200 pixels are left over 100 steps: a step size of 200, or 2 pixels.
    const int64_t size = count < 1 ? 0 : (int64_t(bottom) - top - kSliderThumbHeight) * 100 / count;
    *steps = static_cast<int32_t>(std::clamp<int64_t>(count, 0, INT32_MAX));
    *stepSize = static_cast<int32_t>(std::clamp<int64_t>(size, INT32_MIN, INT32_MAX));
}

// Step k's band: the pixels its thumb top stands for, half a step either side.
static int64_t BandLow(int64_t stepSize, int64_t k, int32_t top) {
    // With top 50 and a step size of 200, step 3 begins at 50 + (600 - 100) / 100 = 55.
    return std::max<int64_t>(top, top + (stepSize * k - stepSize / 2) / 100);
}
// The same step ends at 50 + (600 + 100) / 100 = 57, where step 4 begins. The search takes the
// lower step for a shared pixel.
static int64_t BandHigh(int64_t stepSize, int64_t k, int32_t top, int32_t bottom) {
    return std::min<int64_t>(bottom, top + (stepSize * k + stepSize / 2) / 100);
}

int32_t SliderValueFromThumb(int32_t* stepSize, int32_t* steps, int32_t index, int32_t maximum, int32_t minimum,
                             int32_t top, int32_t bottom, int32_t unit) {
    if (!IsSliderRecord(index)) return 0;
    ComputeSliderSteps(stepSize, steps, maximum, minimum, top, bottom, unit);
    if (*steps == 0) return 0;
    const int32_t thumb = gHotspotList[index].y1;
    // The bands rise with k: the first that reaches the thumb is the only candidate.
    int64_t low = 0, high = *steps;
    while (low < high) {
        const int64_t mid = (low + high) / 2;
        if (BandHigh(*stepSize, mid, top, bottom) >= thumb) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    // The search can end on the last step without having tested it, so both ends of the band are
    // checked here.
    if (BandHigh(*stepSize, low, top, bottom) < thumb || BandLow(*stepSize, low, top) > thumb) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(low * unit, INT32_MIN, INT32_MAX));
}

static void PlaceThumb(HotspotRecord& record, int32_t thumbTop) {
    // The limits keep both edges within 16 bits: the top may reach 32743, which puts the lower
    // edge at 32767.
    record.y1 = static_cast<int16_t>(std::clamp(thumbTop, -0x8000, 0x7FFF - kSliderThumbHeight));
    record.y2 = static_cast<int16_t>(record.y1 + kSliderThumbHeight);
}

static void RepaintTrack(int32_t index) {
    HotspotRecord& record = gHotspotList[index];
    if (record.onDrawBefore) record.onDrawBefore(static_cast<int16_t>(index));
}

int32_t ClickSlider(int32_t* stepSize, int32_t* steps, int32_t maximum, int32_t minimum, int32_t top, int32_t bottom,
                    int32_t index, int32_t unit) {
    if (!IsSliderRecord(index)) return 0;
    RepaintTrack(index);
    int32_t thumbTop = gMouseY;
    if (thumbTop + kSliderThumbHeight > bottom) thumbTop = bottom - kSliderThumbHeight;
    PlaceThumb(gHotspotList[index], thumbTop);
    // The value is read from the record, so the thumb has to be placed first.
    const int32_t value = SliderValueFromThumb(stepSize, steps, index, maximum, minimum, top, bottom, unit);
    DrawButton(static_cast<int16_t>(index));
    return value;
}

void DragSlider(int32_t* value, int32_t* stepSize, int32_t* steps, int32_t maximum, int32_t minimum, int32_t top,
                int32_t bottom, int32_t index, int32_t unit) {
    // Without a drag on this very record *value keeps what it had, so the call may be repeated
    // freely.
    if (!gLeftButtonDown || gActiveButton != index || !IsSliderRecord(index)) return;
    RepaintTrack(index);
    int32_t thumbTop = std::max<int32_t>(gMouseY, top);
    // On a track shorter than the thumb, top wins over bottom.
    if (thumbTop + kSliderThumbHeight > bottom) thumbTop = std::max(top, bottom - kSliderThumbHeight);
    PlaceThumb(gHotspotList[index], thumbTop);
    *value = SliderValueFromThumb(stepSize, steps, index, maximum, minimum, top, bottom, unit);
    DrawButton(static_cast<int16_t>(index));
    gRedrawNeeded = 1;
}

void SetSliderValue(int32_t* stepSize, int32_t* steps, int32_t maximum, int32_t minimum, int32_t top, int32_t bottom,
                    int32_t index, int32_t value, int32_t limit) {
    if (!IsSliderRecord(index)) return;
    RepaintTrack(index);
    ComputeSliderSteps(stepSize, steps, maximum, minimum, top, bottom, 1);
    int64_t thumbTop = top;
    // The end position is set directly because the step size is rounded down: 200 pixels over 150
    // steps give 133, and 150 * 133 / 100 reaches only 199.
    if (value >= 1) {
        thumbTop =
            int64_t(value) + minimum < limit ? top + int64_t(value) * *stepSize / 100 : bottom - kSliderThumbHeight;
    }
    PlaceThumb(gHotspotList[index], static_cast<int32_t>(std::clamp<int64_t>(thumbTop, INT32_MIN, INT32_MAX)));
    DrawButton(static_cast<int16_t>(index));
    gRedrawNeeded = 1;
}
