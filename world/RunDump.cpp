// The run state's JSON line.
#include "world/RunDump.h"

#include "sim/Structure.h"
#include "world/Train.h"
#include "world/World.h"

// Prints piece by piece straight to the stream: the joints and beams from the structure's tables,
// the cars from the train, then the structure's three summary figures. It only reads the world.
// Without a world or structure it writes the all-null line and returns before touching either
// pointer, so the caller gets one complete line either way.
void WriteRunDump(FILE* out, const World* world, int32_t tick) {
    if (!world || !world->structure) {
        std::fputs("{\"tick\":null,\"step\":null,\"joints\":null,\"beams\":null,\"cars\":null,\"highest\":null,"
                   "\"lowest\":null,\"average\":null}\n",
                   out);
        return;
    }
    const Structure& s = *world->structure;
    std::fprintf(out, "{\"tick\":%d,\"step\":%d,\"joints\":[", tick, s.stepCount);
    for (uint32_t i = 0; i < s.jointCount; i++) {
        const Joint& j = s.joints[i];
        // The comma goes before each element except the first, so an empty table still leaves a
        // valid [].
        std::fprintf(out, "%s[%d,%d,%d,%d,%d]", i ? "," : "", j.pos.x, j.pos.y, j.vel.x, j.vel.y, j.mass);
    }
    std::fputs("],\"beams\":[", out);
    for (uint32_t i = 0; i < s.beamCount; i++) {
        const Beam& b = s.beams[i];
        std::fprintf(out, "%s[%d,%d,%d,%d]", i ? "," : "", b.broken, b.stress, b.peakPercent, b.glow);
    }
    std::fputs("],\"cars\":[", out);
    if (world->train) {
        for (int32_t i = 0; i < Train::kCarCount; i++) {
            const Car& c = world->train->cars[i];
            std::fprintf(out, "%s[%d,%d,%d,%d,%d,%d,%d,%d,%d,%d]", i ? "," : "", c.rear.x, c.rear.y, c.middle.x,
                         c.middle.y, c.front.x, c.front.y, c.rearOff, c.middleOff, c.frontOff, c.coupled);
        }
    }
    std::fprintf(out, "],\"highest\":%d,\"lowest\":%d,\"average\":%d}\n", s.highestPercent, s.lowestPeak,
                 s.bestAverage);
}
