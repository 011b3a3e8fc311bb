// The run keys on a level in play, for the real window (tests/WindowTest.cpp)
// and the browser page (tests/WebPageTest.cpp): one route of clicks, keys and
// looks at the first bridge level tested empty (the train falls), written as
// a headless script and as the steps tests/window-run.sh and
// tests/web/live-keys.mjs play; and the checks of their looks against the
// script's shots, region by region of the run strip.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/FrontEndRoutes.h"
#include "tests/PngPicture.h"

namespace runkeys {
using routes::H;
using routes::W;

using Picture = PngPicture;

// A rectangle of the landscape surface.
struct Area {
    int32_t x, y, width, height;
};
const Area kWholePicture = {0, 0, W, H};

// Pixels of the picture inside the area that are not their other pixel's
// colour. The picture is the surface at scale (each surface pixel a scale x
// scale block); other is a headless shot (otherScale 1) or a picture at the
// same scale. -1 when a size is wrong.
inline int32_t DifferingPixels(const Picture& picture, const Picture& other, int32_t scale,
                               Area area = kWholePicture, int32_t otherScale = 1) {
    if (other.width != W * otherScale || other.height != H * otherScale || picture.width != W * scale ||
        picture.height != H * scale) {
        return -1;
    }
    int32_t differing = 0;
    for (int32_t y = area.y * scale; y < (area.y + area.height) * scale; y++) {
        for (int32_t x = area.x * scale; x < (area.x + area.width) * scale; x++) {
            const uint8_t *p = picture.At(x, y), *o = other.At(x * otherScale / scale, y * otherScale / scale);
            differing += p[0] != o[0] || p[1] != o[1] || p[2] != o[2];
        }
    }
    return differing;
}

// The run strip (screens/ingame/RunStrip.h): its buttons and speed, which
// show the watch's state alone; its time, which follows the run's tick; and
// the whole of it with the timeline. A live run's tick follows the real
// clock, so only the buttons and speed are the headless run's in every look.
const Area kStripControls = {16, 212, 126, 14};
const Area kStripTime = {143, 212, 28, 14};
const Area kStrip = {16, 212, 288, 14};

// Clicks, keys and looks, written both as a script and as steps. A look is a
// picture taken at once: a level in play never holds still for a shot's wait.
struct KeyRoute {
    void Click(routes::Point p) {
        std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
        Line("tap " + at);
        frame += 4;
        steps += "click " + at + "\n";
    }
    // name: a script's key name (space, left, right, home, or a character).
    void Key(const std::string& name, int32_t presses = 1) {
        for (int32_t i = 0; i < presses; i++) {
            Line("key " + name);
            frame += 2;
            steps += "key " + name + "\n";
        }
    }
    void Look(const std::string& name) {
        Line("shot " + name);
        frame += 1;
        steps += "look " + name + "\n";
        looks.push_back(name);
    }
    void Quit() {
        Line("quit");
        steps += "quit\n";
    }
    void Line(const std::string& event) { script += std::to_string(frame) + " " + event + "\n"; }

    int32_t frame = 2;
    std::string script, steps;
    std::vector<std::string> looks;
};

// Into the level (start it with --pack Bridges.exp --level 0), Test, then
// every run key while the run is paused, and playing again.
inline KeyRoute RunKeysRoute() {
    KeyRoute r;
    r.Click(routes::kBriefingStart);
    r.Click(routes::kTestButton);
    r.Look("running.png");   // x1, playing
    r.Key("space");
    r.Look("paused.png");
    // The speeds: where AZERTY types " ' e-acute a-grave and &.
    const struct {
        const char* key;
        const char* look;
    } speeds[] = {{"3", "x4.png"}, {"4", "x8.png"}, {"2", "x2.png"}, {"0", "quarter.png"}, {"1", "x1.png"}};
    for (const auto& s : speeds) {
        r.Key(s.key);
        r.Look(s.look);
    }
    // Where a US keyboard has m, AZERTY types ",": no tick back from there.
    // Four ticks are more than a tenth of a second, so four steps show.
    r.Key("m", 4);
    r.Look("m.png");
    r.Key(".", 4);   // AZERTY types ":" there
    r.Look("forward.png");
    r.Key(",", 4);   // and ";" there
    r.Look("back.png");
    r.Key("right");   // a second on, then back
    r.Look("right.png");
    r.Key("left");
    r.Look("left.png");
    r.Key("home");
    r.Look("home.png");
    r.Key("space");
    r.Look("again.png");   // playing again, from the start
    r.Quit();
    return r;
}

// The looks in dir/looks (pictures of the surface at scale) against the
// script's shots in dir/shots.
inline void ExpectRunKeysAsScripted(const std::string& looks, const std::string& shots, int32_t scale) {
    auto look = [&](const std::string& name) { return Picture(looks + "/" + name); };
    // Pause icon and speed as the script's keys left them.
    for (const std::string& name : RunKeysRoute().looks) {
        EXPECT_EQ(DifferingPixels(look(name), Picture(shots + "/" + name), scale, kStripControls), 0) << name;
    }
    // The key typing "," elsewhere gave nothing: the whole strip (time and
    // timeline too) as before it. The tick keys moved the time and brought it
    // back; so did the arrows (the timeline then shows the second seen).
    EXPECT_EQ(DifferingPixels(look("m.png"), look("x1.png"), scale, kStrip, scale), 0);
    EXPECT_GT(DifferingPixels(look("forward.png"), look("m.png"), scale, kStripTime, scale), 0);
    EXPECT_EQ(DifferingPixels(look("back.png"), look("m.png"), scale, kStrip, scale), 0);
    EXPECT_GT(DifferingPixels(look("right.png"), look("back.png"), scale, kStripTime, scale), 0);
    EXPECT_EQ(DifferingPixels(look("left.png"), look("back.png"), scale, kStripTime, scale), 0);
    // Home: the run's start, as in the script.
    EXPECT_EQ(DifferingPixels(look("home.png"), Picture(shots + "/home.png"), scale, kStripTime), 0);
}
}  // namespace runkeys
