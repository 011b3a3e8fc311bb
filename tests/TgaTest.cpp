// TGA reading with colour reduction, the cache written beside the TGA, and
// the photograph writer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/FileReader.h"
#include "graphics/Bitmap.h"
#include "graphics/BtmWriter.h"
#include "graphics/Surface.h"
#include "graphics/TgaReader.h"
#include "graphics/TgaWriter.h"
#include "tests/ImageTestFiles.h"

namespace {
// Builds TGA files in memory, reads them into bitmaps of one byte per pixel and checks the
// indexes, the palette and the refusals. The reader tests go through the fixture's Read, which
// writes the bytes to a temporary file and hands an open reader to ReadTga. The cache tests call
// LoadFromFile instead, which looks for a BTM file before it decodes the TGA and writes one
// afterwards. A surface in 5-6-5 format is shared by the bitmaps and by the expected palette
// values, so both are packed alike. The last test runs the other way, from a surface to a TGA file
// and back.
struct Rgba {
    uint8_t r, g, b, a;
};

// A TGA file with its rows in file order; 24 bits drops the alpha.
std::vector<uint8_t> Tga(int32_t width, int32_t height, int32_t bits, uint8_t descriptor,
                         const std::vector<Rgba>& filePixels, uint8_t type = 2, uint8_t colourMap = 0) {
    // The fixed TGA header is 18 bytes. Byte 0 stays zero, meaning no image id field, so the
    // pixels follow the header directly.
    std::vector<uint8_t> out(18, 0);
    out[1] = colourMap;
    out[2] = type;
    // Sizes are stored low byte first: a width of 4000 (0x0FA0) is written as A0 0F.
    out[12] = (uint8_t)width;
    out[13] = (uint8_t)(width >> 8);
    out[14] = (uint8_t)height;
    out[15] = (uint8_t)(height >> 8);
    out[16] = (uint8_t)bits;
    out[17] = descriptor;
    for (const Rgba& p : filePixels) {
        // TGA stores a pixel as blue, green, red and then alpha. Any depth other than 32 writes
        // three bytes here, which is why the 16-bit case further down passes no pixels.
        out.push_back(p.b);
        out.push_back(p.g);
        out.push_back(p.r);
        if (bits == 32) out.push_back(p.a);
    }
    return out;
}

class TgaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        surface = new Surface;
        // The surface is here for its colour format; nothing is drawn on it.
        surface->Setup(1, 1, nullptr, 5, 6, 5);
    }
    void TearDown() override { delete surface; }

    // Returns ReadTga's own result so that refusals can be tested too. The set-up steps use EXPECT
    // rather than ASSERT because ASSERT needs a function that returns void.
    bool Read(Bitmap& bitmap, const std::vector<uint8_t>& bytes) {
        std::string file = dir.File("read.tga");
        EXPECT_TRUE(WriteFileBytes(file, bytes));
        FileReader reader(nullptr);
        EXPECT_TRUE(reader.Open(file.c_str(), false));
        return ReadTga(bitmap, reader);
    }
    // Rows lie one after another without padding, so width times height bytes cover the whole
    // picture.
    std::vector<uint8_t> Pixels(const Bitmap& b) {
        return std::vector<uint8_t>(b.pixels, b.pixels + b.width * b.height);
    }
    uint16_t Pack(const Rgba& c) { return surface->PackColour(c.r, c.g, c.b); }

    Surface* surface = nullptr;
    ImageTempDir dir;
};

// Four colours that stay different after packing to 5-6-5, so each one gets its own palette index.
const Rgba kA = {200, 10, 10, 255}, kB = {10, 200, 10, 255}, kC = {10, 10, 200, 255}, kD = {90, 90, 90, 255};
}

