// Stylus events at landscape surface points, through the shell's input path
// as the platform delivers them (in the portrait framebuffer's coordinates).
#pragma once
#include "base/Point.h"
#include "game/GameShell.h"
#include "platform/PortraitView.h"

inline void ShellStylusDown(GameShell* shell, Point p) {
    int32_t x, y;
    LandscapeToPortraitPoint(p.x, p.y, &x, &y);
    shell->OnStylusDown(x, y);
}
inline void ShellStylusMove(GameShell* shell, Point p) {
    int32_t x, y;
    LandscapeToPortraitPoint(p.x, p.y, &x, &y);
    shell->OnStylusMove(x, y);
}
inline void ShellStylusUp(GameShell* shell, Point p) {
    int32_t x, y;
    LandscapeToPortraitPoint(p.x, p.y, &x, &y);
    shell->OnStylusUp(x, y);
}
