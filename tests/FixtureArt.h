// Plain stand-in sprite sheets for drawing tests: "Beamset.tga" and
// "Train.tga", 128 x 128, with a small recognisable picture in every region
// the game draws from and transparent pixels everywhere else.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ArtColour {
    uint8_t r, g, b;
    bool operator==(const ArtColour& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Every colour is exact in 5-6-5 (red and blue multiples of 8, green of 4),
// so the game's palette holds it unchanged.
namespace FixtureColours {
// "Beamset.tga"
constexpr ArtColour kWood{216, 144, 64}, kWoodGrain{176, 104, 40}, kWoodEdge{72, 40, 16};
constexpr ArtColour kSteel{168, 176, 192}, kSteelRivet{96, 104, 120}, kSteelEdge{40, 48, 64};
constexpr ArtColour kRopeLight{152, 128, 88}, kRopeDark{104, 84, 56}, kRopeEdge{48, 40, 32};
constexpr ArtColour kJoint{248, 208, 0}, kJointEdge{64, 48, 0};
constexpr ArtColour kAnchor{0, 120, 248}, kAnchorEdge{0, 32, 96}, kAnchorBolt{248, 248, 248};
constexpr ArtColour kRing{248, 96, 248};
// "Train.tga"
constexpr ArtColour kBoiler{0, 168, 72}, kCab{0, 104, 48}, kWindow{248, 232, 120}, kIron{24, 24, 24};
constexpr ArtColour kHub{248, 248, 248};
constexpr ArtColour kTender{64, 72, 96}, kCoal{32, 32, 32};
constexpr ArtColour kCarriage{40, 96, 216}, kRoof{56, 56, 64};
constexpr ArtColour kWagon{232, 136, 0}, kWagonPlank{184, 96, 0};
constexpr ArtColour kSkin{248, 192, 160}, kShirts[3] = {{40, 200, 40}, {248, 224, 0}, {144, 64, 200}};
constexpr ArtColour kHull{120, 64, 24}, kSail{240, 240, 240}, kMast{96, 64, 32};
constexpr ArtColour kWave{176, 224, 248};
constexpr ArtColour kBird{40, 40, 56}, kGull{232, 232, 232}, kBeak{248, 160, 0};
constexpr ArtColour kSmoke{200, 200, 200}, kOldSmoke{224, 224, 224};
}

// An RGBA picture; pixels start transparent.
class ArtSheet {
public:
    ArtSheet(int32_t width, int32_t height);

    void Set(int32_t x, int32_t y, ArtColour c);
    void Rect(int32_t x, int32_t y, int32_t w, int32_t h, ArtColour c);
    // A disc of radius r about the centre of the w x h box at x, y, with a
    // one-pixel rim of another colour.
    void Disc(int32_t x, int32_t y, int32_t w, int32_t h, double r, ArtColour fill, ArtColour rim);
    bool Opaque(int32_t x, int32_t y) const;
    ArtColour At(int32_t x, int32_t y) const;

    // An uncompressed 32-bit TGA, its rows stored top to bottom or bottom to top.
    std::vector<uint8_t> Tga(bool topToBottom) const;
    bool WriteTga(const std::string& path, bool topToBottom) const;

    int32_t width, height;

private:
    std::vector<uint8_t> rgba;
};

ArtSheet MakeBeamsetSheet();
ArtSheet MakeTrainSheet();
// Writes "Beamset.tga" (rows top to bottom) and "Train.tga" (rows bottom to
// top, so that both row orders of the loader are used) into dir.
bool WriteFixtureSheets(const std::string& dir);
