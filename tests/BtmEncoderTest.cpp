// The image cache writer: the designed byte examples, the fast encoder against
// the plain reference on many pictures, and encode-decode round trips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/FileReader.h"
#include "graphics/Bitmap.h"
#include "graphics/BtmReader.h"
#include "graphics/BtmWriter.h"
#include "graphics/Surface.h"
#include "tests/BtmReferenceEncoder.h"
#include "tests/ImageTestFiles.h"
#include "tests/TestPictures.h"

namespace {
const BtmSearch kSearches[] = {kBtmSearchAuto, kBtmSearchChains, kBtmSearchSuffixArray};
const char* const kSearchNames[] = {"auto", "chains", "suffix array"};

std::vector<uint8_t> FastCodes(const std::vector<uint8_t>& pixels, BtmSearch search = kBtmSearchAuto) {
    std::vector<uint8_t> out((size_t)BtmMaxSize((int32_t)pixels.size()));
    int64_t size = EncodeBtmCodes(pixels.data(), (int32_t)pixels.size(), out.data(), search);
    EXPECT_GE(size, 0);
    out.resize(size < 0 ? 0 : (size_t)size);
    return out;
}

// Every search gives exactly these codes.
void ExpectCodesFromEverySearch(const std::vector<uint8_t>& pixels, const std::vector<uint8_t>& codes) {
    for (int32_t k = 0; k < 3; k++) {
        SCOPED_TRACE(kSearchNames[k]);
        EXPECT_EQ(FastCodes(pixels, kSearches[k]), codes);
    }
}

std::vector<uint8_t> ReferenceCodes(const std::vector<uint8_t>& pixels) {
    return ReferenceEncodeBtmCodes(pixels.data(), (int32_t)pixels.size());
}

std::vector<uint8_t> Repeat(uint8_t value, int32_t count) {
    return std::vector<uint8_t>((size_t)count, value);
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<uint8_t> Noise(int32_t count, uint32_t seed) {
    PictureRandom rnd(seed);
    std::vector<uint8_t> v((size_t)count);
    for (auto& p : v) p = (uint8_t)rnd.Below(256);
    return v;
}

// Noise of a few colours from the generator's high bits (its low bits
// repeat after a few hundred values).
std::vector<uint8_t> FewColourNoise(int32_t count, int32_t colours, uint32_t seed) {
    PictureRandom rnd(seed);
    std::vector<uint8_t> v((size_t)count);
    for (auto& p : v) p = (uint8_t)(1 + (rnd.Next() >> 12) % (uint32_t)colours);
    return v;
}

// Rows of runs of a few lengths and colours: equal runs that go on
// differently, so matches end inside runs and inside earlier ones.
TestPicture Bars(int32_t width, int32_t height, uint32_t seed) {
    static const int32_t lengths[] = {6, 8, 13, 30, 31};
    PictureRandom rnd(seed);
    TestPicture pic{width, height, {}};
    while ((int32_t)pic.pixels.size() < width * height) {
        int32_t length = lengths[(rnd.Next() >> 12) % 5];
        uint8_t colour = (uint8_t)(1 + (rnd.Next() >> 12) % 3);
        for (int32_t k = 0; k < length; k++) pic.pixels.push_back(colour);
        if ((rnd.Next() >> 12) % 4 == 0) pic.pixels.push_back((uint8_t)(4 + (rnd.Next() >> 12) % 3));
    }
    pic.pixels.resize((size_t)width * height);
    return pic;
}

class BtmEncoder : public ::testing::Test {
protected:
    void SetUp() override {
        surface = new Surface;
        surface->Setup(1, 1, nullptr, 5, 6, 5);
    }
    void TearDown() override { delete surface; }

    // Encodes the picture as a whole file with the fast encoder, checks the
    // reference gives the same bytes when asked, and decodes it back.
    void CheckPicture(const TestPicture& pic, bool compareWithReference, const char* what) {
        SCOPED_TRACE(what);
        Bitmap bitmap(surface);
        ASSERT_TRUE(bitmap.CreateBlank(pic.width, pic.height));
        std::copy(pic.pixels.begin(), pic.pixels.end(), bitmap.pixels);
        for (int32_t i = 1; i < 256; i++) bitmap.palette[i] = (uint16_t)(i * 257);

        std::vector<uint8_t> bytes((size_t)BtmMaxSize(pic.width * pic.height));
        int64_t size = EncodeBtm(bitmap, bytes.data());
        ASSERT_GT(size, kBtmHeaderSize - 1);
        bytes.resize((size_t)size);
        if (compareWithReference) {
            std::vector<uint8_t> reference = ReferenceEncodeBtm(bitmap);
            ASSERT_EQ(bytes, reference);
            std::vector<uint8_t> referenceCodes(reference.begin() + kBtmHeaderSize, reference.end());
            for (int32_t k = 1; k < 3; k++) {
                SCOPED_TRACE(kSearchNames[k]);
                ASSERT_EQ(FastCodes(pic.pixels, kSearches[k]), referenceCodes);
            }
        }

        std::string file = dir.File("round.btm");
        ASSERT_TRUE(WriteFileBytes(file, bytes));
        FileReader reader(nullptr);
        ASSERT_TRUE(reader.Open(file.c_str(), false));
        Bitmap decoded(surface);
        ASSERT_TRUE(ReadBtm(decoded, reader));
        EXPECT_EQ(reader.BytesLeft(), 0);
        ASSERT_EQ(decoded.width, pic.width);
        ASSERT_EQ(decoded.height, pic.height);
        EXPECT_EQ(std::vector<uint8_t>(decoded.pixels, decoded.pixels + pic.pixels.size()), pic.pixels);
        // The 5-6-5 palette survives unchanged on a 5-6-5 surface.
        EXPECT_EQ(std::vector<uint16_t>(decoded.palette, decoded.palette + 256),
                  std::vector<uint16_t>(bitmap.palette, bitmap.palette + 256));
    }

    Surface* surface = nullptr;
    ImageTempDir dir;
};
}

TEST(BtmEncoderExamples, DesignedByteSequences) {
    std::vector<uint8_t> seventeen;
    for (int32_t i = 1; i <= 17; i++) seventeen.push_back((uint8_t)i);
    std::vector<uint8_t> literal17 = {0x10, 0x01};
    literal17.insert(literal17.end(), seventeen.begin(), seventeen.end());
    const std::vector<uint8_t> tail = {1, 2, 3, 4, 5, 6, 9, 8};

    struct Case {
        const char* what;
        std::vector<uint8_t> pixels;
        std::vector<uint8_t> codes;
    };
    const Case cases[] = {
        {"ten zeros", Repeat(0, 10), {0xA1, 0x00}},
        {"thirty equal pixels", Repeat(9, 30), {0xF4, 9, 0x74, 9}},
        {"three-pixel literal", {1, 2, 3}, {0x25, 1, 2, 3}},
        {"seventeen-pixel literal", seventeen, literal17},
        {"three zeros are a literal", {0, 0, 0}, {0x25, 0, 0, 0}},
        {"zero run capped at 4,095", Repeat(0, 5000), {0xF1, 0xFF, 0x91, 0x38}},
        // The literal before a code is flushed first; the second half is
        // a window copy of 7 from position 0.
        {"window copy", {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7},
         {0x65, 1, 2, 3, 4, 5, 6, 7, 0x72, 0, 0, 0, 0, 0}},
        // 40 equal pixels: a fill of 19, then an earlier overlapping match of
        // 21 from position 0 beats a second fill.
        {"long overlapping match", Repeat(9, 40), {0xF4, 9, 0x52, 0, 0, 0, 0, 1}},
        // Fewer than 6 matching pixels before p: a literal.
        {"short repeat stays literal", {1, 2, 3, 4, 5, 1, 2, 3, 4, 5}, {0x95, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5}},
        {"one pixel", {7}, {0x05, 7}},
        // 30 sevens and a tail, then 50 sevens and the same tail. The second
        // run copies 30 from 0; its last 20 sevens and the tail match best
        // from position 10, whose run ends 20 ahead as theirs does.
        {"match from inside an earlier run", Concat({Repeat(7, 30), tail, Repeat(7, 50), tail}),
         Concat({{0xF4, 7, 0x74, 7, 0x75}, tail, {0xE2, 0, 0, 0, 0, 1, 0xC2, 10, 0, 0, 0, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectCodesFromEverySearch(c.pixels, c.codes);
        EXPECT_EQ(ReferenceCodes(c.pixels), c.codes);
    }
}

TEST(BtmEncoderExamples, LiteralFlushesAt4095) {
    // Noise has no repeats worth a code: 4,095 pixels, then the rest.
    std::vector<uint8_t> pixels = Noise(5000, 7);
    std::vector<uint8_t> fast = FastCodes(pixels);
    ASSERT_EQ(fast, ReferenceCodes(pixels));
    ExpectCodesFromEverySearch(pixels, fast);
    ASSERT_GE(fast.size(), 2u + 4095u);
    EXPECT_EQ(fast[0], 0xF0);
    EXPECT_EQ(fast[1], 0xFF);
}

TEST(BtmEncoderExamples, CopyPicksLongestUncappedMatchBeforeCapping) {
    // Two earlier sources both match more than 4,095 pixels: the later one
    // matches longer and wins although the copy is capped at 4,095.
    std::vector<uint8_t> block = Noise(6000, 11);
    std::vector<uint8_t> shorter(block.begin(), block.begin() + 5000);
    shorter.push_back((uint8_t)(block[5000] ^ 0x55));
    std::vector<uint8_t> pixels = Concat({shorter, block, block});
    std::vector<uint8_t> fast = FastCodes(pixels);
    EXPECT_EQ(fast, ReferenceCodes(pixels));
    ExpectCodesFromEverySearch(pixels, fast);
    // The copy of the third block's start comes from the second block (5001).
    const uint8_t expected[] = {0xF2, 0x89, 0x13, 0x00, 0x00, 0xFF};
    bool found = std::search(fast.begin(), fast.end(), std::begin(expected), std::end(expected)) != fast.end();
    EXPECT_TRUE(found);
}

TEST(BtmEncoderExamples, WindowEndsAt65535) {
    // Six pixels repeated at a distance of exactly 65,535 are copied; at
    // 65,536 they are out of the window and go into the literal. The filler
    // between them is an ascending counter with no repeat of 6.
    for (int32_t distance : {65535, 65536}) {
        SCOPED_TRACE(distance);
        std::vector<uint8_t> pixels = {201, 202, 203, 204, 205, 206};
        PictureRandom rnd(3);
        while ((int32_t)pixels.size() < distance) pixels.push_back((uint8_t)(1 + rnd.Below(200)));
        for (int32_t k = 0; k < 6; k++) pixels.push_back(pixels[k]);
        // The encoding ends either in a copy code from 0 of length 6 or in a
        // literal that holds the six pixels.
        const uint8_t copy[] = {0x62, 0, 0, 0, 0, 0};
        for (int32_t k = 0; k < 3; k++) {
            SCOPED_TRACE(kSearchNames[k]);
            std::vector<uint8_t> fast = FastCodes(pixels, kSearches[k]);
            bool endsInCopy = fast.size() >= 6 && std::equal(std::begin(copy), std::end(copy), fast.end() - 6);
            EXPECT_EQ(endsInCopy, distance == 65535);
        }
    }
}

TEST_F(BtmEncoder, FastMatchesReferenceOnManyPictures) {
    const int32_t sizes[][2] = {{1, 1}, {2, 3}, {5, 1}, {7, 5}, {16, 16}, {33, 17}, {64, 48}, {100, 80}};
    for (int32_t kind = 0; kind < kPictureKinds; kind++) {
        for (const auto& size : sizes) {
            for (uint32_t seed = 1; seed <= 3; seed++) {
                TestPicture pic = MakePicture((PictureKind)kind, size[0], size[1], seed);
                std::string what = "kind " + std::to_string(kind) + " " + std::to_string(size[0]) + "x" +
                                   std::to_string(size[1]) + " seed " + std::to_string(seed);
                CheckPicture(pic, true, what.c_str());
            }
        }
    }
}

TEST_F(BtmEncoder, FastMatchesReferenceOnFullScreenPictures) {
    CheckPicture(MakePicture(kGameLike, 320, 240, 5), true, "game-like 320x240");
    CheckPicture(MakePicture(kGameLike, 320, 240, 8), true, "game-like 320x240, other seed");
    CheckPicture(MakePicture(kTiles, 320, 240, 2), true, "tiles 320x240");
    CheckPicture(MakePicture(kFlat, 320, 240, 3), true, "flat 320x240");
    CheckPicture(MakePicture(kGradient, 320, 240, 1), true, "gradient 320x240");
    CheckPicture(MakePicture(kMargins, 320, 240, 4), true, "margins 320x240");
}

TEST_F(BtmEncoder, RunsOfEqualLengthsMatchReference) {
    for (uint32_t seed = 1; seed <= 4; seed++) {
        std::string what = "bars seed " + std::to_string(seed);
        CheckPicture(Bars(120, 60, seed), true, what.c_str());
    }
}

TEST_F(BtmEncoder, PictureTooCostlyForChainsMatchesReference) {
    // Two-colour noise: every position stops the walk and shares its prefix
    // with a thirty-second of the positions before it, more work than the
    // chains are allowed; the encoder turns to the suffix array.
    CheckPicture(TestPicture{100, 80, FewColourNoise(8000, 2, 9)}, true, "two colours");
    CheckPicture(TestPicture{100, 80, FewColourNoise(8000, 3, 9)}, true, "three colours");
}

TEST_F(BtmEncoder, LongSequencesMatchReference) {
    struct Case {
        const char* what;
        std::vector<uint8_t> pixels;
    };
    const Case cases[] = {
        {"long flat", Repeat(5, 10000)},
        {"flat then zeros then flat", Concat({Repeat(5, 3000), Repeat(0, 9000), Repeat(5, 5000)})},
        {"zeros between repeats", Concat({Noise(100, 1), Repeat(0, 3), Noise(100, 1), Repeat(0, 4)})},
        {"period two", [] {
             std::vector<uint8_t> v;
             for (int32_t i = 0; i < 9000; i++) v.push_back((uint8_t)(1 + i % 2));
             return v;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Any shape within the largest side a BTM may declare.
        int32_t count = (int32_t)c.pixels.size();
        int32_t width = count < kBtmMaxSide ? count : kBtmMaxSide;
        while (count % width != 0) width--;
        TestPicture pic{width, count / width, c.pixels};
        CheckPicture(pic, true, c.what);
    }
}
