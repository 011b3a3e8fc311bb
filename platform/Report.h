// One line on the program's error stream, "beamset: " first: how the desktop
// game tells the player about damaged or missing data it works around (the
// game's own log file is never opened, as designed).
#pragma once

void PlatformReport(const char* line);
