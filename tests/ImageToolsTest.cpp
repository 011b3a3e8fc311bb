// The btm and tga subcommands of beamset-tools, run as the build made them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>
#include <vector>

#include "files/FileReader.h"
#include "graphics/Bitmap.h"
#include "graphics/BtmWriter.h"
#include "graphics/Surface.h"
#include "graphics/TgaReader.h"
#include "tests/ImageTestFiles.h"
#include "tests/TestPictures.h"

namespace {
// Runs the built beamset-tools binary through the shell and judges it by its exit status, its
// stderr text and the files it leaves. Test pictures made in memory become TGA files in the
// fixture's temporary directory, and RunTools turns them into BTM and back. One test compares the
// result with the encoder called in this process, the other feeds missing, cut and altered files.
// RunTools needs the fixture's directory, because stderr passes through a file there.
const std::string kTools = std::string(BEAMSET_BINARY_DIR) + "/beamset-tools";

// Runs the tool; returns its exit status, with stderr kept in errors.
int RunTools(const std::string& arguments, std::string* errors, const ImageTempDir& dir) {
    std::string log = dir.File("stderr.txt");
    // The shell truncates the log on each run, so errors holds the text of that run alone. The
    // arguments go in unquoted: callers quote their own paths, which must contain no single quote.
    std::string command = "'" + kTools + "' " + arguments + " >/dev/null 2>'" + log + "'";
    int status = std::system(command.c_str());
    std::vector<uint8_t> text = ReadFileBytes(log);
    if (errors) errors->assign(text.begin(), text.end());
    // std::system returns a wait status, not the exit code. A shell that did not exit normally
    // gives -1, which matches no status expected here.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A 32-bit top-down TGA of a test picture: index 0 transparent, others
// spread over the colours.
std::vector<uint8_t> PictureTga(const TestPicture& pic) {
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;
    // Sizes are stored low byte first: a width of 300 would give 44, then 1.
    out[12] = (uint8_t)pic.width;
    out[13] = (uint8_t)(pic.width >> 8);
    out[14] = (uint8_t)pic.height;
    out[15] = (uint8_t)(pic.height >> 8);
    out[16] = 32;
    // Bit 5 puts the first row at the top; the low four bits declare 8 alpha bits.
    out[17] = 0x28;
    for (uint8_t v : pic.pixels) {
        // Bytes go out as blue, green, red, alpha, and the products wrap at 256: index 7 gives 3,
        // 77, 248, 255.
        out.push_back((uint8_t)(v * 37));
        out.push_back((uint8_t)(v * 11));
        out.push_back((uint8_t)(255 - v));
        out.push_back(v == 0 ? 0 : 255);
    }
    return out;
}

class ImageTools : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FileExists(kTools)) << "build beamset-tools first: " << kTools; }
    ImageTempDir dir;
};
}

