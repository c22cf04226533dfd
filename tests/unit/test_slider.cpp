// Vertical sliders: steps, the value a thumb stands at, and where a value puts the thumb.
#include <gtest/gtest.h>

#include "Drovak97.h"
#include "Hotspot.h"
#include "Slider.h"

namespace {

// Counts calls of the record's paint callback, which takes no user data and so needs a global to
// report through.
int gTrackPaints = 0;
void PaintTrack(int16_t) {
    ++gTrackPaints;
}

// A volume slider on a track from 100 to 348: range 0 to 100 in units of 10.
class SliderTest : public ::testing::Test {
protected:
    // The tests write to the mouse and redraw globals, and the drag test ends with the button
    // held, so each test relies on starting from these resets.
    void SetUp() override {
        ResetGameModes();
        ResetMainLoopState();
        gTrackPaints = 0;
        // The thumb is 24 pixels high and starts at the top of the track; its top can therefore
        // travel from 100 to 324.
        list_[0] = HotspotRecord{HS_ENABLED | HS_SHOWN | HS_CAPTURE | HS_DRAW_BEFORE,
                                 600,
                                 100,
                                 620,
                                 124,
                                 -1,
                                 -1,
                                 0,
                                 PaintTrack,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr};
        list_[1] = HotspotRecord{HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
        SetHotspotList(list_);
    }
    // The list is used in place, as ValueAt's direct writes to it show, so it must be detached
    // before the fixture that owns it goes away.
    void TearDown() override { SetHotspotList(nullptr); }

    // Moves the top edge alone; y2 goes stale, which does no harm because the value follows from
    // y1.
    int32_t ValueAt(int16_t thumbTop) {
        list_[0].y1 = thumbTop;
        return SliderValueFromThumb(&stepSize_, &steps_, 0, 100, 0, kTop, kBottom, 10);
    }

    static constexpr int32_t kTop = 100;
    static constexpr int32_t kBottom = 348;
    HotspotRecord list_[2];
    int32_t stepSize_ = -1, steps_ = -1;
};

// stepSize is in hundredths of a pixel. The travel is the track less the thumb: 348 - 100 - 24 =
// 224 pixels, over 10 steps 22.4, stored as 2240.
struct StepsCase {
    int32_t maximum, minimum, top, bottom, unit;
    int32_t steps, stepSize;
};

TEST_F(SliderTest, StepsAndStepSize) {
    const StepsCase cases[] = {
        {100, 0, 100, 348, 10, 10, 2240},                               // 22.4 pixels a step
        {120, 20, 0, 124, 10, 10, 1000},  {100, 0, 100, 348, 0, 0, 0},  // a unit of 0: no steps, not a division by zero
        {100, 0, 100, 348, 200, 0, 0},                                  // a unit wider than the range
        {100, 0, 100, 348, 1, 100, 224},
    };
    for (const StepsCase& c : cases) {
        ComputeSliderSteps(&stepSize_, &steps_, c.maximum, c.minimum, c.top, c.bottom, c.unit);
        EXPECT_EQ(steps_, c.steps) << c.maximum << "/" << c.unit;
        EXPECT_EQ(stepSize_, c.stepSize) << c.maximum << "/" << c.unit;
    }
}

// A value holds for half a step, 11.2 pixels, to either side of its exact position. Value 10
// stands at 122.4 and covers 112 to 133. The last band ends at 335.2, so 340 falls outside and
// gives 0, not 100.
TEST_F(SliderTest, ValueFromTheThumbsTop) {
    const struct {
        int16_t thumbTop;
        int32_t value;
    } cases[] = {
        {100, 0},  {111, 0},  {112, 10},  {133, 10},  {134, 20}, {145, 20},
        {156, 20}, {157, 30}, {324, 100}, {335, 100}, {340, 0},  // below the last band: no step holds it
    };
    for (const auto& c : cases) EXPECT_EQ(ValueAt(c.thumbTop), c.value) << "thumb at " << c.thumbTop;
    EXPECT_EQ(SliderValueFromThumb(&stepSize_, &steps_, 1, 100, 0, kTop, kBottom, 10), 0) << "the end record";
    EXPECT_EQ(SliderValueFromThumb(&stepSize_, &steps_, -1, 100, 0, kTop, kBottom, 10), 0);
    // This position gives 20 with a unit of 10, so the 0 expected here can come only from the unit
    // of 0.
    list_[0].y1 = 145;
    EXPECT_EQ(SliderValueFromThumb(&stepSize_, &steps_, 0, 100, 0, kTop, kBottom, 0), 0) << "no steps";
}

// Places the thumb in single units of 2.24 pixels: 50 gives 100 + 112 = 212. With a minimum of 10,
// the value 90 goes to the end at 324; by its distance alone it would stand at 301.
TEST_F(SliderTest, SetValuePlacesTheThumb) {
    const struct {
        int32_t value, minimum, limit;
        int16_t thumbTop;
    } cases[] = {
        {0, 0, 100, 100},                        // below 1: at the top
        {-5, 0, 100, 100},  {5, 0, 100, 111},    // top + 5 x 2.24
        {50, 0, 100, 212},  {100, 0, 100, 324},  // at the limit: bottom - 24
        {150, 0, 100, 324}, {90, 10, 100, 324},  // value + minimum reaches the limit
    };
    for (const auto& c : cases) {
        gRedrawNeeded = 0;
        SetSliderValue(&stepSize_, &steps_, 100 + c.minimum, c.minimum, kTop, kBottom, 0, c.value, c.limit);
        EXPECT_EQ(list_[0].y1, c.thumbTop) << "value " << c.value;
        EXPECT_EQ(list_[0].y2, c.thumbTop + kSliderThumbHeight);
        EXPECT_EQ(gRedrawNeeded, 1);
    }
    EXPECT_EQ(gTrackPaints, 7) << "the track is repainted under each new thumb";
    // The list ends at index 1, so the search must stop at the HS_END record and not read on to
    // index 5.
    SetSliderValue(&stepSize_, &steps_, 100, 0, kTop, kBottom, 5, 50, 100);
    EXPECT_EQ(gTrackPaints, 7) << "an index outside the list is refused";
}

TEST_F(SliderTest, ClickAndDragFollowTheMouseWithinTheTrack) {
    // The thumb's top goes exactly to the mouse and does not snap to its step, which would be at
    // 144.
    gMouseY = 145;
    EXPECT_EQ(ClickSlider(&stepSize_, &steps_, 100, 0, kTop, kBottom, 0, 10), 20);
    EXPECT_EQ(list_[0].y1, 145);
    // The thumb is held at 324 before the value is read; taken at 340 it would give 0 instead of
    // 100.
    gMouseY = 340;
    EXPECT_EQ(ClickSlider(&stepSize_, &steps_, 100, 0, kTop, kBottom, 0, 10), 100);
    EXPECT_EQ(list_[0].y1, 324);

    int32_t value = -1;
    gMouseY = 50;
    DragSlider(&value, &stepSize_, &steps_, 100, 0, kTop, kBottom, 0, 10);
    EXPECT_EQ(value, -1) << "the button is not held on the slider";
    // Dragging needs both: the button down and this slider's index as the active one.
    gLeftButtonDown = 1;
    gActiveButton = 0;
    DragSlider(&value, &stepSize_, &steps_, 100, 0, kTop, kBottom, 0, 10);
    EXPECT_EQ(list_[0].y1, kTop) << "kept on the track";
    EXPECT_EQ(value, 0);
    gMouseY = 600;
    DragSlider(&value, &stepSize_, &steps_, 100, 0, kTop, kBottom, 0, 10);
    EXPECT_EQ(list_[0].y1, kBottom - kSliderThumbHeight);
    EXPECT_EQ(value, 100);
}

}  // namespace
