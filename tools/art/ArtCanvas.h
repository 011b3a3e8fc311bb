// An RGBA drawing canvas for the art generators: shapes, gradients, outlines, TGA output.
// Shared by the art tools (art-sprites, art-terrain, art-ui): any generator may use it.
// Colours are exact RGBA; alpha is 0 (transparent) or 255 (opaque) in practice, since the
// game's loader keeps a pixel only when its alpha is at least 128.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r, g, b, a;
};

inline constexpr Rgba RgbaOf(int r, int g, int b) { return Rgba{(uint8_t)r, (uint8_t)g, (uint8_t)b, 255}; }
inline constexpr Rgba kClear = {0, 0, 0, 0};
inline bool SameRgba(Rgba x, Rgba y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
// Linear mix of two colours, t from 0 (a) to 256 (b).
Rgba MixRgba(Rgba a, Rgba b, int t);

// Deterministic pseudo-random value 0..65535 for a position and seed (texture noise).
uint32_t ArtNoise(int x, int y, uint32_t seed);
// Threshold 0..15 of the 4x4 ordered-dither matrix at a position.
int BayerThreshold(int x, int y);

class ArtCanvas {
public:
    ArtCanvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Outside the canvas reads as clear and writes are dropped.
    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba c);
    bool Opaque(int x, int y) const { return Get(x, y).a >= 128; }

    void Fill(Rgba c);
    void FillRect(int x, int y, int w, int h, Rgba c);
    void FrameRect(int x, int y, int w, int h, Rgba c);
    // Bresenham line, both ends included.
    void Line(int x0, int y0, int x1, int y1, Rgba c);
    // Filled ellipse over pixel centres: (px - cx)^2 / rx^2 + (py - cy)^2 / ry^2 <= 1, with
    // cx, cy in half pixels (so even sizes centre between pixels).
    void FillEllipse2(int cx2, int cy2, int rx2, int ry2, Rgba c);
    void FillCircle(int cx, int cy, int r, Rgba c) { FillEllipse2(2 * cx + 1, 2 * cy + 1, 2 * r + 1, 2 * r + 1, c); }
    // A ring of the given thickness (radii in half pixels, centre in half pixels).
    void Ring2(int cx2, int cy2, int outer2, int inner2, Rgba c);
    // Filled polygon (even-odd, sampled at pixel centres); xy holds count (x, y) pairs.
    void FillPolygon(const int* xy, int count, Rgba c);
    // Vertical gradient from top to bottom colour over the rectangle, quantised to the given
    // number of steps (>= 2) and blended between steps with the 4x4 ordered dither.
    void VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom, int steps);
    // Every clear pixel that touches an opaque one (4-neighbours) within the rectangle
    // becomes the outline colour. Pixels outside the rectangle are neither read nor written.
    void Outline(int x, int y, int w, int h, Rgba c);
    void Outline(Rgba c) { Outline(0, 0, width_, height_, c); }
    // Recolours opaque pixels of the rectangle that have a clear neighbour (an inner edge).
    void InnerEdge(int x, int y, int w, int h, Rgba c);
    // Copies src's opaque pixels with their top-left at (x, y); mirror flips it left-right.
    void Paste(const ArtCanvas& src, int x, int y, bool mirror = false);
    // Copies a rectangle of this canvas to another place (opaque and clear pixels alike).
    void CopyRect(int sx, int sy, int w, int h, int dx, int dy);
    void MirrorHorizontally();
    // Draws a small hand-made picture: one string per row, each character looked up in keys
    // and painted with the colour at the same index; any other character ('.') is skipped.
    void DrawPattern(int x, int y, const char* const* rows, int rowCount, const char* keys, const Rgba* colours,
                     bool mirror = false);

    // Distinct opaque colours (alpha >= 128), counted by RGB.
    int CountColours() const;
    // 32-bit uncompressed TGA, top-to-bottom rows, 8 alpha bits.
    std::vector<uint8_t> TgaBytes() const;
    // Writes the TGA, creating parent directories. False with a message on stderr on failure.
    bool WriteTga(const std::string& path) const;

private:
    int width_, height_;
    std::vector<Rgba> pixels_;
};