TEST_F(ImageTools, EncodesAndDecodesRoundTrip) {
    TestPicture pic = MakePicture(kGameLike, 120, 90, 3);
    std::string tga = dir.File("in.tga"), btm = dir.File("out.btm");
    std::string back = dir.File("back.tga"), again = dir.File("again.btm");
    ASSERT_TRUE(WriteFileBytes(tga, PictureTga(pic)));
    ASSERT_EQ(RunTools("btm '" + tga + "' '" + btm + "'", nullptr, dir), 0);

    // Same bytes as the in-process reader and encoder on a 5-6-5 surface.
    Surface* surface = new Surface;
    surface->Setup(1, 1, nullptr, 5, 6, 5);
    {
        // The inner block destroys the bitmap and reader before the surface the bitmap was built
        // on is deleted.
        Bitmap bitmap(surface);
        FileReader reader(nullptr);
        ASSERT_TRUE(reader.Open(tga.c_str(), false));
        ASSERT_TRUE(ReadTga(bitmap, reader));
        // Allocated at the encoder's upper bound, then cut to the length it returns, so the
        // comparison covers the file's size too.
        std::vector<uint8_t> expected((size_t)BtmMaxSize(bitmap.width * bitmap.height));
        expected.resize((size_t)EncodeBtm(bitmap, expected.data()));
        EXPECT_EQ(ReadFileBytes(btm), expected);
    }
    delete surface;

    // Back to a TGA (alpha 0 for index 0) and again to the same BTM.
    ASSERT_EQ(RunTools("tga '" + btm + "' '" + back + "'", nullptr, dir), 0);
    std::vector<uint8_t> decoded = ReadFileBytes(back);
    // For 120 by 90 pixels this is 18 + 4 * 10800 = 43218 bytes; it also keeps the indexing below
    // in range.
    ASSERT_EQ(decoded.size(), 18u + 4u * pic.pixels.size());
    EXPECT_EQ(decoded[16], 32);
    for (size_t i = 0; i < pic.pixels.size(); i++) {
        ASSERT_EQ(decoded[18 + 4 * i + 3], pic.pixels[i] == 0 ? 0 : 255) << i;
    }
    ASSERT_EQ(RunTools("btm '" + back + "' '" + again + "'", nullptr, dir), 0);
    // Colours are checked by encoding again, since 5-6-5 drops low bits and the TGA bytes need not
    // equal the first input.
    EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(btm));
}

TEST_F(ImageTools, HelpUsageAndErrors) {
    std::string tga = dir.File("ok.tga"), btm = dir.File("ok.btm");
    ASSERT_TRUE(WriteFileBytes(tga, PictureTga(MakePicture(kTiles, 8, 8, 1))));
    ASSERT_EQ(RunTools("btm '" + tga + "' '" + btm + "'", nullptr, dir), 0);
    std::vector<uint8_t> truncated = ReadFileBytes(tga);
    // The 8 by 8 file shrinks from 274 to 269 bytes while its header still promises 64 pixels.
    truncated.resize(truncated.size() - 5);
    ASSERT_TRUE(WriteFileBytes(dir.File("cut.tga"), truncated));
    std::vector<uint8_t> damaged = ReadFileBytes(btm);
    // Only the copy is altered, so ok.btm stays good for the "cannot write" case; the file must be
    // longer than 524 bytes.
    damaged[524] = 0x0B;
    ASSERT_TRUE(WriteFileBytes(dir.File("bad.btm"), damaged));

    struct Case {
        std::string arguments;
        int status;
        const char* errorContains;
    };
    const Case cases[] = {
        {"btm --help", 0, ""},
        {"tga --help", 0, ""},
        {"btm", 2, "usage"},
        {"tga only-one.btm", 2, "usage"},
        {"btm '" + dir.File("missing.tga") + "' '" + dir.File("x.btm") + "'", 2, "cannot open"},
        {"btm '" + dir.File("cut.tga") + "' '" + dir.File("x.btm") + "'", 2, "not a usable TGA"},
        {"btm '" + tga + "' '" + dir.File("no/dir/x.btm") + "'", 2, "cannot write"},
        {"tga '" + dir.File("missing.btm") + "' '" + dir.File("x.tga") + "'", 2, "cannot open"},
        {"tga '" + dir.File("bad.btm") + "' '" + dir.File("x.tga") + "'", 2, "not a valid BTM"},
        {"tga '" + tga + "' '" + dir.File("x.tga") + "'", 2, "not a valid BTM"},
        {"tga '" + btm + "' '" + dir.File("no/dir/x.tga") + "'", 2, "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string errors;
        // EXPECT lets the remaining cases run after a mismatch, with the trace naming the
        // arguments.
        EXPECT_EQ(RunTools(c.arguments, &errors, dir), c.status);
        EXPECT_NE(errors.find(c.errorContains), std::string::npos) << errors;
    }
    // Failed runs leave no output behind.
    EXPECT_FALSE(FileExists(dir.File("x.btm")));
    EXPECT_FALSE(FileExists(dir.File("x.tga")));
}
