// Bitmap: blank bitmaps, pixel access, palette copy, and BTM decoding
// including a table of damaged streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Heap.h"
#include "files/FileReader.h"
#include "graphics/Bitmap.h"
#include "graphics/BtmReader.h"
#include "graphics/Surface.h"
#include "tests/ImageTestFiles.h"

namespace {
// Writes the value low byte first, so 114 becomes 72 00 00 00 in hex. The cast to unsigned makes
// the shift well defined for the negative sizes and magic variations the damaged cases pass in.
void Put32(std::vector<uint8_t>& out, int32_t v) {
    for (int32_t k = 0; k < 4; k++) out.push_back((uint8_t)((uint32_t)v >> (8 * k)));
}

// A BTM file: header, a palette whose entry i is i * 0x0101 (5-6-5), codes.
std::vector<uint8_t> Btm(int32_t width, int32_t height, const std::vector<uint8_t>& codes, int32_t magic = 114) {
    // The header is three 32-bit values (12 bytes) and the palette 256 entries of two bytes (512
    // bytes), so the codes start at offset 524. Nothing here checks the sizes against the codes,
    // which lets the tests build broken files.
    std::vector<uint8_t> out;
    Put32(out, magic);
    Put32(out, width);
    Put32(out, height);
    for (int32_t i = 0; i < 256; i++) {
        // Both bytes of an entry are equal, so entry 0x12 reads as 0x1212 whichever byte comes
        // first.
        out.push_back((uint8_t)i);
        out.push_back((uint8_t)i);
    }
    out.insert(out.end(), codes.begin(), codes.end());
    return out;
}

// Gives each test a fresh 5-6-5 surface and a scratch directory. The bitmaps keep to the test body
// as locals, so they are destroyed before TearDown deletes the surface they were built on.
class BitmapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        surface = new Surface;
        surface->Setup(1, 1, nullptr, 5, 6, 5);
    }
    void TearDown() override { delete surface; }

    // Decodes the bytes from a file through a reader.
    bool Decode(Bitmap& bitmap, const std::vector<uint8_t>& bytes) {
        std::string file = dir.File("t.btm");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function returning bool.
        EXPECT_TRUE(WriteFileBytes(file, bytes));
        FileReader reader(nullptr);
        EXPECT_TRUE(reader.Open(file.c_str(), false));
        return bitmap.LoadFromStream(reader);
    }
    // Copies out palette indices, not colours, row after row with no padding between rows. The
    // bitmap must hold pixels when this is called.
    std::vector<uint8_t> Pixels(const Bitmap& b) {
        return std::vector<uint8_t>(b.pixels, b.pixels + b.width * b.height);
    }

    Surface* surface = nullptr;
    ImageTempDir dir;
};
}

TEST_F(BitmapFixture, BlankBitmapAndPixelAccess) {
    Bitmap bitmap(surface);
    EXPECT_TRUE(bitmap.IsEmpty());
    // An empty bitmap reads as 0 instead of touching its missing pixels.
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0);
    bitmap.SetPixel(0, 0, 5);   // nothing to write into

    ASSERT_TRUE(bitmap.CreateBlank(3, 2));
    EXPECT_EQ(bitmap.width, 3);
    EXPECT_EQ(bitmap.height, 2);
    EXPECT_EQ(bitmap.displayWidth, 3);
    EXPECT_EQ(bitmap.displayHeight, 2);
    EXPECT_TRUE(ProgramHeap().Contains(bitmap.pixels));
    for (int32_t i = 0; i < 256; i++) ASSERT_EQ(bitmap.palette[i], 0);
    EXPECT_EQ(Pixels(bitmap), std::vector<uint8_t>(6, 0));

    bitmap.SetPixel(2, 1, 9);
    bitmap.SetPixel(0, 0, 4);
    // One step past each edge of the 3x2 bitmap. Without a check on x itself, (3, 0) would land on
    // index 3, which is pixel (0, 1); the comparison of all six pixels below would show such a
    // stray write.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) bitmap.SetPixel(x, y, 77);
    EXPECT_EQ(Pixels(bitmap), (std::vector<uint8_t>{4, 0, 0, 0, 0, 9}));
    EXPECT_EQ(bitmap.GetPixel(2, 1), 9);
    EXPECT_EQ(bitmap.GetPixel(3, 1), 0);
    EXPECT_EQ(bitmap.GetPixel(-1, 0), 0);
    EXPECT_EQ(bitmap.GetPixel(0, 2), 0);

    Bitmap other(surface);
    ASSERT_TRUE(other.CreateBlank(1, 1));
    // Entry 255 becomes 765, which does not fit in a byte, so the check after the copy also shows
    // that whole 16-bit entries are carried over.
    for (int32_t i = 0; i < 256; i++) other.palette[i] = (uint16_t)(i * 3);
    bitmap.CopyPalette(other);
    EXPECT_EQ(bitmap.palette[255], 765);

    // Taken while both bitmaps are alive. The other one stays allocated, so the drop after Clear
    // comes from this bitmap's memory alone.
    uint32_t inUse = ProgramHeap().BytesInUse();
    bitmap.Clear();
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_EQ(bitmap.width, 0);
    EXPECT_EQ(bitmap.displayHeight, 0);
    EXPECT_LT(ProgramHeap().BytesInUse(), inUse);
    EXPECT_FALSE(bitmap.CreateBlank(0, 5));
}

