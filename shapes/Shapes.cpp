// The shape library's state: the display format it converts to and the header copy area.
#include "Shapes.h"

ShapeHeader gShapeHeaders[kMaxShapeFrames];
uint32_t gShapeIs555 = 0;
uint16_t gShapeColorKey = kShapeKey565;
ShapeTraceFn gShapeTrace = nullptr;

bool InitShapeLib(uint32_t is555, uint16_t colorKey) {
    gShapeIs555 = is555 ? 1 : 0;
    gShapeColorKey = colorKey;
    return true;
}
