// The art generators' RGBA canvas.
#include "tools/art/ArtCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>

// t runs from 0 (all a) to 256 (exactly b). Division truncates toward zero: from 0 to 255 at t 128
// gives 127, from 255 to 0 gives 128.
Rgba MixRgba(Rgba a, Rgba b, int t) {
    auto mix = [t](int x, int y) { return (uint8_t)(x + ((y - x) * t) / 256); };
    return Rgba{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// A hash without state: the same position and seed give the same value in 0..65535, whatever the
// drawing order. Unsigned arithmetic makes the overflow wrap in a defined way.
uint32_t ArtNoise(int x, int y, uint32_t seed) {
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return h & 0xFFFF;
}

// Each threshold 0..15 occurs once in a 4 x 4 tile. The mask repeats the tile and also keeps
// negative coordinates in range.
int BayerThreshold(int x, int y) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return kBayer[y & 3][x & 3];
}

ArtCanvas::ArtCanvas(int width, int height)
    : width_(width), height_(height), pixels_((size_t)width * height, kClear) {}

Rgba ArtCanvas::Get(int x, int y) const {
    if (!Inside(x, y)) return kClear;
    return pixels_[(size_t)y * width_ + x];
}

// Pixels outside are dropped, so the shape routines can run past the edges without clipping. The
// colour replaces the old one, alpha included, with no blending.
void ArtCanvas::Set(int x, int y, Rgba c) {
    if (Inside(x, y)) pixels_[(size_t)y * width_ + x] = c;
}

void ArtCanvas::Fill(Rgba c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void ArtCanvas::FillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) Set(i, j, c);
}

void ArtCanvas::FrameRect(int x, int y, int w, int h, Rgba c) {
    // Without this an empty size would still draw, since Line takes both end points and runs
    // backwards too.
    if (w <= 0 || h <= 0) return;
    Line(x, y, x + w - 1, y, c);
    Line(x, y + h - 1, x + w - 1, y + h - 1, c);
    Line(x, y, x, y + h - 1, c);
    Line(x + w - 1, y, x + w - 1, y + h - 1, c);
}

// Bresenham's line with both ends drawn. dy is kept negative so one error term serves every
// direction. From (0,0) to (4,2) it sets (0,0), (1,1), (2,1), (3,2) and (4,2).
void ArtCanvas::Line(int x0, int y0, int x1, int y1, Rgba c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Centre and radii are in half pixels, so a shape can be centred on a pixel or between two. With
// cx2 8 and rx2 8 the middle rows cover columns 0 to 7. The products are of fourth degree, hence
// 64 bits.
void ArtCanvas::FillEllipse2(int cx2, int cy2, int rx2, int ry2, Rgba c) {
    if (rx2 <= 0 || ry2 <= 0) return;
    int64_t rx = rx2, ry = ry2;
    for (int y = (cy2 - ry2) / 2 - 1; y <= (cy2 + ry2) / 2 + 1; y++) {
        for (int x = (cx2 - rx2) / 2 - 1; x <= (cx2 + rx2) / 2 + 1; x++) {
            // Twice the distance from the pixel's centre, x + 0.5, to the shape's centre.
            int64_t dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
            if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry) Set(x, y, c);
        }
    }
}

void ArtCanvas::Ring2(int cx2, int cy2, int outer2, int inner2, Rgba c) {
    for (int y = (cy2 - outer2) / 2 - 1; y <= (cy2 + outer2) / 2 + 1; y++) {
        for (int x = (cx2 - outer2) / 2 - 1; x <= (cx2 + outer2) / 2 + 1; x++) {
            int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
            int d = dx * dx + dy * dy;
            // The inner bound is exclusive, so a FillEllipse2 disc of radius inner2 around the
            // same centre fills the hole with no gap or overlap.
            if (d <= outer2 * outer2 && d > inner2 * inner2) Set(x, y, c);
        }
    }
}

// xy holds count pairs of x and y; the last point joins back to the first.
void ArtCanvas::FillPolygon(const int* xy, int count, Rgba c) {
    if (count < 3) return;
    int minY = xy[1], maxY = xy[1];
    for (int i = 1; i < count; i++) {
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    std::vector<double> cross;
    for (int y = minY; y <= maxY; y++) {
        // Rows are sampled at pixel centres, so whole-number vertices never lie on the scan line
        // and horizontal edges never count as crossed, which keeps the division below from being
        // by zero.
        double py = y + 0.5;
        cross.clear();
        for (int i = 0; i < count; i++) {
            int j = (i + 1) % count;
            double x0 = xy[2 * i], y0 = xy[2 * i + 1], x1 = xy[2 * j], y1 = xy[2 * j + 1];
            if ((y0 <= py && y1 > py) || (y1 <= py && y0 > py)) cross.push_back(x0 + (py - y0) * (x1 - x0) / (y1 - y0));
        }
        std::sort(cross.begin(), cross.end());
        // Sorted crossings are taken in pairs, the even-odd rule: areas the outline covers twice
        // stay unfilled.
        for (size_t k = 0; k + 1 < cross.size(); k += 2) {
            // A pixel belongs to the span if its centre does, left end included and right end not.
            // Crossings at 2 and 5 fill 2, 3 and 4, so polygons sharing an edge do not overlap.
            for (int x = (int)std::ceil(cross[k] - 0.5); x + 0.5 < cross[k + 1]; x++) Set(x, y, c);
        }
    }
}

void ArtCanvas::VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom, int steps) {
    if (steps < 2) steps = 2;
    for (int j = 0; j < h; j++) {
        // Position in 1/16 steps between the quantised colours.
        int pos = h > 1 ? (j * (steps - 1) * 16) / (h - 1) : 0;
        for (int i = 0; i < w; i++) {
            int step = pos / 16;
            // Ordered dither: a remainder of 8 moves the cells with thresholds 0 to 7, half the
            // tile, to the next colour; a remainder of 0 moves none.
            if ((pos & 15) > BayerThreshold(x + i, y + j)) step++;
            if (step > steps - 1) step = steps - 1;
            Set(x + i, y + j, MixRgba(top, bottom, (step * 256) / (steps - 1)));
        }
    }
}