// Joins the operations in one stream so that the copies read pixels written by earlier codes. A
// code's low four bits pick the operation and its high four bits start the length.
TEST_F(BitmapFixture, DecodesEveryOperation) {
    // 1 long literal (17), zero run (5), absolute copy, back reference with
    // overlap, fill, short literal.
    std::vector<uint8_t> codes = {0x10, 0x01};
    // 17 pixels do not fit in a four-bit length, so the second byte supplies the higher bits: 1 +
    // 1 * 16 = 17.
    for (int32_t i = 1; i <= 17; i++) codes.push_back((uint8_t)i);
    std::vector<uint8_t> more = {
        0x51, 0x00,                          // 5 zeros
        0x32, 2, 0, 0, 0, 0x00,              // 3 pixels from position 2: 3 4 5
        0x23, 0x01, 0x00,                    // 7 pixels from 1 back: seven 5s
        0x14, 200,                           // fill of 5 x 200
        0x15, 8, 9,                          // 2-pixel literal
    };
    codes.insert(codes.end(), more.begin(), more.end());
    Bitmap bitmap(surface);
    // The width is the sum of the runs: 17 + 5 + 3 + 7 + 5 + 2 = 39.
    ASSERT_TRUE(Decode(bitmap, Btm(39, 1, codes)));
    std::vector<uint8_t> expected;
    for (int32_t i = 1; i <= 17; i++) expected.push_back((uint8_t)i);
    for (int32_t i = 0; i < 5; i++) expected.push_back(0);
    // The absolute copy gives 3 4 5, and the back reference then repeats that last 5 seven times,
    // which makes eight 5s in a row.
    for (uint8_t v : {3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 200, 200, 200, 200, 200, 8, 9}) expected.push_back(v);
    EXPECT_EQ(Pixels(bitmap), expected);
    EXPECT_EQ(bitmap.displayWidth, 39);
    EXPECT_EQ(bitmap.displayHeight, 1);
}

// One literal 7, then a run of 2 + 5 = 7 pixels from distance 1. The run reads pixels it has
// itself just written, so the copy must go forward pixel by pixel; a block move that kept the old
// source contents would fail here.
TEST_F(BitmapFixture, BackReferenceRepeatsOnePixel) {
    Bitmap bitmap(surface);
    ASSERT_TRUE(Decode(bitmap, Btm(8, 1, {0x05, 7, 0x23, 0x01, 0x00})));
    EXPECT_EQ(Pixels(bitmap), std::vector<uint8_t>(8, 7));
}

TEST_F(BitmapFixture, PaletteIsConvertedToTheSurfaceFormat) {
    Bitmap bitmap(surface);
    ASSERT_TRUE(Decode(bitmap, Btm(1, 1, {0x05, 0})));
    EXPECT_EQ(bitmap.palette[0x12], 0x1212);   // same format: unchanged

    // Changes the format of the same surface before the second bitmap is made, so the same palette
    // bytes now have to convert differently.
    surface->Setup(1, 1, nullptr, 5, 5, 5);
    Bitmap other(surface);
    ASSERT_TRUE(Decode(other, Btm(1, 1, {0x05, 0})));
    // 0xFFFF in 5-6-5 is 248, 252, 248: in 5-5-5 it is 0x7FFF.
    EXPECT_EQ(other.palette[0xFF], 0x7FFF);
    // 0x1212: red 2, green 16, blue 18 -> 16, 64, 144 -> 2, 8, 18 in 5-5-5.
    EXPECT_EQ(other.palette[0x12], (uint16_t)((2 << 10) | (8 << 5) | 18));
}

