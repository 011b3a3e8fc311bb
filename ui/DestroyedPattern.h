// The byte pattern written over the fields of a list or widget as it is
// destroyed, so a use after deletion shows up as 0xDEDEDEDE.
#pragma once
#include <cstddef>
#include <cstdint>

// Volatile stores: the compiler may not drop them as writes to an object
// whose lifetime is ending.
inline void FillDestroyed(void* p, size_t n) {
    volatile uint8_t* bytes = static_cast<volatile uint8_t*>(p);
    for (size_t i = 0; i < n; i++) bytes[i] = 0xDE;
}
