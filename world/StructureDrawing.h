// Drawing the structure through the world's view: the construction grid,
// the tinted textured beams and the joint sprites, in the World's layer order.
#pragma once

class World;
class Structure;

void DrawStructureGrid(const World& world, const Structure& structure);
// Also moves the drawn joints after the simulated ones (their lag), even when
// nothing can be drawn.
void DrawStructureBeams(const World& world, Structure& structure);
void DrawStructureJoints(const World& world, const Structure& structure);
