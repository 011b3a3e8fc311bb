// The fonts subcommand: rasterises DejaVu with FreeType into the two glyph
// strips the game loads, one white glyph per cell at the cell's left edge.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/FileReader.h"
#include "graphics/Bitmap.h"
#include "graphics/Blit.h"
#include "graphics/FontCharacterSet.h"
#include "graphics/Surface.h"
#include "graphics/TgaReader.h"
#include "platform/Screenshot.h"
#include "tools/Tools.h"

namespace {
const char kUsage[] =
    "usage: beamset-tools fonts OUTDIR [--font-dir DIR] [--sample FILE.png]\n"
    "Rasterises the game's two fonts with FreeType into OUTDIR/Fonts/Font9x16.tga\n"
    "(96 cells of 9 x 16, DejaVu Sans Bold) and OUTDIR/Fonts/Font8x13.tga (96 cells\n"
    "of 8 x 13, 12 rows used, DejaVu Sans Bold, smaller), both 32-bit TGA: white\n"
    "glyphs, transparent background, each glyph starting at its cell's column 0.\n"
    "Glyphs wider than a cell are narrowed until they fit.\n"
    "  --font-dir DIR     where the DejaVu .ttf files are\n"
    "                     (default /usr/share/fonts/truetype/dejavu)\n"
    "  --sample FILE.png  also draw a sample of both strips through the game's\n"
    "                     blitter, for looking at them\n";

// The lookup joins this directory and the style's fontFile with a slash and tries no other
// directory, so a system that keeps the fonts elsewhere needs --font-dir.
const char kDefaultFontDir[] = "/usr/share/fonts/truetype/dejavu";

// One row per strip the tool makes. BuildStrip refuses a glyph that leaves usedRows, WriteStrip
// saves cellHeight rows, and WriteSample draws usedRows, so usedRows must not exceed cellHeight.
struct StripStyle {
    const char* fileName;    // under OUTDIR
    const char* fontFile;    // under the font directory
    int cellWidth;
    int cellHeight;          // rows in the file
    // In the 8 x 13 strip this is 12, so row 12 of each cell stays transparent in the file.
    int usedRows;            // rows the game draws
    // Fixes the vertical size of the glyphs and the starting horizontal size; BuildStrip may lower
    // the horizontal one for a wide glyph.
    int pixelSize;           // FreeType pixel size (em height)
    // Counted from the top of the cell; it is the first row below the baseline. With baseline 10
    // and 12 used rows, a descender has rows 10 and 11 to itself.
    int baseline;            // row of the baseline inside the cell
};

// Sizes picked by eye at 1x: the capitals and the accent over the É stay
// inside the rows the game draws, the descenders too.
const StripStyle kStyles[] = {
    {"Fonts/Font9x16.tga", "DejaVuSans-Bold.ttf", 9, 16, 16, 12, 12},
    {"Fonts/Font8x13.tga", "DejaVuSans-Bold.ttf", 8, 13, 12, 9, 10},
};

// The whole strip in memory, cells side by side in one row, one byte per pixel. BuildStrip fills
// it and WriteStrip turns it into colour.
struct Strip {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> ink;   // 1 where a glyph pixel is set
};

// A single glyph cut down to its inked columns, so column 0 holds ink. A width of 0 means that the
// character rendered blank.
struct GlyphImage {
    int width = 0;   // ink columns, from the first to the last
    int top = 0;     // rows above the baseline of the first row
    int rows = 0;
    std::vector<uint8_t> ink;   // width x rows
};

// Renders one character hinted and monochrome at (xSize, ySize) pixels and
// crops it to its ink columns. False when FreeType fails.
bool RenderGlyph(FT_Face face, uint32_t code, int xSize, int ySize, GlyphImage& out) {
    // The horizontal and vertical sizes are separate so that a wide letter can be squeezed
    // sideways while its height, and so its row placement, keeps to the strip's size.
    if (FT_Set_Pixel_Sizes(face, (FT_UInt)xSize, (FT_UInt)ySize) != 0) return false;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return false;
    // This refers to the face's own glyph slot, which the next FT_Load_Char overwrites, so the
    // pixels are copied into out before returning.
    const FT_Bitmap& b = face->glyph->bitmap;
    // Start values that any inked column replaces: first begins past the right edge and last
    // before the left one. If last is still -1 after the scan, the bitmap had no ink.
    int first = (int)b.width, last = -1;
    auto bit = [&](int x, int y) {
        // Pitch is the byte distance between rows, which can be larger than the width needs, so
        // rows are stepped by pitch and not by width.
        const uint8_t* row = b.buffer + (ptrdiff_t)y * b.pitch;
        // Monochrome bitmaps pack eight pixels to a byte, leftmost in the highest bit. Pixel x =
        // 10 is in byte 1, shifted right by 5.
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    };
    for (int y = 0; y < (int)b.rows; y++) {
        for (int x = 0; x < (int)b.width; x++) {
            if (bit(x, y)) {
                if (x < first) first = x;
                if (x > last) last = x;
            }
        }
    }
    out = GlyphImage{};
    // A blank glyph is not a FreeType failure: out stays empty with width 0, and BuildStrip
    // decides what to do about it.
    if (last < 0) return true;
    out.width = last - first + 1;
    out.top = face->glyph->bitmap_top;
    out.rows = (int)b.rows;
    out.ink.assign((size_t)out.width * out.rows, 0);
    for (int y = 0; y < out.rows; y++) {
        // Shifting by first drops FreeType's blank columns on the left, so the glyph later lands
        // at column 0 of its cell.
        for (int x = first; x <= last; x++) out.ink[(size_t)y * out.width + (x - first)] = (uint8_t)bit(x, y);
    }
    return true;
}

// Renders the characters of kFontCharacterSet in order, so a character's index in that string is
// also its cell number; DrawSample relies on the same rule to find a glyph. Any character that is
// blank, too wide or too tall stops the build, so a strip is either complete or not written.
bool BuildStrip(FT_Face face, const StripStyle& style, Strip& strip) {
    strip.width = style.cellWidth * kFontCharacterCount;
    strip.height = style.cellHeight;
    strip.ink.assign((size_t)strip.width * strip.height, 0);
    for (int cell = 0; cell < kFontCharacterCount; cell++) {
        // The cast to uint8_t keeps accented letters positive: 0xE9 must become code point 233,
        // not a negative char widened to a huge number.
        uint32_t code = (uint8_t)kFontCharacterSet[cell];   // Latin-1 is the first 256 code points
        GlyphImage glyph;
        int xSize = style.pixelSize;
        if (!RenderGlyph(face, code, xSize, style.pixelSize, glyph)) return false;
        // Wide letters (M, W, m, w, @, %...) are set narrower, not cut.
        while (glyph.width > style.cellWidth && xSize > style.pixelSize / 2) {
            // One pixel less each round, down to half the size: from 12 the last try is 6, from 9
            // it is 4. A glyph still too wide after that is reported below.
            xSize--;
            if (!RenderGlyph(face, code, xSize, style.pixelSize, glyph)) return false;
        }
        // This also means that the character set may hold no space; DrawSample advances over
        // spaces without a cell.
        if (glyph.width == 0) {
            std::fprintf(stderr, "fonts: %s has no ink for character 0x%02X\n", style.fontFile, (unsigned)code);
            return false;
        }
        if (glyph.width > style.cellWidth) {
            std::fprintf(stderr, "fonts: character 0x%02X does not fit a %d-pixel cell\n", (unsigned)code, style.cellWidth);
            return false;
        }
        // glyph.top counts upwards from the baseline while cell rows count downwards. With
        // baseline 12, a capital with top 9 and 9 rows starts at row 3 and ends at row 11, just
        // above the baseline.
        int y0 = style.baseline - glyph.top;
        if (y0 < 0 || y0 + glyph.rows > style.usedRows) {
            std::fprintf(stderr, "fonts: character 0x%02X (rows %d to %d) leaves the %d rows of a %s cell\n",
                         (unsigned)code, y0, y0 + glyph.rows - 1, style.usedRows, style.fileName);
            return false;
        }
        for (int y = 0; y < glyph.rows; y++) {
            for (int x = 0; x < glyph.width; x++) {
                // The cell's left edge is cell * cellWidth, so cell 2 of the 9-pixel strip starts
                // at column 18. The width and row checks above keep the glyph out of the
                // neighbouring cells.
                strip.ink[(size_t)(y0 + y) * strip.width + cell * style.cellWidth + x] = glyph.ink[(size_t)y * glyph.width + x];
            }
        }
    }
    return true;
}

// 32-bit top-to-bottom TGA: white opaque ink, transparent black elsewhere.
bool WriteStrip(const Strip& strip, const std::filesystem::path& path) {
    std::error_code ec;
    // An error here is not tested on its own, because a missing directory makes the fopen below
    // fail.
    std::filesystem::create_directories(path.parent_path(), ec);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    uint8_t header[18] = {};
    // Type 2 is uncompressed true colour. Sizes follow as 16-bit little-endian values: a width of
    // 864 (96 cells of 9) is stored as 0x60, 0x03.
    header[2] = 2;
    header[12] = (uint8_t)strip.width;
    header[13] = (uint8_t)(strip.width >> 8);
    header[14] = (uint8_t)strip.height;
    header[15] = (uint8_t)(strip.height >> 8);
    header[16] = 32;
    // Bit 0x20 puts the first row at the top, matching the order of strip.ink; the 8 says that
    // each pixel carries eight alpha bits.
    header[17] = 0x20 | 8;
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    std::vector<uint8_t> pixels(strip.ink.size() * 4);
    for (size_t i = 0; i < strip.ink.size(); i++) {
        // All four channels get the same value, so the blue-green-red order of TGA makes no
        // difference here.
        uint8_t v = strip.ink[i] ? 255 : 0;
        pixels[i * 4 + 0] = v;
        pixels[i * 4 + 1] = v;
        pixels[i * 4 + 2] = v;
        pixels[i * 4 + 3] = v;
    }
    ok = ok && std::fwrite(pixels.data(), 1, pixels.size(), f) == pixels.size();
    // The file is closed even after a failed write, and the close result counts too, since
    // buffered data may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

// Draws text the way the game's fonts do: measured widths, 1 pixel spacing,
// 6-pixel spaces, tinted blits.
int DrawSample(const Bitmap& strip, int cellWidth, int cellHeight, const char* text, int x, int y, uint16_t colour) {
    for (const char* p = text; *p; p++) {
        uint8_t c = (uint8_t)*p;
        int width = 6;
        if (c > 32) {
            const char* at = std::strchr(kFontCharacterSet, (char)c);
            // A character outside the set falls back to cell 0 and so shows as the set's first
            // glyph.
            int cell = at ? (int)(at - kFontCharacterSet) : 0;
            width = 0;
            for (int col = 0; col < cellWidth; col++) {
                for (int row = 0; row < cellHeight; row++) {
                    // Columns are scanned left to right, so the last one with a non-zero pixel
                    // wins: ink up to column 6 gives width 7 and an advance of 8.
                    if (strip.GetPixel(cell * cellWidth + col, row)) width = col + 1;
                }
            }
            BlitTinted(strip, x, y, cell * cellWidth, 0, width, cellHeight, colour);
        }
        x += width + 1;
    }
    return x;
}

// Reads both strips back from outDir with the game's own TGA reader and blitter, so it must run
// after the strips are written. The picture is drawn in 16-bit 5-6-5 pixels and saved as a PNG.
bool WriteSample(const std::filesystem::path& outDir, const char* pngName) {
    const int32_t width = 320, height = 120;
    std::vector<uint16_t> pixels((size_t)width * height);
    Surface* surface = new Surface;
    if (!surface) return false;
    // The surface draws into the pixels vector, which therefore has to stay alive and unresized
    // until WritePng has read it.
    surface->Setup(width, height, pixels.data(), 5, 6, 5);
    surface->clip = ClipRect{0, 0, width, height};
    // Sky, then a darker ground band: the backgrounds text sits on in game.
    for (int32_t y = 0; y < height; y++) {
        uint16_t c = y < 60 ? surface->PackColour(96, 160, 224) : surface->PackColour(64, 48, 32);
        for (int32_t x = 0; x < width; x++) pixels[(size_t)y * width + x] = c;
    }
    const char* lines[] = {
        "Beamset: Bridges, Towers, Suspension",
        "\xE0\xE9\xC9\xFC\xDF\xE7\xE1\xFA\xF3\xF1\xE4\xF6 0123456789 \xA3$%@#",
        "The quick brown fox jumps (over) the lazy dog!",
    };
    bool ok = true;
    // The layout fits the two bands: three lines of 16 + 2 rows from y = 2 end at 56, and the gap
    // of 4 starts the small font at 60, the first ground row. Its three lines of 12 + 2 end at
    // 102, inside the 120 rows.
    int32_t y = 2;
    for (int i = 0; i < 2 && ok; i++) {
        Bitmap* strip = new Bitmap(surface);
        FileReader reader(nullptr);
        std::string path = (outDir / kStyles[i].fileName).string();
        ok = strip && reader.Open(path.c_str(), false) && ReadTga(*strip, reader);
        if (ok) {
            int rows = kStyles[i].usedRows;
            uint16_t white = surface->PackColour(255, 255, 255), yellow = surface->PackColour(255, 255, 0);
            for (const char* line : lines) {
                // The pointer comparison picks out the third line, which is yellow in the large
                // font alone.
                DrawSample(*strip, kStyles[i].cellWidth, rows, line, 4, y, i == 0 && line == lines[2] ? yellow : white);
                y += rows + 2;
            }
            y += 4;
        }
        // The strip was created on the surface, so it goes first; the surface is deleted after the
        // loop.
        delete strip;
    }
    ok = ok && WritePng(pngName, pixels.data(), width, height, width * 2);
    delete surface;
    return ok;
}
}

// Parses the arguments, then for each style opens the font, builds the strip and writes it,
// stopping at the first failure. Returns 0 on success, 2 for bad arguments or an absent or
// unreadable font, and 1 when FreeType does not start or when building or writing fails. Strips
// written before a failure stay on disk.
int ToolFonts(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const char* outDir = nullptr;
    std::string fontDir = kDefaultFontDir;
    const char* sample = nullptr;
    for (int i = 0; i < argc; i++) {
        // An option given last without its value fails this test and, as it starts with a dash,
        // ends in the usage message. A second directory ends there too.
        if (std::strcmp(argv[i], "--font-dir") == 0 && i + 1 < argc) {
            fontDir = argv[++i];
        } else if (std::strcmp(argv[i], "--sample") == 0 && i + 1 < argc) {
            sample = argv[++i];
        } else if (argv[i][0] != '-' && !outDir) {
            outDir = argv[i];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (!outDir) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "fonts: FreeType does not start\n");
        return 1;
    }
    // Failures inside the loop set status and break instead of returning, so that FT_Done_FreeType
    // below still runs.
    int status = 0;
    for (const StripStyle& style : kStyles) {
        std::string fontPath = fontDir + "/" + style.fontFile;
        if (!std::filesystem::exists(fontPath)) {
            std::fprintf(stderr, "fonts: %s is missing (install the Debian package fonts-dejavu-core, or give --font-dir)\n",
                         fontPath.c_str());
            status = 2;
            break;
        }
        FT_Face face;
        if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
            std::fprintf(stderr, "fonts: %s is not a font FreeType can read\n", fontPath.c_str());
            status = 2;
            break;
        }
        Strip strip;
        bool built = BuildStrip(face, style, strip);
        // The strip holds its own copy of the pixels, so the face can go before the result is
        // looked at, and both outcomes release it.
        FT_Done_Face(face);
        if (!built) {
            status = 1;
            break;
        }
        std::filesystem::path out = std::filesystem::path(outDir) / style.fileName;
        if (!WriteStrip(strip, out)) {
            std::fprintf(stderr, "fonts: cannot write %s\n", out.c_str());
            status = 1;
            break;
        }
    }
    FT_Done_FreeType(library);
    // The sample needs both strip files, hence the test of status first.
    if (status == 0 && sample && !WriteSample(outDir, sample)) {
        std::fprintf(stderr, "fonts: cannot write the sample %s\n", sample);
        status = 1;
    }
    return status;
}