// Colours the non-opaque pixels that touch an opaque one sideways or vertically. Neighbours
// outside the rectangle do not count, so adjoining cells of a sheet do not affect each other.
void ArtCanvas::Outline(int x, int y, int w, int h, Rgba c) {
    auto inRect = [&](int i, int j) { return i >= x && j >= y && i < x + w && j < y + h; };
    auto solid = [&](int i, int j) { return inRect(i, j) && Opaque(i, j); };
    std::vector<std::pair<int, int>> marks;
    for (int j = y; j < y + h; j++) {
        for (int i = x; i < x + w; i++) {
            if (!Inside(i, j) || Opaque(i, j)) continue;
            if (solid(i - 1, j) || solid(i + 1, j) || solid(i, j - 1) || solid(i, j + 1)) marks.push_back({i, j});
        }
    }
    // Drawn only after the scan, or the new pixels would count as solid and the outline would
    // spread.
    for (auto& m : marks) Set(m.first, m.second, c);
}

// Recolours opaque pixels that have a non-opaque neighbour. Unlike Outline, it also looks at
// neighbours beyond the rectangle. Marks are collected first so that a transparent c cannot eat
// further inwards.
void ArtCanvas::InnerEdge(int x, int y, int w, int h, Rgba c) {
    std::vector<std::pair<int, int>> marks;
    for (int j = y; j < y + h; j++) {
        for (int i = x; i < x + w; i++) {
            if (!Opaque(i, j)) continue;
            if (!Opaque(i - 1, j) || !Opaque(i + 1, j) || !Opaque(i, j - 1) || !Opaque(i, j + 1)) marks.push_back({i, j});
        }
    }
    for (auto& m : marks) Set(m.first, m.second, c);
}

void ArtCanvas::Paste(const ArtCanvas& src, int x, int y, bool mirror) {
    for (int j = 0; j < src.Height(); j++) {
        for (int i = 0; i < src.Width(); i++) {
            Rgba c = src.Get(mirror ? src.Width() - 1 - i : i, j);
            // Alpha is a yes or no at 128; pixels below it leave the destination as it was.
            if (c.a >= 128) Set(x + i, y + j, c);
        }
    }
}

void ArtCanvas::CopyRect(int sx, int sy, int w, int h, int dx, int dy) {
    // The whole source is read before anything is written, so the rectangles may overlap. Clear
    // pixels are copied too, unlike in Paste.
    std::vector<Rgba> tmp;
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) tmp.push_back(Get(sx + i, sy + j));
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) Set(dx + i, dy + j, tmp[(size_t)j * w + i]);
}

void ArtCanvas::MirrorHorizontally() {
    for (int y = 0; y < height_; y++) std::reverse(pixels_.begin() + (size_t)y * width_, pixels_.begin() + (size_t)(y + 1) * width_);
}

// A character found at keys[n] is drawn in colours[n]; one not in keys leaves its pixel alone.
// Mirroring uses each row's own length, so rows of unequal length all still start at x.
void ArtCanvas::DrawPattern(int x, int y, const char* const* rows, int rowCount, const char* keys, const Rgba* colours,
                            bool mirror) {
    for (int j = 0; j < rowCount; j++) {
        int len = (int)std::strlen(rows[j]);
        for (int i = 0; i < len; i++) {
            const char* k = std::strchr(keys, rows[j][i]);
            if (rows[j][i] != 0 && k) Set(x + (mirror ? len - 1 - i : i), y + j, colours[k - keys]);
        }
    }
}

int ArtCanvas::CountColours() const {
    std::vector<uint32_t> seen;
    for (const Rgba& p : pixels_) {
        if (p.a >= 128) seen.push_back(((uint32_t)p.r << 16) | ((uint32_t)p.g << 8) | p.b);
    }
    // unique removes only adjacent duplicates, so equal colours must be brought together first.
    std::sort(seen.begin(), seen.end());
    return (int)(std::unique(seen.begin(), seen.end()) - seen.begin());
}

std::vector<uint8_t> ArtCanvas::TgaBytes() const {
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;   // uncompressed true colour
    // Sizes are stored low byte first in 16 bits: a width of 320 becomes 64, 1.
    out[12] = (uint8_t)(width_ & 255);
    out[13] = (uint8_t)(width_ >> 8);
    out[14] = (uint8_t)(height_ & 255);
    out[15] = (uint8_t)(height_ >> 8);
    out[16] = 32;
    out[17] = 0x28;   // top-to-bottom rows, 8 alpha bits
    out.reserve(18 + pixels_.size() * 4);
    for (const Rgba& p : pixels_) {
        // Clear pixels are stored as black so the bytes do not depend on drawing history.
        Rgba q = p.a >= 128 ? Rgba{p.r, p.g, p.b, 255} : kClear;
        // TGA stores the channels as blue, green, red, alpha.
        out.push_back(q.b);
        out.push_back(q.g);
        out.push_back(q.r);
        out.push_back(q.a);
    }
    return out;
}

bool ArtCanvas::WriteTga(const std::string& path) const {
    std::error_code ec;
    std::filesystem::path p(path);
    // A failure here is not reported by itself; it shows when the file cannot be opened.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "%s: cannot create the file\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = TgaBytes();
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes
    // buffered bytes, so a full disk may show only here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
    return ok;
}
