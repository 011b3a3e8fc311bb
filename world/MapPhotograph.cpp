// The photograph of a level: the whole playing area drawn at zoom 0 into a
// picture of its own size and saved as "Photograph.tga".
#include "world/Map.h"

#include "files/PlayerFiles.h"
#include "graphics/PixelBuffer.h"
#include "graphics/Surface.h"
#include "graphics/TgaWriter.h"
#include "sim/Structure.h"
#include "world/LevelState.h"
#include "world/StructureDrawing.h"
#include "world/Train.h"
#include "world/World.h"
#include "world/WorldContext.h"
#include "world/WorldObject.h"

bool Map::TakePhotograph() {
    if (!game || !world || !surface) return false;
    int32_t width = (int32_t)((uint32_t)frameBottomRight.x - (uint32_t)frameTopLeft.x) >> 9;
    int32_t height = (int32_t)((uint32_t)frameBottomRight.y - (uint32_t)frameTopLeft.y) >> 9;
    if (width <= 0 || height <= 0) return false;
    // A frame too large for the heap is refused before asking for it.
    if ((int64_t)width * height * 2 >= (int64_t)Heap::kProgramHeapSize) return false;
    PixelBuffer* photo = PixelBuffer::CreateOwning(width, height);
    if (!photo || !photo->pixels) {
        delete photo;
        return false;
    }

    // Every drawer draws onto this one Surface (bitmaps onto their owner), so
    // the photograph's pixels are swapped into it rather than swapping pointers.
    PixelBuffer* backBuffer = surface->colourBuffer;
    int32_t backWidth = surface->width;
    int32_t backHeight = surface->height;
    ClipRect backClip = surface->clip;
    Vec2 camera = world->camera;
    int32_t zoom = world->zoom;

    surface->colourBuffer = photo;
    surface->width = width;
    surface->height = height;
    surface->clip = ClipRect{0, 0, width, height};
    world->camera = Vec2{frameTopLeft.x >> 9, frameTopLeft.y >> 9};
    world->zoom = 0;

    // The far layer and the joints are not in the photograph, as designed.
    DrawBackground();
    DrawMiddle();
    if (world->objects) {
        for (int32_t i = 0; i < world->objects->count; i++) world->objects->items[i]->Draw();
    }
    if (world->train) world->train->Draw();
    if (world->structure) DrawStructureBeams(*world, *world->structure);
    DrawFront();
    char name[256];
    bool saved = PlayerFileName("Photograph.tga", name, sizeof name) && SaveTga(*surface, game, name);

    surface->colourBuffer = backBuffer;
    surface->width = backWidth;
    surface->height = backHeight;
    surface->clip = backClip;
    world->camera = camera;
    world->zoom = zoom;
    delete photo;
    return saved;
}
