// What screens and widgets take from the running game, on top of what the
// layers below take: the fonts, the localised texts and the screen manager.
// The Game provides it.
#pragma once
#include <cstdint>

#include "sim/SimContext.h"

class Font;
class ScreenManager;

class UiContext : public SimContext {
public:
    // Fonts 0..3 as the game creates them; nullptr for one that is missing.
    virtual Font* FontAt(int32_t index) const = 0;
    // The localised text of an id; "<MISSING>" when there is none.
    virtual const char* Text(int32_t id) const = 0;
    virtual ScreenManager* Screens() const = 0;

protected:
    ~UiContext() = default;
};
