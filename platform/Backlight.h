// The backlight power requirement. The handheld keeps its backlight on while
// the game runs; the desktop has nothing to keep on, so both calls do nothing.
#pragma once

// Returns the requirement's handle, or nullptr when the system has none.
void* PlatformRequireBacklight();
void PlatformReleaseBacklight(void* handle);
