// Vertical sliders (volume and list scroll bars): a hotspot record whose rectangle is the
// 24-pixel thumb, moved along a track between top and bottom. Values are in the caller's units
// from 0 to (maximum - minimum); the step size is in hundredths of a pixel.
#pragma once

#include <cstdint>

constexpr int32_t kSliderThumbHeight = 24;

// steps := (maximum - minimum) / unit, 0 for a unit of 0; step size := the track's free length
// over the steps, 0 without steps.
void ComputeSliderSteps(int32_t* stepSize, int32_t* steps, int32_t maximum, int32_t minimum, int32_t top,
                        int32_t bottom, int32_t unit);
// The value the thumb of record index stands at: the step whose band holds the thumb's top,
// times unit. 0 for an index outside the current list, or a thumb outside every band.
int32_t SliderValueFromThumb(int32_t* stepSize, int32_t* steps, int32_t index, int32_t maximum, int32_t minimum,
                             int32_t top, int32_t bottom, int32_t unit);
// Puts the thumb's top at the mouse (no lower than bottom - 24), redraws it and answers its value.
int32_t ClickSlider(int32_t* stepSize, int32_t* steps, int32_t maximum, int32_t minimum, int32_t top, int32_t bottom,
                    int32_t index, int32_t unit);
// Places the thumb for value: at the top below 1, at the bottom once value + minimum reaches limit.
void SetSliderValue(int32_t* stepSize, int32_t* steps, int32_t maximum, int32_t minimum, int32_t top, int32_t bottom,
                    int32_t index, int32_t value, int32_t limit);
// While the left button holds the slider's record: the thumb follows the mouse within the track
// and *value takes its value.
void DragSlider(int32_t* value, int32_t* stepSize, int32_t* steps, int32_t maximum, int32_t minimum, int32_t top,
                int32_t bottom, int32_t index, int32_t unit);
