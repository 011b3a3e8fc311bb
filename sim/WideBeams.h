// The beams' part of the physics step eight or sixteen at a time, on x86-64
// processors with AVX2 or AVX-512: validity, wind push, force, strain and
// the divisions by the ends' half masses, in beam order, from the pack of
// what does not change during a run (BeamPack.h). The step adds the results
// to the beams and joints itself.
#pragma once
#include <cstdint>

#include "sim/Structure.h"

// Compiled for the wider sets on its own and chosen at run time; the rest of
// the game keeps the base x86-64 set.
#if defined(__SSE2__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define BEAMSET_WIDE_STEP 1
#endif

#if defined(BEAMSET_WIDE_STEP)

// A beam that takes no part comes out as nothing at all (no strain, no
// velocity change, ends at joint 0), so the caller needs no test.
struct WideLanes {
    static const int32_t kLanes = BeamPack::kLanes;
    alignas(64) int32_t strain[kLanes];
    alignas(64) int32_t a[kLanes];
    alignas(64) int32_t b[kLanes];
    // What the beam adds to its ends' velocities (wind push and force), as
    // x, y pairs: one 64-bit addition per end.
    alignas(64) int32_t toA[2 * kLanes];
    alignas(64) int32_t toB[2 * kLanes];
};

// The widest form this processor runs: 16, 8, or 0 for none.
int32_t WideBeamLanesAvailable();

// Rebuilds s.pack unless it is current and made for these counts.
void RefreshBeamPack(Structure& s, uint32_t beamTotal, uint32_t jointTotal, uint32_t anchors);

// t is the step's wind. The pack must be current.
void WideBeams8(const Structure& s, uint32_t beamTotal, int32_t t, WideLanes& lanes);
void WideBeams16(const Structure& s, uint32_t beamTotal, int32_t t, WideLanes& lanes);

#endif
