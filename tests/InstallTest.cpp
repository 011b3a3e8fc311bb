// Installing: the tree `cmake --install` lays out, the Debian package, and the icons tool they carry.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/ToolRunner.h"
#include "tests/ScratchDirectory.h"

namespace {
const std::string kBuild = BEAMSET_BINARY_DIR;
const std::string kAppId = "org.beamset.Beamset";
const int kIconSizes[] = {16, 32, 48, 64, 128, 256};

struct RgbaPicture {
    bool Load(const std::string& path) {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
        image.format = PNG_FORMAT_RGBA;
        width = (int32_t)image.width;
        height = (int32_t)image.height;
        rgba.resize(PNG_IMAGE_SIZE(image));
        return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    }
    std::vector<int> At(int32_t x, int32_t y) const {
        const uint8_t* p = &rgba[((size_t)y * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Runs a game binary from inside dir with a player's directory of its own, so
// nothing is read from or left in the real home; it shoots the first level of
// the bridge pack after a few frames.
int RunGameShot(const std::string& game, const std::string& dir, const std::string& arguments) {
    std::filesystem::create_directories(dir + "/home");
    std::FILE* f = std::fopen((dir + "/s.txt").c_str(), "w");
    if (!f) return -1;
    std::fputs("4 shot shot.png\n5 quit\n", f);
    std::fclose(f);
    return RunCommand("cd '" + dir + "' && HOME='" + dir + "/home' XDG_DATA_HOME='" + dir + "/home' '" + game +
                      "' --headless --frames 5 --script s.txt --pack Bridges.exp --level 0 " + arguments +
                      " > out.txt 2> err.txt");
}

// What an install under root/usr must hold, checked with Debian's own
// validators, and the installed game started from elsewhere with no --data:
// it must show the same picture as the build tree's game.
void CheckInstalledTree(const ScratchDirectory& dir, const std::string& root) {
    const std::string usr = root + "/usr";
    for (const char* file : {"bin/beamset", "bin/beamset-tools", "share/beamset/Wad.dat", "share/beamset/Bridges.exp",
                             "share/beamset/Towers.exp", "share/beamset/Suspension.exp"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(usr + "/" + file)) << file;
    }
    // Only the game's data: a player's file left in build/data by a run stays behind.
    size_t dataFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(usr + "/share/beamset")) {
        (void)entry;
        dataFiles++;
    }
    EXPECT_EQ(dataFiles, 4u);

    for (int size : kIconSizes) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        RgbaPicture icon;
        ASSERT_TRUE(icon.Load(usr + "/share/icons/hicolor/" + name + "/apps/" + kAppId + ".png")) << name;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
    }

    std::string desktop = usr + "/share/applications/" + kAppId + ".desktop";
    std::string metainfo = usr + "/share/metainfo/" + kAppId + ".metainfo.xml";
    if (Installed("desktop-file-validate")) {
        EXPECT_EQ(RunCommand("desktop-file-validate '" + desktop + "' > '" + dir.Path("dfv.txt") + "' 2>&1"), 0)
            << dir.ReadText("dfv.txt");
    } else {
        ADD_FAILURE() << "desktop-file-validate is not installed (scripts/install-deps.sh installs it)";
    }
    if (Installed("appstreamcli")) {
        EXPECT_EQ(RunCommand("appstreamcli validate --no-net '" + metainfo + "' > '" + dir.Path("asv.txt") + "' 2>&1"), 0)
            << dir.ReadText("asv.txt");
    } else {
        ADD_FAILURE() << "appstreamcli is not installed (scripts/install-deps.sh installs it)";
    }

    std::string installedRun = dir.Path("installed-run"), buildRun = dir.Path("build-run");
    std::filesystem::create_directories(buildRun);
    std::filesystem::copy(kBuild + "/data", buildRun + "/data", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(installedRun);
    ASSERT_EQ(RunGameShot(usr + "/bin/beamset", installedRun, ""), 0) << dir.ReadText("installed-run/err.txt");
    ASSERT_EQ(RunGameShot(kBuild + "/beamset", buildRun, "--data data"), 0) << dir.ReadText("build-run/err.txt");
    std::vector<uint8_t> installedShot = dir.Read("installed-run/shot.png");
    EXPECT_FALSE(installedShot.empty());
    EXPECT_TRUE(installedShot == dir.Read("build-run/shot.png"));
}
}  // namespace

// About a second.
TEST(InstallTest, InstallLaysOutAValidTreeWhoseGameFindsItsData) {
    if (!Installed("cmake")) GTEST_SKIP() << "cmake is not installed";
    ScratchDirectory dir;
    ASSERT_EQ(RunCommand("cmake --install '" + kBuild + "' --prefix '" + dir.Path("root/usr") + "' > '" +
                         dir.Path("install.txt") + "' 2>&1"),
              0)
        << dir.ReadText("install.txt");
    CheckInstalledTree(dir, dir.Path("root"));
}

// Several seconds: cpack installs, strips, asks dpkg-shlibdeps and compresses.
TEST(InstallTest, DebianPackageUnpacksIntoAGameThatStarts) {
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps"}) {
        if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    }
    ScratchDirectory dir;
    ASSERT_EQ(RunCommand("cd '" + kBuild + "' && cpack -G DEB -B '" + dir.Path("package") + "' > '" +
                         dir.Path("cpack.txt") + "' 2>&1"),
              0)
        << dir.ReadText("cpack.txt");
    std::string deb;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path("package"))) {
        if (entry.path().extension() == ".deb") deb = entry.path();
    }
    ASSERT_FALSE(deb.empty()) << dir.ReadText("cpack.txt");

