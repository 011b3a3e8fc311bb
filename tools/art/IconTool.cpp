// The icons subcommand: the desktop icons, a square of our own title picture at the usual sizes.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/Tools.h"

namespace {
const char kUsage[] =
    "usage: beamset-tools icons IN.tga OUTDIR [--crop X Y SIZE] [--name NAME]\n"
    "Cuts the square SIZE x SIZE at (X, Y) out of an uncompressed 24- or 32-bit TGA\n"
    "(default: the locomotive on the bridge of the title picture, 64 at 170, 84) and\n"
    "writes OUTDIR/NxN/apps/NAME.png for N = 16, 32, 48, 64, 128, 256: larger sizes\n"
    "repeat pixels, smaller ones average the area each pixel covers.\n";

// Edge lengths in pixels; each one also names its NxN output directory.
const int kSizes[] = {16, 32, 48, 64, 128, 256};

// Four bytes per pixel in red, green, blue, alpha order with no row padding, so pixel (x, y)
// starts at (y * width + x) * 4.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;   // top to bottom
};

// Appends to out, so the caller passes an empty vector. A short read ends the loop both at the end
// of the file and on an error; ferror tells the two apart.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->insert(out->end(), buffer, buffer + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Decodes a TGA into top-to-bottom RGBA. The header and the size are checked before picture is
// touched, so a failure leaves it unchanged and sets error to a message without the program's
// name.
bool ReadTgaPicture(const char* path, Picture* picture, std::string* error) {
    std::vector<uint8_t> b;
    if (!ReadWholeFile(path, &b)) {
        *error = std::string("cannot read '") + path + "'";
        return false;
    }
    // The size test comes first because the other tests index into the 18-byte header. Byte 1 must
    // be 0 (no colour map) and byte 2 must be 2 (uncompressed true colour).
    if (b.size() < 18 || b[1] != 0 || b[2] != 2 || (b[16] != 24 && b[16] != 32)) {
        *error = std::string("'") + path + "' is not an uncompressed 24- or 32-bit TGA";
        return false;
    }
    int width = b[12] | b[13] << 8, height = b[14] | b[15] << 8, bytes = b[16] / 8;
    // Byte 0 is the length of an optional ID field between the header and the pixels, which has to
    // be skipped.
    size_t start = 18 + (size_t)b[0];
    size_t need = start + (size_t)width * height * bytes;
    // Bytes after the pixels are accepted, so a file with a footer still loads.
    if (width == 0 || height == 0 || b.size() < need) {
        *error = std::string("'") + path + "' is truncated or empty";
        return false;
    }
    bool topDown = (b[17] & 0x20) != 0;
    picture->width = width;
    picture->height = height;
    // Filling with 255 makes a 24-bit picture opaque, as its pixels bring no alpha to overwrite
    // that.
    picture->rgba.assign((size_t)width * height * 4, 255);
    for (int y = 0; y < height; y++) {
        // Without the top-down flag the file's first row is the bottom one: in a picture 200 high,
        // y = 0 then reads row 199.
        const uint8_t* row = &b[start + (size_t)(topDown ? y : height - 1 - y) * width * bytes];
        for (int x = 0; x < width; x++) {
            uint8_t* p = &picture->rgba[((size_t)y * width + x) * 4];
            // TGA stores blue, green, red, so red comes from offset 2 and blue from offset 0.
            p[0] = row[x * bytes + 2];
            p[1] = row[x * bytes + 1];
            p[2] = row[x * bytes];
            if (bytes == 4) p[3] = row[x * bytes + 3];
        }
    }
    return true;
}

