// A level in a test run as the player sees it: the game's data from the
// build, level 18 of Bridges.exp (the largest shipped reference bridge) with
// that reference, the train on the bridge. For frame and heap figures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Game;
class World;

// The directory the benchmark binary sits in (the build directory).
std::string BenchBinaryDirectory();

class BusyLevel {
public:
    BusyLevel();
    ~BusyLevel();
    BusyLevel(const BusyLevel&) = delete;
    BusyLevel& operator=(const BusyLevel&) = delete;

    bool Ready() const { return ready; }
    // Back to the start of the run, then ticks until the locomotive is on the bridge.
    void RestartOnTheBridge();
    bool LocomotiveOnTheBridge() const;
    // One frame's work: a world tick (ten steps, the train, the objects) and the drawing.
    void Frame();

    Game* game = nullptr;
    World* world = nullptr;

private:
    std::vector<uint16_t> pixels;
    bool ready = false;
};