TEST_F(TgaFixture, PaletteInScanOrderAndRowOrder) {
    // Bottom-up (descriptor 0): the first file row is the image's bottom row.
    Bitmap up(surface);
    // The file holds the rows C D and A B, so the picture reads A B over C D. Indexes are given in
    // the order of the finished picture, from its top left; numbering in file order would give 3,
    // 4, 1, 2 instead.
    ASSERT_TRUE(Read(up, Tga(2, 2, 24, 0x00, {kC, kD, kA, kB})));
    EXPECT_EQ(up.width, 2);
    EXPECT_EQ(up.displayHeight, 2);
    EXPECT_EQ(Pixels(up), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(up.palette[0], 0);
    EXPECT_EQ(up.palette[1], Pack(kA));
    EXPECT_EQ(up.palette[2], Pack(kB));
    EXPECT_EQ(up.palette[3], Pack(kC));
    EXPECT_EQ(up.palette[4], Pack(kD));
    EXPECT_EQ(up.palette[5], 0);

    // Top-down (bit 0x20); the horizontal order bit 0x10 is ignored.
    Bitmap down(surface);
    ASSERT_TRUE(Read(down, Tga(2, 2, 24, 0x30, {kA, kB, kC, kD})));
    EXPECT_EQ(Pixels(down), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(down.palette[1], Pack(kA));
}

TEST_F(TgaFixture, AlphaBelow128IsTransparent) {
    Bitmap bitmap(surface);
    Rgba clear = {200, 10, 10, 127}, solid = {200, 10, 10, 128}, black = {0, 0, 0, 255};
    // The alphas 127 and 128 lie on either side of the limit. The last pixel has the same colour
    // as the opaque black one, but its alpha of 0 sends it to index 0.
    ASSERT_TRUE(Read(bitmap, Tga(4, 1, 32, 0x20, {clear, solid, black, {0, 0, 0, 0}})));
    // Opaque black gets a slot of its own: index 0 is only ever transparent.
    EXPECT_EQ(Pixels(bitmap), (std::vector<uint8_t>{0, 1, 2, 0}));
    EXPECT_EQ(bitmap.palette[1], Pack(solid));
    // Black packs to 0, the value entry 0 also holds. The search for an equal colour must
    // therefore skip entry 0, or black would turn transparent.
    EXPECT_EQ(bitmap.palette[2], 0);
}

TEST_F(TgaFixture, ColoursEqualAfterPackingShareAnIndex) {
    Bitmap bitmap(surface);
    // In 5-6-5 red keeps its upper five bits: 200 and 207 both give 25, and 199 gives 24. Green 8
    // and 11 both give 2, and blue 8 and 15 both give 1, so only the third pixel needs a new
    // entry.
    ASSERT_TRUE(Read(bitmap, Tga(3, 1, 24, 0x20, {{200, 8, 8, 255}, {207, 11, 15, 255}, {199, 8, 8, 255}})));
    EXPECT_EQ(Pixels(bitmap), (std::vector<uint8_t>{1, 1, 2}));
}

TEST_F(TgaFixture, FullPaletteSnapsToNearestLowestIndexOnTie) {
    // 253 distinct colours far from blue, then (0,0,32) at 254 and (0,0,16)
    // at 255. (0,0,24) is 64 from both: the lower index wins. Later an exact
    // match still finds its own entry.
    std::vector<Rgba> pixels;
    // Steps of 4 in green are one step each in its six bits, so all 64 values stay distinct.
    // Indexes start at 1, which puts k at index k + 1 in this loop. The four loops add 64 + 64 +
    // 64 + 61 = 253 colours.
    for (int32_t k = 0; k < 64; k++) pixels.push_back({248, (uint8_t)(4 * k), 0, 255});
    for (int32_t k = 0; k < 64; k++) pixels.push_back({248, (uint8_t)(4 * k), 248, 255});
    for (int32_t k = 0; k < 64; k++) pixels.push_back({128, (uint8_t)(4 * k), 128, 255});
    for (int32_t k = 0; k < 61; k++) pixels.push_back({200, (uint8_t)(4 * k), 56, 255});
    pixels.push_back({0, 0, 32, 255});
    pixels.push_back({0, 0, 16, 255});
    pixels.push_back({0, 0, 24, 255});   // nearest, tie
    pixels.push_back({0, 0, 16, 255});   // exact
    pixels.push_back({250, 6, 1, 255});  // nearest: (248, 4, 0) at index 2
    // This pixel and the next only fill the picture up to 26 x 10 = 260; their colour is already
    // at index 1.
    pixels.push_back({248, 0, 0, 255});
    pixels.push_back({248, 0, 0, 255});
    ASSERT_EQ(pixels.size(), 260u);
    Bitmap bitmap(surface);
    ASSERT_TRUE(Read(bitmap, Tga(26, 10, 24, 0x20, pixels)));
    // Pixel number n lies in column n % 26 of row n / 26. Number 253 is the first after the 253
    // filler colours and so takes index 254.
    EXPECT_EQ(bitmap.GetPixel(253 % 26, 253 / 26), 254);
    EXPECT_EQ(bitmap.GetPixel(254 % 26, 254 / 26), 255);
    EXPECT_EQ(bitmap.GetPixel(255 % 26, 255 / 26), 254);
    EXPECT_EQ(bitmap.GetPixel(256 % 26, 256 / 26), 255);
    EXPECT_EQ(bitmap.GetPixel(257 % 26, 257 / 26), 2);
    EXPECT_EQ(bitmap.palette[255], surface->PackColour(0, 0, 16));

    // The shared step on its own: with every slot taken, entry 0 is never chosen.
    uint16_t palette[256] = {};
    // Entry 0 keeps the value 0, an exact match for the colour asked for below. It must still be
    // passed over, because index 0 would make the pixel transparent.
    for (int32_t i = 1; i < 256; i++) palette[i] = (uint16_t)(0x8000 + i);
    int32_t next = 256;
    EXPECT_NE(ReduceColour(surface, palette, &next, 0x0000), 0);
    // A next index of 256 means that no slot is free, and a snapped colour must not move it.
    EXPECT_EQ(next, 256);
}

TEST_F(TgaFixture, RefusedAndBlankPictures) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool loads;   // the reader reached the pixels: blank or not, it is cached
        int32_t width, height;
    };
    std::vector<uint8_t> truncated = Tga(2, 2, 24, 0x20, {kA, kB, kC, kD});
    // One byte short in the last pixel is enough for the whole picture to be refused.
    truncated.pop_back();
    std::vector<uint8_t> shortHeader = Tga(2, 2, 24, 0x20, {});
    shortHeader.resize(17);
    // The oversized row uses type 10, which the small run-length row shows is accepted as a blank
    // picture. Its refusal therefore comes from the size: 4000 x 4000 needs 16,000,000 bytes at
    // one byte per pixel. A refused picture leaves the bitmap empty with a size of 0 by 0.
    const Case cases[] = {
        {"pixels cut short", truncated, false, 0, 0},
        {"header cut short", shortHeader, false, 0, 0},
        {"colour-mapped", Tga(2, 2, 24, 0x20, {kA, kB, kC, kD}, 1, 1), false, 0, 0},
        {"zero width", Tga(0, 4, 24, 0x20, {}), false, 0, 0},
        {"too large for the heap", Tga(4000, 4000, 24, 0x20, {}, 10), false, 0, 0},
        {"run-length type: blank", Tga(3, 2, 24, 0x20, {kA}, 10), true, 3, 2},
        {"16-bit depth: blank", Tga(3, 2, 16, 0x20, {}), true, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap bitmap(surface);
        EXPECT_EQ(Read(bitmap, c.bytes), c.loads);
        EXPECT_EQ(bitmap.width, c.width);
        EXPECT_EQ(bitmap.height, c.height);
        EXPECT_EQ(bitmap.IsEmpty(), !c.loads);
        if (c.loads) {
            EXPECT_EQ(Pixels(bitmap), std::vector<uint8_t>((size_t)c.width * c.height, 0));
        }
    }
}

TEST_F(TgaFixture, CacheWrittenBesideAndUsedOnTheNextLoad) {
    std::string tga = dir.File("Pic.tga");
    std::string btm = dir.File("Pic.btm");
    ASSERT_TRUE(WriteFileBytes(tga, Tga(2, 2, 24, 0x20, {kA, kB, kC, kD})));

    Bitmap first(surface);
    ASSERT_TRUE(first.LoadFromFile(nullptr, tga.c_str()));
    EXPECT_EQ(Pixels(first), (std::vector<uint8_t>{1, 2, 3, 4}));
    ASSERT_TRUE(FileExists(btm));
    // BtmMaxSize gives room for the worst case of 4 pixels, and EncodeBtm returns the length
    // actually used, so the second resize trims the buffer to the exact file contents.
    std::vector<uint8_t> expected((size_t)BtmMaxSize(4));
    expected.resize((size_t)EncodeBtm(first, expected.data()));
    EXPECT_EQ(ReadFileBytes(btm), expected);

    // The TGA changes; the cache still wins.
    ASSERT_TRUE(WriteFileBytes(tga, Tga(2, 2, 24, 0x20, {kD, kD, kD, kD})));
    Bitmap second(surface);
    ASSERT_TRUE(second.LoadFromFile(nullptr, tga.c_str()));
    EXPECT_EQ(Pixels(second), (std::vector<uint8_t>{1, 2, 3, 4}));
    // kD sits at index 4 only in the old picture. Read from the changed TGA, it would be at index
    // 1.
    EXPECT_EQ(second.palette[4], Pack(kD));

    // A damaged cache falls back to the TGA and is written again.
    std::vector<uint8_t> damaged = ReadFileBytes(btm);
    damaged[524] = 0x06;   // an operation that does not exist
    ASSERT_TRUE(WriteFileBytes(btm, damaged));
    Bitmap third(surface);
    ASSERT_TRUE(third.LoadFromFile(nullptr, tga.c_str()));
    EXPECT_EQ(Pixels(third), (std::vector<uint8_t>{1, 1, 1, 1}));
    Bitmap fourth(surface);
    // With the TGA gone, the fourth load can only succeed from the cache that the third one
    // rewrote.
    std::remove(tga.c_str());
    ASSERT_TRUE(fourth.LoadFromFile(nullptr, tga.c_str()));
    EXPECT_EQ(Pixels(fourth), (std::vector<uint8_t>{1, 1, 1, 1}));
}

TEST_F(TgaFixture, FailedLoadsWriteNoCache) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated = Tga(2, 2, 32, 0x20, {kA, kB, kC, kD});
    // Of the 16 pixel bytes 13 remain: three whole pixels and one byte of the fourth.
    truncated.resize(truncated.size() - 3);
    const Case cases[] = {
        {"Cut.tga", truncated},
        {"Mapped.tga", Tga(1, 1, 24, 0x20, {kA}, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string tga = dir.File(c.name);
        ASSERT_TRUE(WriteFileBytes(tga, c.bytes));
        Bitmap bitmap(surface);
        // The bitmap starts with a picture in it, so the checks below also show that a failed load
        // drops the old contents.
        ASSERT_TRUE(bitmap.CreateBlank(2, 2));
        EXPECT_FALSE(bitmap.LoadFromFile(nullptr, tga.c_str()));
        EXPECT_TRUE(bitmap.IsEmpty());
        EXPECT_EQ(bitmap.width, 0);
        // Swaps the last three characters, so Cut.tga gives Cut.btm.
        std::string btm = tga.substr(0, tga.size() - 3) + "btm";
        EXPECT_FALSE(FileExists(btm));
    }
    Bitmap missing(surface);
    EXPECT_FALSE(missing.LoadFromFile(nullptr, dir.File("Missing.tga").c_str()));
    EXPECT_TRUE(missing.IsEmpty());

    // A run-length TGA still reaches its size: cached as a blank picture.
    std::string rle = dir.File("Packed.tga");
    ASSERT_TRUE(WriteFileBytes(rle, Tga(5, 1, 24, 0x20, {}, 10)));
    Bitmap blank(surface);
    EXPECT_TRUE(blank.LoadFromFile(nullptr, rle.c_str()));
    EXPECT_EQ(blank.width, 5);
    EXPECT_TRUE(FileExists(dir.File("Packed.btm")));
}

TEST_F(TgaFixture, CacheNamesForUnusualNames) {
    // Without ".tga" the name is tried unchanged as the cache first; the
    // cache still takes the last three characters' place. With ".tga" twice,
    // the first one is replaced in the look-up, as designed, so the cache
    // written is not the one looked up.
    struct Case {
        const char* given;
        const char* cache;
    };
    // For x.tga.tga the look-up asks for x.btm.tga, but the cache is written as x.tga.btm, so a
    // later load does not find it.
    const Case cases[] = {{"Plain.img", "Plain.btm"}, {"x.tga.tga", "x.tga.btm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        std::string given = dir.File(c.given);
        ASSERT_TRUE(WriteFileBytes(given, Tga(1, 1, 24, 0x20, {kB})));
        Bitmap bitmap(surface);
        ASSERT_TRUE(bitmap.LoadFromFile(nullptr, given.c_str()));
        EXPECT_TRUE(FileExists(dir.File(c.cache)));
    }
    // A BTM under the given name itself is used as it is.
    std::string own = dir.File("Own.img");
    // Uses the cache that the first row of the loop above has just written, so this part has to
    // come after it.
    ASSERT_TRUE(WriteFileBytes(own, ReadFileBytes(dir.File("Plain.btm"))));
    Bitmap bitmap(surface);
    ASSERT_TRUE(bitmap.LoadFromFile(nullptr, own.c_str()));
    EXPECT_EQ(bitmap.GetPixel(0, 0), 1);
    // The bytes were already in BTM format, so no TGA was decoded and no cache was due.
    EXPECT_FALSE(FileExists(dir.File("Own.btm")));
}

TEST_F(TgaFixture, PhotographWriterBytesAndReadBack) {
    // The surface works directly on this array, so storing values here sets the pixels that
    // SaveTga reads.
    uint16_t memory[6];
    Surface* photo = new Surface;
    photo->Setup(3, 2, memory, 5, 6, 5);
    const uint16_t colours[6] = {0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F, 0x1234};
    for (int32_t i = 0; i < 6; i++) memory[i] = colours[i];
    std::string file = dir.File("Photograph.tga");
    ASSERT_TRUE(SaveTga(*photo, nullptr, file.c_str()));

    // Type 2, 3 by 2 pixels, 24 bits. The descriptor 0x20 marks the rows as top-down, so they
    // follow in the same order as in memory.
    std::vector<uint8_t> expected = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0x20};
    for (uint16_t c : colours) {
        int32_t r, g, b;
        photo->UnpackColour(c, &r, &g, &b);
        expected.push_back((uint8_t)b);
        expected.push_back((uint8_t)g);
        expected.push_back((uint8_t)r);
    }
    EXPECT_EQ(ReadFileBytes(file), expected);

    Bitmap bitmap(surface);
    FileReader reader(nullptr);
    ASSERT_TRUE(reader.Open(file.c_str(), false));
    ASSERT_TRUE(ReadTga(bitmap, reader));
    // Compared through the palette, because the indexes depend on the order in which colours
    // appear. Unpacking to 8 bits and packing again must give back the same 16-bit value.
    for (int32_t i = 0; i < 6; i++) EXPECT_EQ(bitmap.palette[bitmap.pixels[i]], colours[i]) << i;

    // The directory does not exist, so the file cannot be created and SaveTga has to report it.
    EXPECT_FALSE(SaveTga(*photo, nullptr, dir.File("no/such/dir/Photograph.tga").c_str()));
    delete photo;
}
