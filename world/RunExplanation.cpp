// The result panel's reason: which text and which number, by the rule in the header.
#include "world/RunExplanation.h"

#include "base/Wrap32.h"
#include "files/Text.h"
#include "files/TextIds.h"
#include "sim/Structure.h"
#include "world/Map.h"
#include "world/TestRun.h"
#include "world/Train.h"
#include "world/World.h"

namespace {
const int32_t kMetreShift = 10;   // 1024 world units (2 pixels) to the metre

RunExplanation Line(int32_t textId) { return RunExplanation{textId, 0, 0, 0}; }
RunExplanation Line(int32_t textId, int32_t number, bool inTenths) {
    return RunExplanation{textId, number, 1, (uint8_t)(inTenths ? 1 : 0)};
}

// The first derailment the train noted; one set by hand (a car's middle
// marked off the rails without a step) is told by the first such car.
Derailment FirstDerailment(const Train& train) {
    if (train.derailment.car >= 0) return train.derailment;
    for (int32_t i = 0; i < Train::kCarCount; i++) {
        if (train.cars[i].middleOff) return Derailment{i, train.cars[i].middle, 0, 0};
    }
    return Derailment{-1, {0, 0}, 0, 0};
}
}  // namespace

RunExplanation ExplainRun(const World& world) {
    const TestRun* run = world.run;
    if (!run) return Line(0);
    const Verdict verdict = run->Judge();
    if (verdict.state == RunState::kPassed)
        return Line(verdict.reason == RunReason::kTargetReached ? kTextReasonTowerReached : kTextReasonTrainCrossed);
    if (verdict.state != RunState::kFailed) return Line(0);

    if (verdict.figures.broken > 0 && run->firstBrokenTick >= 0) {
        const int64_t tenths = (int64_t)run->firstBrokenTick * World::kTickMs / 100;
        return Line(kTextReasonBeamBroke, (int32_t)tenths, true);
    }
    if (verdict.reason == RunReason::kTargetMissed) {
        const int32_t target = world.map ? world.map->targetLevel : 0;
        int32_t metres = WrapSub(run->topAtVerdict >> kMetreShift, target >> kMetreShift);
        if (metres < 1) metres = 1;
        return Line(kTextReasonTowerShort, metres, false);
    }
    if (verdict.reason == RunReason::kTrainDerailed && world.train && world.structure) {
        const Derailment d = FirstDerailment(*world.train);
        int32_t metres = WrapSub(d.at.x, world.structure->joints[0].homePos.x) >> kMetreShift;
        if (metres < 0) metres = 0;
        return Line(d.overSunkDeck ? kTextReasonDeckSagged : kTextReasonCarDerailed, metres, false);
    }
    return Line(0);
}

void FormatExplanation(char* out, int32_t size, const char* text, const RunExplanation& explanation,
                       char decimalMark) {
    if (size <= 0) return;
    char line[1024 + 32];
    int32_t n = 0;
    // The text is cut to the line's room first: a language file's text is at most 1023 characters.
    while (n < (int32_t)sizeof line - 32 && text && text[n]) {
        line[n] = text[n];
        n++;
    }
    line[n] = 0;
    if (explanation.hasNumber) {
        char number[32];
        int32_t value = explanation.number;
        if (explanation.inTenths) {
            if (value < 0) value = 0;
            char digits[16];
            FormatDecimal(number, value / 10);
            const char mark[2] = {decimalMark, 0};
            AppendText(number, mark);
            FormatDecimal(digits, value % 10);
            AppendText(number, digits);
        } else {
            FormatDecimal(number, value);
        }
        ReplaceFirst(line, "%i", number);
    }
    n = 0;
    while (n < size - 1 && line[n]) {
        out[n] = line[n];
        n++;
    }
    out[n] = 0;
}