// Decoding ends once width * height pixels are produced, with no end marker in the data. Reading
// even one byte too many would spoil the second image's header or the 0xEE placed after it.
TEST_F(BitmapFixture, StreamDecodeLeavesReaderAfterTheImage) {
    std::vector<uint8_t> bytes = Btm(2, 1, {0x15, 1, 2});
    std::vector<uint8_t> second = Btm(1, 2, {0x15, 3, 4});
    bytes.insert(bytes.end(), second.begin(), second.end());
    bytes.push_back(0xEE);
    std::string file = dir.File("two.btm");
    ASSERT_TRUE(WriteFileBytes(file, bytes));
    FileReader reader(nullptr);
    ASSERT_TRUE(reader.Open(file.c_str(), false));
    Bitmap a(surface), b(surface);
    ASSERT_TRUE(a.LoadFromStream(reader));
    ASSERT_TRUE(b.LoadFromStream(reader));
    EXPECT_EQ(Pixels(a), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(Pixels(b), (std::vector<uint8_t>{3, 4}));
    EXPECT_EQ(reader.ReadU8(), 0xEE);
}

TEST_F(BitmapFixture, DamagedStreamsFailAndLeaveBitmapEmpty) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> noPalette;
    // Only the 12-byte header of a 2x2 image, so the data ends where the palette should begin.
    Put32(noPalette, 114);
    Put32(noPalette, 2);
    Put32(noPalette, 2);
    std::vector<uint8_t> endless;   // zero-length literals until the data ends
    // Each literal takes two of these bytes, giving 150 codes that produce none of the four pixels
    // needed. The decoder has to stop on running out of data, since the pixel count never
    // advances.
    for (int32_t i = 0; i < 300; i++) endless.push_back(0x00);
    // Sizes are picked so that the named fault is what fails. With distance 0, for example, the
    // width of 6 has room for the one literal and the shortest back reference of 5 pixels, while
    // the past-the-end case uses the same lengths in a width of 5.
    const Case cases[] = {
        {"operation 6", Btm(4, 1, {0x06, 1, 2, 3, 4})},
        {"operation 15", Btm(4, 1, {0xFF})},
        {"fill past the end", Btm(3, 1, {0x04, 9})},
        {"zero run past the end", Btm(4, 1, {0x51, 0x00})},
        {"long literal past the end", Btm(16, 1, {0x10, 0x01})},
        {"short literal past the end", Btm(2, 1, {0x25, 1, 2, 3})},
        {"copy from a negative position", Btm(4, 1, {0x05, 1, 0x32, 0xFF, 0xFF, 0xFF, 0xFF, 0x00})},
        {"copy from a position not yet decoded", Btm(4, 1, {0x05, 1, 0x32, 1, 0, 0, 0, 0x00})},
        {"copy past the end", Btm(4, 1, {0x05, 1, 0x52, 0, 0, 0, 0, 0x00})},
        {"back reference of distance 0", Btm(6, 1, {0x05, 1, 0x03, 0x00, 0x00})},
        {"back reference before the start", Btm(6, 1, {0x05, 1, 0x03, 0x02, 0x00})},
        {"back reference past the end", Btm(5, 1, {0x05, 1, 0x03, 0x01, 0x00})},
        {"no codes at all", Btm(2, 2, {})},
        {"codes end early", Btm(2, 2, {0x15, 1, 2})},
        {"literal bytes missing", Btm(8, 1, {0x75, 1, 2})},
        {"copy cut short", Btm(8, 1, {0x05, 1, 0x72, 0})},
        {"zero-length codes until the data ends", Btm(2, 2, endless)},
        {"palette cut short", noPalette},
        {"width 0", Btm(0, 5, {})},
        {"negative width", Btm(-2, 5, {0x05, 1})},
        {"negative height", Btm(2, -1, {0x05, 1})},
        {"width 4097", Btm(4097, 1, {})},
        {"height beyond the cap", Btm(1, 0x7FFFFFFF, {})},
        {"more pixels than the heap holds", Btm(4096, 4096, {0xF1, 0xFF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap bitmap(surface);
        // Starts from a filled bitmap, since the checks for emptiness would pass on a new one even
        // if a failed decode cleaned up nothing.
        ASSERT_TRUE(bitmap.CreateBlank(3, 3));   // a failed read drops it
        EXPECT_FALSE(Decode(bitmap, c.bytes));
        EXPECT_TRUE(bitmap.IsEmpty());
        EXPECT_EQ(bitmap.width, 0);
        EXPECT_EQ(bitmap.height, 0);
        EXPECT_EQ(bitmap.palette, nullptr);
    }
}

// Unlike the damaged streams, a wrong magic is refused before the old contents are dropped. The
// rest of the file is a valid 1x1 image, so 113 in place of 114 is the sole reason to fail.
TEST_F(BitmapFixture, WrongMagicChangesNothing) {
    Bitmap bitmap(surface);
    ASSERT_TRUE(bitmap.CreateBlank(3, 3));
    bitmap.SetPixel(1, 1, 6);
    EXPECT_FALSE(Decode(bitmap, Btm(1, 1, {0x05, 1}, 113)));
    EXPECT_EQ(bitmap.width, 3);
    EXPECT_EQ(bitmap.GetPixel(1, 1), 6);
}
