// What the wide physics step keeps from one step to the next: the
// beams' inputs that do not change while a test runs (ends, whether the beam
// takes part, rest length, weight, the ends' half masses and their
// reciprocals), packed in beam order so a step loads them instead of
// gathering them from the records. Built by the step itself when it is not
// current; the structure marks it out of date wherever beams or masses change.
#pragma once
#include <cstdint>

struct BeamPack {
    // Room for every beam in whole vectors of sixteen.
    static const int32_t kLanes = 208;

    int32_t rowA[kLanes];       // 32-bit word offsets of the ends' joint records
    int32_t rowB[kLanes];
    int32_t a[kLanes];          // the ends; 0 for a beam that takes no part
    int32_t b[kLanes];
    int32_t live[kLanes];       // all bits set for an intact beam between real joints
    int32_t pullOnly[kLanes];   // all bits set for the cable
    int32_t rest[kLanes];
    int32_t weight[kLanes];
    // Half the masses of the ends, 0 for an anchor, whose velocity the force
    // does not change; then 1.0 / that in double precision (0.0 for 0).
    int32_t halfA[kLanes];
    int32_t halfB[kLanes];
    double inverseA[kLanes];
    double inverseB[kLanes];

    // What it was built for: a step with other counts or materials rebuilds.
    uint32_t beamTotal;
    uint32_t jointTotal;
    uint32_t anchors;
    uint8_t pullOnlyMaterial[3];
    uint8_t current;
};
