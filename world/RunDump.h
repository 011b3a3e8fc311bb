// The state of a level's run as one line of JSON, the one form that
// `beamset-tools verify --dump-at` prints and a script's "dump" line writes:
//   {"tick":T,"step":S,"joints":[[x,y,vx,vy,mass],...],
//    "beams":[[broken,stress,peakPercent,glow],...],
//    "cars":[[rearX,rearY,middleX,middleY,frontX,frontY,rearOff,middleOff,frontOff,coupled],...],
//    "highest":H,"lowest":L,"average":A}
// on one line, ended by a newline; "cars" is empty without a train.
#pragma once
#include <cstdint>
#include <cstdio>

class World;

// The World's state, tick being the run's tick it is reported at. With no
// World (or one without a structure), every value is null.
void WriteRunDump(FILE* out, const World* world, int32_t tick);
