// Drawing the structure through the world's view: the construction grid,
// the tinted textured beams and the joint sprites, in the World's layer order.
#pragma once

class World;
class Structure;

void DrawStructureGrid(const World& world, const Structure& structure);
// The drawn joints trail the simulated ones (their lag): each moves half way
// to its joint when more than 128 units away. While a test runs, the run's
// ticks do this (World::RunTick), so what is drawn at a tick is the same
// however the run came there: played at any speed, or jumped to.
void TrailDrawnJoints(Structure& structure);
// Also moves the drawn joints after the simulated ones while no test runs,
// even when nothing can be drawn.
void DrawStructureBeams(const World& world, Structure& structure);
void DrawStructureJoints(const World& world, const Structure& structure);
