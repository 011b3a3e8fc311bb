// Contact-sheet pages: row layout, checkerboard under transparency, captions.
#include "tools/contactsheet/ContactSheetPage.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "graphics/Bitmap.h"
#include "graphics/FontCharacterSet.h"
#include "platform/Screenshot.h"

namespace {
// Collects pictures with captions and composes them into one 16-bit page that is written as a PNG.
// Pictures come from decoded bitmaps or from PNG files and are copied in by Add; nothing is placed
// until Write, which first works out every position, then sizes the page, then paints. The caption
// font is borrowed by pointer, so it has to outlive the page, and a null or empty font simply
// gives a page without captions.
const int32_t kMargin = 8;
const uint16_t kPageColour = 0x2104;   // dark grey
const uint16_t kCheckLight = 0x9CD3;
const uint16_t kCheckDark = 0x6B4D;
const uint16_t kFallbackInk = 0xFFFF;

int32_t CellOf(uint8_t c) {
    for (int32_t i = 0; i < kFontCharacterCount; i++) {
        if ((uint8_t)kFontCharacterSet[i] == c) return i;
    }
    return -1;
}

uint16_t Narrow(const uint8_t* rgb) {
    // Inverse of the screenshot writer's widening, so a shot read back is the same picture.
    uint32_t r = (rgb[0] * 31u + 127u) / 255u, g = (rgb[1] * 63u + 127u) / 255u, b = (rgb[2] * 31u + 127u) / 255u;
    // Adding 127 before the division rounds to nearest: a red of 132 gives (132 * 31 + 127) / 255
    // = 16.
    return (uint16_t)(r << 11 | g << 5 | b);
}
}

// All checks come before the first assignment, so a rejected strip leaves the font as it was. Rows
// below usedRows are ignored.
bool CaptionFont::Take(const Bitmap& strip, int32_t width, int32_t usedRows) {
    if (strip.IsEmpty() || width <= 0 || strip.width != width * kFontCharacterCount || strip.height < usedRows)
        return false;
    cellWidth = width;
    cellHeight = usedRows;
    int32_t stripWidth = strip.width;
    colours.assign((size_t)stripWidth * usedRows, 0);
    ink.assign((size_t)stripWidth * usedRows, 0);
    for (int32_t cell = 0; cell < kFontCharacterCount; cell++) {
        widths[cell] = 0;
        for (int32_t y = 0; y < usedRows; y++) {
            for (int32_t x = 0; x < width; x++) {
                int32_t sx = cell * width + x;
                uint8_t index = strip.pixels[(size_t)y * stripWidth + sx];
                if (index == 0) continue;
                // Ink is kept apart from colour because a palette entry may itself be 0; DrawText
                // paints such a pixel in kFallbackInk.
                ink[(size_t)y * stripWidth + sx] = 1;
                colours[(size_t)y * stripWidth + sx] = strip.palette[index];
                // Ends as the rightmost inked column plus one; a blank cell stays at 0.
                widths[cell] = std::max(widths[cell], x + 1);
            }
        }
    }
    return true;
}

int32_t CaptionFont::TextWidth(const std::string& text) const {
    if (Empty()) return 0;
    int32_t w = 0;
    for (char c : text) {
        int32_t cell = CellOf((uint8_t)c);
        // These advances must match the ones in DrawText, or Write reserves the wrong width. In an
        // 8-pixel cell, a character outside the set takes 4 pixels.
        w += cell < 0 ? cellWidth / 2 : widths[cell] + 1;
    }
    return w;
}

void ContactSheetPage::Add(const PageImage& image, const std::string& caption) {
    items.push_back({image, caption, rowBreak});
    rowBreak = false;
}

void ContactSheetPage::DrawText(std::vector<uint16_t>& page, int32_t width, int32_t x, int32_t y,
                                const std::string& text) const {
    int32_t stripWidth = font->cellWidth * kFontCharacterCount;
    // The page carries no height of its own, so it is recovered from the pixel count for clipping.
    int32_t height = (int32_t)(page.size() / (size_t)width);
    for (char c : text) {
        int32_t cell = CellOf((uint8_t)c);
        if (cell < 0) {
            x += font->cellWidth / 2;
            continue;
        }
        for (int32_t gy = 0; gy < font->cellHeight; gy++) {
            for (int32_t gx = 0; gx < font->widths[cell]; gx++) {
                size_t s = (size_t)gy * stripWidth + cell * font->cellWidth + gx;
                int32_t px = x + gx, py = y + gy;
                if (!font->ink[s] || px < 0 || px >= width || py < 0 || py >= height) continue;
                uint16_t colour = font->colours[s];
                page[(size_t)py * width + px] = colour ? colour : kFallbackInk;
            }
        }
        x += font->widths[cell] + 1;
    }
}

