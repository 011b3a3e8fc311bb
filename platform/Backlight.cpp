// Backlight power requirement: nothing to do on the desktop.
#include "platform/Backlight.h"

void* PlatformRequireBacklight() { return nullptr; }

void PlatformReleaseBacklight(void* handle) { (void)handle; }
