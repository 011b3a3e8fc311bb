// What the structure takes from the running game: the file streams (for its
// sprite sheet), the surface its colours are packed for, the shared maths
// tables, and effects to play (the structure itself only counts the sounds
// it owes: see StructureSounds). The Game provides it.
#pragma once
#include <cstdint>

#include "files/FileContext.h"

class MathTables;
class Surface;

class SimContext : public FileContext {
public:
    // The one surface everything is drawn into; nullptr before it exists.
    virtual Surface* BackSurface() const = 0;
    virtual MathTables* Tables() const = 0;
    // Effect index 0..13 of the sound table.
    virtual void PlayEffect(int32_t index) = 0;

protected:
    ~SimContext() = default;
};