    ASSERT_EQ(RunCommand("dpkg-deb -f '" + deb + "' Depends > '" + dir.Path("depends.txt") + "'"), 0);
    std::string depends = dir.ReadText("depends.txt");
    for (const char* runtime : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libpng16-16"}) {
        EXPECT_NE(depends.find(runtime), std::string::npos) << runtime << " missing from: " << depends;
    }

    // Unpacked into a scratch root, never onto this machine.
    ASSERT_EQ(RunCommand("dpkg-deb -x '" + deb + "' '" + dir.Path("root") + "'"), 0);
    CheckInstalledTree(dir, dir.Path("root"));
}

// The icons tool: a bottom-to-top TGA of 96 x 96, its top half red in
// columns 0..46 and blue from 47, its bottom half green. Growing repeats
// pixels; shrinking averages by covered area, also at the fractional 96 to 64.
TEST(InstallTest, IconsAreCutAndScaledFromTheSquare) {
    ScratchDirectory dir;
    Bytes tga;
    tga.v = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 96, 0, 96, 0, 24, 0};
    for (int row = 95; row >= 0; row--) {
        for (int x = 0; x < 96; x++) {
            bool top = row < 48;
            uint8_t b = top && x >= 47 ? 255 : 0, g = top ? 0 : 255, r = top && x < 47 ? 255 : 0;
            tga.v.insert(tga.v.end(), {b, g, r});
        }
    }
    dir.Write("in.tga", tga.v);
    const std::string tools = "'" + kBuild + "/beamset-tools' icons ";
    ASSERT_EQ(RunCommand(tools + "'" + dir.Path("in.tga") + "' '" + dir.Path("out") + "' --crop 0 0 96 --name x"), 0);

    struct Probe {
        int size, x, y;
        std::vector<int> rgba;
    };
    const Probe probes[] = {
        {64, 30, 0, {255, 0, 0, 255}},   {64, 31, 0, {85, 0, 170, 255}},   {64, 32, 0, {0, 0, 255, 255}},
        {64, 31, 63, {0, 255, 0, 255}},  {48, 22, 10, {255, 0, 0, 255}},   {48, 23, 10, {128, 0, 128, 255}},
        {48, 23, 30, {0, 255, 0, 255}},
        {16, 7, 3, {213, 0, 43, 255}},   {128, 62, 20, {255, 0, 0, 255}},  {128, 63, 20, {0, 0, 255, 255}},
        {256, 0, 255, {0, 255, 0, 255}}, {256, 255, 0, {0, 0, 255, 255}},
    };
    for (const Probe& p : probes) {
        std::string name = std::to_string(p.size) + "x" + std::to_string(p.size);
        RgbaPicture icon;
        ASSERT_TRUE(icon.Load(dir.Path("out/" + name + "/apps/x.png"))) << name;
        EXPECT_EQ(icon.At(p.x, p.y), p.rgba) << name << " at " << p.x << ", " << p.y;
    }

    struct Bad {
        const char* arguments;
        int status;
    };
    dir.Write("short.tga", std::vector<uint8_t>(tga.v.begin(), tga.v.begin() + 100));
    const Bad bad[] = {
        {"in.tga out --crop 40 0 64", 2},   // leaves the picture
        {"in.tga out --crop 0 0 0", 2},
        {"in.tga out --crop 0 0", 2},
        {"short.tga out", 2},
        {"missing.tga out", 2},
        {"in.tga", 2},
        {"in.tga out --name a/b", 2},
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(RunCommand("cd '" + dir.Path() + "' && " + tools + b.arguments + " 2> err.txt"), b.status)
            << b.arguments;
        std::string err = dir.ReadText("err.txt");
        EXPECT_FALSE(err.empty()) << b.arguments;
    }
}
