// Pixel throughput of the blits, the rectangle fill and the textured span
// filler on a 320 x 240 surface; items are destination pixels.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/Heap.h"
#include "graphics/Bitmap.h"
#include "graphics/Blit.h"
#include "graphics/Polygon.h"
#include "graphics/Rect.h"
#include "graphics/Surface.h"

namespace {

// A 320 x 240 surface and a 128 x 128 image with a quarter of it transparent.
struct Scene {
    Scene()
    {
        memory = (uint16_t*)HeapAlloc(320 * 240 * sizeof(uint16_t));
        surface = new Surface();
        surface->Setup(320, 240, memory, 5, 6, 5);
        image = new Bitmap(surface);
        image->CreateBlank(128, 128);
        // A fixed seed gives every benchmark the same picture, so the share of transparent pixels
        // does not vary between runs.
        uint32_t seed = 12345;
        for (int32_t i = 0; i < 128 * 128; ++i) {
            seed = seed * 1103515245u + 12345u;
            uint8_t index = (uint8_t)(seed >> 24);
            // About one pixel in four gets index 0, the transparent one. Setting the low bit keeps
            // the others away from it: 0 becomes 1 and 0x40 becomes 0x41.
            image->pixels[i] = (seed >> 16) % 4 == 0 ? 0 : (uint8_t)(index | 1);
        }
        for (int32_t i = 0; i < 256; ++i) image->palette[i] = (uint16_t)(i * 0x0123);
    }
    ~Scene()
    {
        // Reverse order of construction: the image was made with the surface, and the surface was
        // set up on the memory.
        delete image;
        delete surface;
        HeapFree(memory);
    }
    uint16_t* memory;
    Surface* surface;
    Bitmap* image;
};

void BM_Blit(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        // (320 - 128) / 2 = 96 and (240 - 128) / 2 = 56 centre the image, so all of it lies on the
        // surface.
        Blit(*scene.image, 96, 56, 0, 0, 128, 128);
        // Makes the compiler treat the pixels as read, so it cannot drop the writes as having no
        // effect.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 128 * 128);
}
BENCHMARK(BM_Blit);

void BM_BlitDouble(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        BlitDouble(*scene.image, 96, 56, 0, 0, 64, 64);
        benchmark::ClobberMemory();
    }
    // The 64 x 64 source covers 128 x 128 destination pixels, so the rate compares directly with
    // BM_Blit.
    state.SetItemsProcessed(state.iterations() * 128 * 128);
}
BENCHMARK(BM_BlitDouble);

void BM_BlitHalf(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        BlitHalf(*scene.image, 96, 56, 0, 0, 128, 128);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 63 * 63);
}
BENCHMARK(BM_BlitHalf);

void BM_BlitTinted(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        BlitTinted(*scene.image, 96, 56, 0, 0, 128, 128, 0xF81F);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 128 * 128);
}
BENCHMARK(BM_BlitTinted);

void BM_FillRect(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        FillRect(*scene.surface, 0, 0, 320, 240, 0x07E0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 320 * 240);
}
BENCHMARK(BM_FillRect);

// A quad turned about 30 degrees that covers most of the surface, sampling
// the whole texture; the item count is the number of pixels it covers.
void BM_TexturedPolygon(benchmark::State& state)
{
    Scene scene;
    // Corners such as (60, -30) and (330, 70) lie outside the surface, so clipping is part of the
    // time measured.
    PolygonVertex quad[4] = {
        {60, -30, 0, 0, 0}, {330, 70, 0, 127, 0}, {260, 260, 0, 127, 127}, {-10, 160, 0, 0, 127},
    };
    // With every palette entry 0xFFFF and no index 0 left, each covered pixel turns 0xFFFF on the
    // cleared surface, so one draw before the timed loop is enough to count them.
    for (int32_t i = 0; i < 256; ++i) scene.image->palette[i] = 0xFFFF;
    for (int32_t i = 0; i < 128 * 128; ++i) scene.image->pixels[i] |= 1;
    FillRect(*scene.surface, 0, 0, 320, 240, 0);
    DrawTexturedPolygon(*scene.surface, TexturedSpan128, *scene.image, quad, 4);
    int64_t covered = 0;
    for (int32_t i = 0; i < 320 * 240; ++i) covered += scene.memory[i] == 0xFFFF;
    for (auto _ : state) {
        DrawTexturedPolygon(*scene.surface, TexturedSpan128, *scene.image, quad, 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * covered);
    state.counters["pixels"] = (double)covered;
}
BENCHMARK(BM_TexturedPolygon);

}  // namespace
