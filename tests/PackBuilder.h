// Hand-built level packs for the map and world tests: levels, placements and
// small solid BTM pictures, laid out byte by byte, with the offsets of the
// fields that damaged-pack tests change.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Bitmap.h"
#include "graphics/BtmWriter.h"
#include "graphics/Surface.h"

struct PackPlacement {
    int32_t id, x, y;
};

struct PackLevel {
    int32_t backdrop = -1;
    int32_t limits[3] = {10, 10, 10};
    int32_t quake = 0;
    std::string description;
    int32_t briefing = 0;   // briefing text id, written by version 104 and later
    std::vector<PackPlacement> placements;
};

struct PackPicture {
    int32_t id;
    int32_t kind;
    std::vector<uint8_t> btm;
};

// Kinds of the pack directory.
enum PackKind {
    kPackBank = 1, kPackAnchor = 2, kPackWater = 3, kPackScenery = 4, kPackBackdrop = 5,
    kPackFrameTopLeft = 6, kPackFrameBottomRight = 7, kPackFront = 8, kPackTarget = 9,
};

// Where the fields of a built pack lie.
struct PackLayout {
    size_t levelCount = 4;
    std::vector<size_t> placementCount;   // per level
    std::vector<size_t> placements;       // per level: first placement
    size_t directoryCount = 0;
    std::vector<size_t> directoryEntry;   // per picture: its id
    size_t data = 0;
};

class PackBuilder {
public:
    int32_t version = 102;
    std::vector<PackLevel> levels;
    std::vector<PackPicture> pictures;

    // A solid picture of one colour (palette index 1).
    PackBuilder& Picture(int32_t id, int32_t kind, int32_t width, int32_t height, int32_t red, int32_t green,
                         int32_t blue) {
        Surface surface;
        surface.Setup(1, 1, nullptr, 5, 6, 5);
        Bitmap bitmap(&surface);
        bitmap.CreateBlank(width, height);
        for (int32_t i = 0; i < width * height; i++) bitmap.pixels[i] = 1;
        bitmap.palette[1] = surface.PackColour(red, green, blue);
        std::vector<uint8_t> bytes((size_t)BtmMaxSize(width * height));
        int64_t size = EncodeBtm(bitmap, bytes.data());
        bytes.resize(size > 0 ? (size_t)size : 0);
        pictures.push_back(PackPicture{id, kind, bytes});
        return *this;
    }
    // An 8 x 8 marker picture.
    PackBuilder& Marker(int32_t id, int32_t kind) { return Picture(id, kind, 8, 8, 255, 0, 255); }

    PackLevel& Level() {
        levels.emplace_back();
        return levels.back();
    }

    std::vector<uint8_t> Build(PackLayout* layout = nullptr) const {
        std::vector<uint8_t> out;
        PackLayout where;
        S32(out, version);
        S32(out, (int32_t)levels.size());
        for (const PackLevel& level : levels) {
            S32(out, 0);
            Text(out, "level", 40);
            S32(out, level.backdrop);
            S32(out, 0);
            where.placementCount.push_back(out.size());
            S32(out, (int32_t)level.placements.size());
            for (int32_t m = 0; m < 3; m++) S32(out, level.limits[m]);
            S32(out, level.quake);
            Text(out, level.description, 256);
            Text(out, "extra", 256);
            // Version 103 leaves the value reserved: packs carry anything there.
            if (version >= 103) S32(out, version >= 104 ? level.briefing : 0x5EED);
            where.placements.push_back(out.size());
            for (const PackPlacement& p : level.placements) {
                S32(out, p.id);
                S32(out, p.x);
                S32(out, p.y);
            }
        }
        S32(out, 0);
        where.directoryCount = out.size();
        S32(out, (int32_t)pictures.size());
        for (const PackPicture& picture : pictures) {
            where.directoryEntry.push_back(out.size());
            S32(out, picture.id);
            S32(out, (int32_t)picture.btm.size());
            S32(out, picture.kind);
        }
        where.data = out.size();
        for (const PackPicture& picture : pictures) out.insert(out.end(), picture.btm.begin(), picture.btm.end());
        if (layout) *layout = where;
        return out;
    }

    static void S32(std::vector<uint8_t>& out, int32_t v) {
        for (int i = 0; i < 4; i++) out.push_back((uint8_t)((uint32_t)v >> (8 * i)));
    }
    static void Put(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
        for (int i = 0; i < 4; i++) bytes[at + i] = (uint8_t)((uint32_t)v >> (8 * i));
    }

private:
    static void Text(std::vector<uint8_t>& out, const std::string& s, size_t size) {
        for (size_t i = 0; i < size; i++) out.push_back(i < s.size() ? (uint8_t)s[i] : 0);
    }
};
