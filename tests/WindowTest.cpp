// The game in a real window on a virtual X server: mouse clicks reach the
// screens as stylus taps, and the window shows, scaled, the very picture a
// headless run of the same taps gives.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/ScratchDirectory.h"

namespace {
const std::string kBuild = BEAMSET_BINARY_DIR;
const std::string kSource = BEAMSET_SOURCE_DIR;
const int32_t kScale = 2;   // tests/window-run.sh opens the window with --scale 2

int RunCommand(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Installed(const char* tool) { return RunCommand(std::string("command -v ") + tool + " > /dev/null 2>&1") == 0; }

struct Picture {
    explicit Picture(const std::string& path) {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return;
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return;
        width = (int32_t)image.width;
        height = (int32_t)image.height;
        rgb = std::move(pixels);
    }
    const uint8_t* At(int32_t x, int32_t y) const { return &rgb[((size_t)y * width + x) * 3]; }

    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

std::vector<uint8_t> OptionsFile(int32_t musicVolume) {
    return Bytes().S32(102).S32(0).S32(musicVolume).S32(6).S32(0).S32(0).v;
}
}  // namespace

// About 7 seconds: the X server's start and half a second per click.
TEST(WindowTest, ClicksInTheWindowPlayTheFrontEndAsTapsDo) {
    for (const char* tool : {"xvfb-run", "xdotool", "import"}) {
        if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    }
    ScratchDirectory dir;
    std::filesystem::copy(kBuild + "/data", dir.Path("data"), std::filesystem::copy_options::recursive);
    dir.Write("player/beamset/options.dat", OptionsFile(6));   // not a first start: the intro leads to the title
    std::filesystem::create_directories(dir.Path("headless/data"));
    std::filesystem::copy(dir.Path("data"), dir.Path("headless/data"), std::filesystem::copy_options::recursive);

    // The same taps as the script's first clicks, headless: the intro's
    // backdrop, then the title's main menu button.
    dir.Write("headless/s.txt", std::string("2 tap 160 120\n6 tap 219 190\n10 shot menu.png\n11 quit\n"));
    ASSERT_EQ(RunCommand("cd '" + dir.Path("headless") + "' && '" + kBuild +
                  "/beamset' --headless --data data --user-dir ../player/beamset --script s.txt > out.txt 2> err.txt"),
              0);

    int status = RunCommand("cd '" + dir.Path() + "' && XDG_DATA_HOME='" + dir.Path("player") + "' timeout 60 xvfb-run -a -s '-screen 0 1024x768x24' bash '" + kSource +
                     "/tests/window-run.sh' '" + kBuild + "/beamset' '" + dir.Path("data") + "' '" + dir.Path() +
                     "' > run.txt 2>&1");
    ASSERT_EQ(status, 0) << dir.ReadText("run.txt");
    ASSERT_FALSE(dir.Exists("error")) << dir.ReadText("error") << dir.ReadText("game.err");
    // The title's exit button ended the game by itself.
    EXPECT_EQ(dir.ReadText("status"), "0\n") << dir.ReadText("game.err");
    // Main menu, options, music up, leave: the options screen wrote the new volume.
    EXPECT_EQ(dir.Read("player/beamset/options.dat"), OptionsFile(7));

    // The window's main menu is the headless picture, each pixel a 2 x 2 block.
    Picture window(dir.Path("menu.png")), headless(dir.Path("headless/menu.png"));
    ASSERT_EQ(headless.width, 320);
    ASSERT_EQ(window.width, 320 * kScale);
    ASSERT_EQ(window.height, 240 * kScale);
    int32_t differing = 0;
    for (int32_t y = 0; y < window.height; y++) {
        for (int32_t x = 0; x < window.width; x++) {
            const uint8_t *w = window.At(x, y), *h = headless.At(x / kScale, y / kScale);
            differing += w[0] != h[0] || w[1] != h[1] || w[2] != h[2];
        }
    }
    EXPECT_EQ(differing, 0);
}
