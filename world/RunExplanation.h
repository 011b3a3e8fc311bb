// Why a test run ended as it did, for the result panel's reason line: a text
// id and the number its "%i" takes, from the run's verdict (TestRun::Judge)
// and what the run noted on the way (the first broken beam's tick, the
// train's first derailment, the tower's top as judged). Nothing here is
// computed while drawing: it is all kept by the run's keyframes, so the line
// is the same after any jump.
//
// The rule, the first that applies:
// - no verdict (not started, running, timed out): no line;
// - passed: "The train crossed" or "The tower reached the target";
// - failed with a beam broken at the verdict (Judge's figures count one):
//   "A beam broke at %i s", the first beam's tick in seconds with one
//   decimal (33 ms a tick, cut to tenths as the run strip's clock is), even
//   when a car left the rails or the tower fell short because of it;
// - a tower that missed: "The tower stayed %i m short of the target", the
//   target's height less the tower's as the height and target labels give
//   them (whole metres), at least 1;
// - a derailment: where the middle of the first car to leave the rails was,
//   in whole metres from the left bank's edge (joint 0; the game's metre is
//   2 pixels, as the gap label's): "The deck sagged below the rails at %i m"
//   when it was over a deck beam that carried the rails as built and had
//   sunk, or one that spanned it as built and had swung down
//   (Train::Derailment::overSunkDeck), else "A car left the rails at %i m"
//   (past the end of a deck, over the gap, a cable, or a beam never built
//   level with the banks).
#pragma once
#include <cstdint>

class World;

struct RunExplanation {
    int32_t textId;      // 0: nothing to say
    int32_t number;      // what "%i" takes: tenths of a second when inTenths, else whole metres
    uint8_t hasNumber;
    uint8_t inTenths;
};

RunExplanation ExplainRun(const World& world);

// The text with its first "%i" replaced by the explanation's number ("2.1"
// with the decimal mark given, for tenths), cut to fit size bytes.
void FormatExplanation(char* out, int32_t size, const char* text, const RunExplanation& explanation,
                       char decimalMark);
