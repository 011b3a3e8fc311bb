// Test fixtures for drawing code: a 5-6-5 surface over memory with guard
// zones on both sides, and a bitmap whose pixels sit inside guard bytes, so
// that any write or read outside a buffer shows up in the picture.
#pragma once
#include <cstdint>
#include <vector>

#include "graphics/Bitmap.h"
#include "graphics/Surface.h"

class Canvas {
public:
    static constexpr int32_t kGuard = 64;
    static constexpr uint16_t kGuardValue = 0xA5A5;

    Canvas(int32_t width, int32_t height, uint16_t background = 0x1234)
        : width(width), height(height), memory((size_t)width * height + 2 * kGuard, kGuardValue)
    {
        surface = new Surface();
        surface->Setup(width, height, memory.data() + kGuard, 5, 6, 5);
        Fill(background);
    }
    ~Canvas() { delete surface; }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Fill(uint16_t value)
    {
        for (int32_t i = 0; i < width * height; ++i) memory[kGuard + i] = value;
    }
    uint16_t& At(int32_t x, int32_t y) { return memory[kGuard + (size_t)y * width + x]; }
    // The visible pixels, row-major.
    std::vector<uint16_t> Pixels() const
    {
        return std::vector<uint16_t>(memory.begin() + kGuard, memory.begin() + kGuard + (size_t)width * height);
    }
    bool GuardsIntact() const
    {
        for (int32_t i = 0; i < kGuard; ++i) {
            if (memory[i] != kGuardValue || memory[memory.size() - 1 - i] != kGuardValue) return false;
        }
        return true;
    }

    int32_t width, height;
    std::vector<uint16_t> memory;
    Surface* surface = nullptr;
};

// Pixels and palette belong to the fixture, not the bitmap: the bitmap's
// pointers are cleared before it is destroyed. Guard bytes around the pixels
// hold kGuardIndex, whose palette colour is kGuardColour, so a read outside
// the image would paint that colour.
class TestBitmap {
public:
    static constexpr int32_t kGuard = 1024;
    static constexpr uint8_t kGuardIndex = 255;
    static constexpr uint16_t kGuardColour = 0xDEAD;

    TestBitmap(Surface* owner, int32_t width, int32_t height)
        : memory((size_t)width * height + 2 * kGuard, kGuardIndex), palette(256)
    {
        bitmap = new Bitmap(owner);
        bitmap->width = width;
        bitmap->height = height;
        bitmap->displayWidth = width;
        bitmap->displayHeight = height;
        bitmap->pixels = memory.data() + kGuard;
        for (int32_t i = 0; i < width * height; ++i) bitmap->pixels[i] = 0;
        for (int32_t i = 0; i < 256; ++i) palette[i] = (uint16_t)(i * 0x0101 ^ 0x0840);
        palette[kGuardIndex] = kGuardColour;
        bitmap->palette = palette.data();
    }
    ~TestBitmap()
    {
        bitmap->pixels = nullptr;
        bitmap->palette = nullptr;
        delete bitmap;
    }
    TestBitmap(const TestBitmap&) = delete;
    TestBitmap& operator=(const TestBitmap&) = delete;

    uint8_t& At(int32_t x, int32_t y) { return bitmap->pixels[(size_t)y * bitmap->width + x]; }

    std::vector<uint8_t> memory;
    std::vector<uint16_t> palette;
    Bitmap* bitmap = nullptr;
};