// Source square of side s at (cx, cy) into n x n. Growing repeats pixels; shrinking
// weighs every source pixel by the area of it that falls into the target pixel, so
// the average stays exact at fractional ratios (64 to 48).
std::vector<uint8_t> Scale(const Picture& src, int cx, int cy, int s, int n) {
    std::vector<uint8_t> out((size_t)n * n * 4);
    for (int ty = 0; ty < n; ty++) {
        for (int tx = 0; tx < n; tx++) {
            uint8_t* o = &out[((size_t)ty * n + tx) * 4];
            if (n >= s) {
                // Integer division repeats pixels: from 64 to 256, tx 4 to 7 all give source
                // column 1. When n equals s this is a plain copy.
                const uint8_t* p = &src.rgba[((size_t)(cy + ty * s / n) * src.width + cx + tx * s / n) * 4];
                std::memcpy(o, p, 4);
                continue;
            }
            // In units of 1/n source pixel: the target pixel covers [t*s, (t+1)*s).
            int64_t sum[4] = {0, 0, 0, 0}, total = 0;
            for (int sy = ty * s / n; sy * n < (ty + 1) * s; sy++) {
                // The overlap of source row sy with the target row. From 64 to 48, target row 0
                // covers [0, 64): source row 0 covers [0, 48) and weighs 48, row 1 covers [48, 96)
                // and weighs 16.
                int64_t wy = std::min((sy + 1) * n, (ty + 1) * s) - std::max(sy * n, ty * s);
                for (int sx = tx * s / n; sx * n < (tx + 1) * s; sx++) {
                    int64_t wx = std::min((sx + 1) * n, (tx + 1) * s) - std::max(sx * n, tx * s);
                    const uint8_t* p = &src.rgba[((size_t)(cy + sy) * src.width + cx + sx) * 4];
                    for (int c = 0; c < 4; c++) sum[c] += p[c] * wx * wy;
                    total += wx * wy;
                }
            }
            // Adding half of total rounds to the nearest value instead of down. An average of
            // weighted bytes cannot pass 255, so the cast loses nothing.
            for (int c = 0; c < 4; c++) o[c] = (uint8_t)((sum[c] + total / 2) / total);
        }
    }
    return out;
}

// Writes n x n RGBA pixels, 8 bits per channel, so rgba must hold n * n * 4 bytes, which is what
// Scale returns.
bool WriteRgbaPng(const std::string& path, const std::vector<uint8_t>& rgba, int n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a failure in any png call below
    // lands in this branch and both the PNG structures and the file are released. The order
    // matters: png_jmpbuf may be used only once png exists.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, n, n, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < n; y++) png_write_row(png, &rgba[(size_t)y * n * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// Accepts a whole decimal number from 0 to 65535, the range of a TGA dimension. Empty text and
// trailing characters such as "64px" are refused, and out is then left alone. The limit also keeps
// the products in Scale within int.
bool ParseNumber(const char* text, int* out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > 65535) return false;
    *out = (int)v;
    return true;
}
}

// Reads the options, loads the picture, checks the square against it, then scales and writes each
// size. Returns 2 for bad arguments or an unusable picture and 1 when an icon cannot be written;
// icons already written then stay.
int ToolIcons(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const char* in = nullptr;
    const char* outDir = nullptr;
    std::string name = "beamset";
    int cx = 170, cy = 84, s = 64;
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--crop") == 0) {
            // The count is tested before the three values are read, and the skip below moves past
            // them so they are not taken for file names.
            if (i + 3 >= argc || !ParseNumber(argv[i + 1], &cx) || !ParseNumber(argv[i + 2], &cy) ||
                !ParseNumber(argv[i + 3], &s) || s == 0) {
                std::fprintf(stderr, "beamset-tools icons: --crop needs X Y SIZE (SIZE above 0)\n");
                return 2;
            }
            i += 3;
        } else if (std::strcmp(argv[i], "--name") == 0) {
            // The name becomes part of the output path, so a slash would move the icon to another
            // directory.
            if (i + 1 >= argc || !*argv[i + 1] || std::strchr(argv[i + 1], '/')) {
                std::fprintf(stderr, "beamset-tools icons: --name needs a file name without '/'\n");
                return 2;
            }
            name = argv[++i];
        } else if (!in) {
            in = argv[i];
        } else if (!outDir) {
            outDir = argv[i];
        } else {
            std::fprintf(stderr, "beamset-tools icons: unexpected argument '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }
    if (!in || !outDir) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Picture picture;
    std::string error;
    if (!ReadTgaPicture(in, &picture, &error)) {
        std::fprintf(stderr, "beamset-tools icons: %s\n", error.c_str());
        return 2;
    }
    // Touching the edge is allowed. The default square ends at 170 + 64 = 234 and 84 + 64 = 148,
    // so the picture must be at least 234 x 148.
    if (cx + s > picture.width || cy + s > picture.height) {
        std::fprintf(stderr, "beamset-tools icons: the square %d at (%d, %d) leaves the %d x %d picture\n", s, cx, cy,
                     picture.width, picture.height);
        return 2;
    }
    // Each size is scaled straight from the picture, not from the previous icon, so rounding does
    // not build up.
    for (int n : kSizes) {
        std::string dir = std::string(outDir) + "/" + std::to_string(n) + "x" + std::to_string(n) + "/apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::string path = dir + "/" + name + ".png";
        // An existing directory leaves ec clear, so a repeated run overwrites the icons.
        if (ec || !WriteRgbaPng(path, Scale(picture, cx, cy, s, n), n)) {
            std::fprintf(stderr, "beamset-tools icons: cannot write '%s'\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
