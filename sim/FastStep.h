// The physics step chooses its widest form the processor runs: eight beams
// at a time with AVX2, else four. Tests turn the wide form off to check the
// narrow one on the same machine.
#pragma once

// Returns whether the eight-lane form runs from now on.
bool AllowWideStep(bool allowed);
