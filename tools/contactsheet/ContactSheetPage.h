// A contact-sheet page: RGB565 pictures laid out left to right in rows, each
// with a caption drawn in the game's small font when one is given.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Bitmap;

// A font strip as the game stores it: 96 cells side by side, glyphs at the
// left edge of their cells, index 0 transparent.
struct CaptionFont {
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    std::vector<uint16_t> colours;   // cellWidth * 96 by cellHeight, 0 where empty
    std::vector<uint8_t> ink;        // 1 where a glyph pixel is set
    int32_t widths[96] = {};

    // False when the bitmap is not a strip of 96 cells of this width.
    bool Take(const Bitmap& strip, int32_t cellWidth, int32_t usedRows);
    bool Empty() const { return cellWidth == 0; }
    int32_t TextWidth(const std::string& text) const;
};

struct PageImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;
    std::vector<uint8_t> opaque;   // 0 where the picture is transparent (drawn over a checkerboard)
};

class ContactSheetPage {
public:
    ContactSheetPage(int32_t width, const CaptionFont* font) : pageWidth(width), font(font) {}

    void Add(const PageImage& image, const std::string& caption);
    // The next picture starts a new row.
    void NewRow() { rowBreak = true; }
    // Lays out the pictures added so far and writes the page; false when it cannot be written.
    bool Write(const std::string& path) const;

private:
    struct Item {
        PageImage image;
        std::string caption;
        bool startsRow;
    };
    void DrawText(std::vector<uint16_t>& page, int32_t width, int32_t x, int32_t y, const std::string& text) const;

    int32_t pageWidth;
    const CaptionFont* font;
    std::vector<Item> items;
    bool rowBreak = false;
};

// A decoded picture as a page image (index 0 transparent).
PageImage ImageOfBitmap(const Bitmap& bitmap);
// A PNG read back as a page image, halved in both directions when asked.
bool ReadPngImage(const std::string& path, bool half, PageImage* out);
