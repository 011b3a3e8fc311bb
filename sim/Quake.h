// Ground shaking of a running test: the anchors' displacement for a step.
#pragma once
#include <cstdint>

#include "base/Point.h"

class MathTables;

// The offset at stepCount for a level's shaking amplitude. Zero up to step
// 1024, grows over 256 steps, holds until step 2048, gone from step 2304.
// The caller decides whether a test is running (no shaking otherwise).
Vec2 QuakeOffsetFor(const MathTables& tables, int32_t stepCount, int32_t amplitude);