bool ContactSheetPage::Write(const std::string& path) const {
    // Zero doubles as the sign that there is no usable font and guards each later use of the
    // pointer. The 2 leaves one row above and one below the glyphs.
    int32_t captionHeight = font && !font->Empty() ? font->cellHeight + 2 : 0;
    int32_t width = pageWidth;
    // The page grows for a wide picture but not for a long caption, which DrawText clips at the
    // edge.
    for (const Item& item : items) width = std::max(width, item.image.width + 2 * kMargin);

    // Rows: pictures left to right until the next one would cross the right margin.
    struct Place {
        int32_t x, y;
    };
    std::vector<Place> places;
    int32_t x = kMargin, y = kMargin, rowHeight = 0;
    for (const Item& item : items) {
        int32_t cellWidth = std::max(item.image.width, captionHeight ? font->TextWidth(item.caption) : 0);
        int32_t cellHeight = item.image.height + captionHeight;
        // The x test keeps the first picture of a row in place however wide its caption is, and
        // ignores a row break where a row has just begun. At width 1280 a cell may reach x = 1272.
        if (x > kMargin && (item.startsRow || x + cellWidth > width - kMargin)) {
            x = kMargin;
            y += rowHeight + kMargin;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += cellWidth + kMargin;
        rowHeight = std::max(rowHeight, cellHeight);
    }
    // With no pictures this is still 8 + 0 + 8 = 16, so an empty page can be written.
    int32_t height = y + rowHeight + kMargin;

    std::vector<uint16_t> page((size_t)width * height, kPageColour);
    for (size_t i = 0; i < items.size(); i++) {
        const PageImage& image = items[i].image;
        for (int32_t iy = 0; iy < image.height; iy++) {
            for (int32_t ix = 0; ix < image.width; ix++) {
                size_t s = (size_t)iy * image.width + ix;
                // Shifting by 2 makes the squares 4 pixels wide, counted from the picture's own
                // corner.
                uint16_t colour = image.opaque[s] ? image.pixels[s] : (((ix >> 2) ^ (iy >> 2)) & 1 ? kCheckDark : kCheckLight);
                page[(size_t)(places[i].y + iy) * width + places[i].x + ix] = colour;
            }
        }
        if (captionHeight) DrawText(page, width, places[i].x, places[i].y + image.height + 1, items[i].caption);
    }
    return WritePng(path.c_str(), page.data(), width, height, width * (int32_t)sizeof(uint16_t));
}

PageImage ImageOfBitmap(const Bitmap& bitmap) {
    PageImage image;
    if (bitmap.IsEmpty()) return image;
    image.width = bitmap.width;
    image.height = bitmap.height;
    size_t count = (size_t)bitmap.width * bitmap.height;
    image.pixels.resize(count);
    image.opaque.resize(count);
    for (size_t i = 0; i < count; i++) {
        uint8_t index = bitmap.pixels[i];
        image.pixels[i] = bitmap.palette[index];
        image.opaque[i] = index != 0;
    }
    return image;
}

bool ReadPngImage(const std::string& path, bool half, PageImage* out) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // Has to be set before PNG_IMAGE_SIZE, which derives the buffer size from the format.
    png.format = PNG_FORMAT_RGB;
    if (png.width == 0 || png.height == 0 || png.width > 8192 || png.height > 8192) {
        // A successful begin holds resources until finish_read releases them, so leaving in
        // between needs this call.
        png_image_free(&png);
        return false;
    }
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return false;
    int32_t step = half ? 2 : 1;
    int32_t sourceWidth = (int32_t)png.width;
    out->width = sourceWidth / step;
    // Odd sizes round down when halving: 641 becomes 320.
    out->height = (int32_t)png.height / step;
    out->pixels.assign((size_t)out->width * out->height, 0);
    out->opaque.assign(out->pixels.size(), 1);
    for (int32_t y = 0; y < out->height; y++) {
        for (int32_t x = 0; x < out->width; x++) {
            // Halving keeps the top left pixel of each 2 x 2 block without blending. In a 640-wide
            // source, x = 3, y = 1 reads byte (2 * 640 + 6) * 3 = 3858.
            out->pixels[(size_t)y * out->width + x] = Narrow(&rgb[((size_t)y * step * sourceWidth + x * step) * 3]);
        }
    }
    return true;
}
