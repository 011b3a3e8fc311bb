// The stand-in sprite sheets for drawing tests, drawn pixel by pixel.
#include "tests/FixtureArt.h"

#include <cstdio>

using namespace FixtureColours;

ArtSheet::ArtSheet(int32_t width, int32_t height)
    : width(width), height(height), rgba((size_t)width * height * 4, 0) {}

void ArtSheet::Set(int32_t x, int32_t y, ArtColour c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[((size_t)y * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
}

void ArtSheet::Rect(int32_t x, int32_t y, int32_t w, int32_t h, ArtColour c) {
    for (int32_t j = y; j < y + h; j++)
        for (int32_t i = x; i < x + w; i++) Set(i, j, c);
}

void ArtSheet::Disc(int32_t x, int32_t y, int32_t w, int32_t h, double r, ArtColour fill, ArtColour rim) {
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    for (int32_t j = 0; j < h; j++) {
        for (int32_t i = 0; i < w; i++) {
            const double d2 = (i - cx) * (i - cx) + (j - cy) * (j - cy);
            if (d2 <= r * r) Set(x + i, y + j, d2 >= (r - 1) * (r - 1) ? rim : fill);
        }
    }
}

bool ArtSheet::Opaque(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    return rgba[((size_t)y * width + x) * 4 + 3] != 0;
}

ArtColour ArtSheet::At(int32_t x, int32_t y) const {
    if (!Opaque(x, y)) return ArtColour{0, 0, 0};
    const uint8_t* p = &rgba[((size_t)y * width + x) * 4];
    return ArtColour{p[0], p[1], p[2]};
}

std::vector<uint8_t> ArtSheet::Tga(bool topToBottom) const {
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;   // uncompressed true colour
    out[12] = (uint8_t)width;
    out[13] = (uint8_t)(width >> 8);
    out[14] = (uint8_t)height;
    out[15] = (uint8_t)(height >> 8);
    out[16] = 32;
    out[17] = (uint8_t)(8 | (topToBottom ? 0x20 : 0));   // 8 alpha bits
    for (int32_t k = 0; k < height; k++) {
        const int32_t y = topToBottom ? k : height - 1 - k;
        for (int32_t x = 0; x < width; x++) {
            const uint8_t* p = &rgba[((size_t)y * width + x) * 4];
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            out.push_back(p[3]);
        }
    }
    return out;
}

bool ArtSheet::WriteTga(const std::string& path, bool topToBottom) const {
    const std::vector<uint8_t> bytes = Tga(topToBottom);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    return std::fclose(f) == 0 && written == bytes.size();
}

ArtSheet MakeBeamsetSheet() {
    ArtSheet s(128, 128);
    // Wood, rows 0 to 32: planks with a dark edge, seams every 32 texels and
    // a slanted grain. A beam 4 pixels either side of its centre line steps
    // about 4 rows per pixel across, so the edges are 5 rows deep to show as
    // two pixels. Row 32 is shared with the joint sprites' region and stays
    // clear there.
    for (int32_t y = 0; y <= 32; y++) {
        for (int32_t x = 0; x < 128; x++) {
            if (y == 32 && x >= 16 && x < 64) continue;
            const bool edge = y <= 4 || y >= 28 || x % 32 == 31;
            const bool grain = (y + x / 8) % 7 == 0;
            s.Set(x, y, edge ? kWoodEdge : (grain ? kWoodGrain : kWood));
        }
    }
    // Steel, rows 70 to 89: a plate with dark edges and pairs of rivets.
    // Row 90, the steel's far edge and the cable's near edge, stays clear.
    for (int32_t y = 70; y <= 89; y++) {
        for (int32_t x = 0; x < 128; x++) {
            const bool edge = y <= 72 || y >= 86;
            const bool rivet = (x % 16 == 7 || x % 16 == 8) && (y == 74 || y == 85);
            s.Set(x, y, edge ? kSteelEdge : (rivet ? kSteelRivet : kSteel));
        }
    }
    // Cable, rows 90 to 110: a twisted rope in the middle, clear either side
    // so that it looks thin.
    for (int32_t y = 97; y <= 103; y++) {
        for (int32_t x = 0; x < 128; x++) {
            const bool edge = y == 97 || y == 103;
            s.Set(x, y, edge ? kRopeEdge : ((x + y) % 6 < 3 ? kRopeLight : kRopeDark));
        }
    }
    // The joints keep row 32 clear: a wood beam's far edge samples that row,
    // and a joint's colour there would streak along the beam.
    // Free joint: a round yellow knob.
    s.Disc(16, 33, 7, 7, 3.6, kJoint, kJointEdge);
    // Anchor: a blue square plate with a bolt.
    s.Rect(24, 33, 7, 7, kAnchorEdge);
    s.Rect(25, 34, 5, 5, kAnchor);
    s.Rect(27, 36, 1, 1, kAnchorBolt);
    // Hint ring: a magenta ring two pixels wide.
    for (int32_t j = 0; j < 32; j++) {
        for (int32_t i = 0; i < 32; i++) {
            const double d2 = (i - 15.5) * (i - 15.5) + (j - 15.5) * (j - 15.5);
            if (d2 <= 15.0 * 15.0 && d2 >= 13.0 * 13.0) s.Set(32 + i, 32 + j, kRing);
        }
    }
    return s;
}

namespace {
// A wheel of radius 2 centred at cx whose lowest row is bottom.
void Wheel(ArtSheet& s, int32_t cx, int32_t bottom) { s.Disc(cx - 2, bottom - 4, 5, 5, 2.6, kIron, kIron); }

// Locomotive frame k at (94, 1 + 18 k), 33 x 16, running to the right: the
// cab at the rear (left), the chimney at the front (right), wheels below.
// A white hub dot turns a quarter per frame.
void Locomotive(ArtSheet& s, int32_t k) {
    const int32_t x = 94, y = 1 + 18 * k;
    s.Rect(x, y + 1, 10, 12, kCab);
    s.Rect(x + 2, y + 3, 5, 4, kWindow);
    s.Rect(x + 10, y + 5, 23, 8, kBoiler);
    s.Rect(x + 25, y, 4, 5, kIron);
    const int32_t hubs[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int32_t wx : {6, 16, 26}) {
        Wheel(s, x + wx, y + 15);
        s.Set(x + wx + hubs[k][0], y + 13 + hubs[k][1], kHub);
    }
}

// A passenger w x h at x, y in frame f: head on top, shirt below; the arms
// go up in frame 1 and down in frame 2.
void Passenger(ArtSheet& s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t f, ArtColour shirt) {
    const int32_t mid = x + w / 2;
    s.Rect(mid - 1, y, 2, 2, kSkin);
    s.Rect(mid - 1, y + 2, 2, h - 2, shirt);
    const int32_t arm = f == 1 ? y + 1 : (f == 2 ? y + 3 : y + 2);
    s.Set(x, arm, kSkin);
    s.Set(x + w - 1, arm, kSkin);
}

// A 6 x 6 bird at x, y in wing frame f, its head toward the way it flies.
void Bird(ArtSheet& s, int32_t x, int32_t y, int32_t f, bool right, ArtColour body) {
    const int32_t wingY[3][2] = {{1, 2}, {3, 3}, {5, 4}};
    s.Rect(x + 2, y + 3, 2, 1, body);
    s.Set(x, y + wingY[f][0], body);
    s.Set(x + 1, y + wingY[f][1], body);
    s.Set(x + 4, y + wingY[f][1], body);
    s.Set(x + 5, y + wingY[f][0], body);
    s.Set(right ? x + 4 : x + 1, y + 3, kBeak);
}
}

ArtSheet MakeTrainSheet() {
    ArtSheet s(128, 128);
    for (int32_t k = 0; k < 4; k++) Locomotive(s, k);

    // Tender (67, 4, 25, 13): coal heaped on a dark box.
    s.Rect(67, 4, 25, 2, kCoal);
    s.Rect(67, 6, 25, 5, kTender);
    Wheel(s, 72, 16);
    Wheel(s, 86, 16);

    // Carriage (38, 1, 28, 16): roof, blue body, four windows, two wheels.
    s.Rect(38, 1, 28, 2, kRoof);
    s.Rect(38, 3, 28, 10, kCarriage);
    for (int32_t wx = 41; wx < 62; wx += 6) s.Rect(wx, 5, 4, 4, kWindow);
    Wheel(s, 43, 16);
    Wheel(s, 60, 16);

    // Wagon (12, 2, 25, 15): orange planks.
    for (int32_t x = 12; x < 37; x++) s.Rect(x, 3, 1, 9, x % 3 == 0 ? kWagonPlank : kWagon);
    Wheel(s, 17, 16);
    Wheel(s, 31, 16);

    // Passengers, three frames 12 pixels apart, and their falling pictures.
    const int32_t px[3] = {12, 24, 36}, py[3] = {55, 55, 53}, pw[3] = {6, 5, 9}, ph[3] = {4, 4, 7};
    for (int32_t p = 0; p < 3; p++) {
        for (int32_t f = 0; f < 3; f++) Passenger(s, px[p], py[p] + 12 * f, pw[p], ph[p], f, kShirts[p]);
        s.Rect(px[p] + 5, 84 + 1, 2, 2, kSkin);
        s.Rect(px[p] + 4, 84 + 3, 4, 5, kShirts[p]);
        s.Rect(px[p] + 1, 84 + 3, 10, 1, kSkin);
        s.Rect(px[p] + 4, 84 + 8, 1, 3, kSkin);
        s.Rect(px[p] + 7, 84 + 8, 1, 3, kSkin);
    }

    // Boat (0, 20, 25, 29): mast, a white sail to its right, a brown hull.
    s.Rect(11, 20, 1, 22, kMast);
    for (int32_t y = 21; y <= 40; y++) s.Rect(12, y, 1 + (y - 21) / 2, 1, kSail);
    for (int32_t y = 42; y <= 48; y++) s.Rect(y - 42, y, 25 - 2 * (y - 42), 1, kHull);

    // Water sprites (1, 56) and (7, 56): little wave crests.
    for (int32_t x : {1, 7}) {
        s.Rect(x + 1, 56, 2, 1, kWave);
        s.Set(x, 57, kWave);
        s.Set(x + 3, 57, kWave);
    }

    // Birds: right-flying at (88, 76) and (88, 97), left-flying at (3, 61)
    // and (3, 82), three wing frames 7 pixels apart each.
    for (int32_t f = 0; f < 3; f++) {
        Bird(s, 88, 76 + 7 * f, f, true, kBird);
        Bird(s, 88, 97 + 7 * f, f, true, kGull);
        Bird(s, 3, 61 + 7 * f, f, false, kBird);
        Bird(s, 3, 82 + 7 * f, f, false, kGull);
    }

    // Smoke puffs 12 x 12 at (96 + 12 a, 72 + 12 b): they shrink as they age.
    for (int32_t a = 0; a < 2; a++)
        for (int32_t b = 0; b < 4; b++)
            s.Disc(96 + 12 * a, 72 + 12 * b, 12, 12, 6.0 - b - a * 0.5, a ? kOldSmoke : kSmoke,
                   a ? kOldSmoke : kSmoke);
    return s;
}

bool WriteFixtureSheets(const std::string& dir) {
    return MakeBeamsetSheet().WriteTga(dir + "/Beamset.tga", true) &&
           MakeTrainSheet().WriteTga(dir + "/Train.tga", false);
}
