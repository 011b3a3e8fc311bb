// The short line the game draws over everything for about two seconds to say
// what a save, the photograph or a screenshot did. It counts the game's
// frames, not the clock, so a scripted run shows it on the same frames every
// time; it is no widget of any screen and takes no taps.
#pragma once
#include <cstdint>

class Font;
class Surface;

class Notice {
public:
    static const int32_t kFrames = 60;     // two seconds at 30 frames a second
    // Bottom centre: clear of the in-game top bar, the tools, the material box
    // and the pause menu; over the run strip only while a test runs.
    static const int32_t kBottomGap = 4;
    static const int32_t kPadX = 6;        // from the box's side to its text
    static const int32_t kPadY = 3;
    static const int32_t kTextSize = 96;
    static const int32_t kMaxWidth = 312;
    static const int32_t kMaxHeight = 20;

    // text (the text of textId), then detail after a space when there is
    // one; cut to fit.
    void Show(int32_t textId, const char* text, const char* detail);
    // One frame of the game drawn.
    void Tick();
    bool Showing() const { return framesLeft > 0; }
    // Over the finished picture, before it is turned for an upside-down
    // display; keeps what the box covers. Nothing while no notice shows.
    void Draw(Surface& surface, const Font* font);
    // The picture was turned half a turn after Draw.
    void PictureTurned() { coveredTurned = 1; }
    // Exchanges the box and what it covers on the picture Draw last finished:
    // done twice around a screenshot, which then shows the game without it.
    void SwapCovered(Surface& surface);

    char text[kTextSize] = {};
    int32_t textId = 0;
    int32_t framesLeft = 0;

private:
    uint16_t covered[kMaxWidth * kMaxHeight] = {};
    int32_t coveredX = 0, coveredY = 0, coveredWidth = 0, coveredHeight = 0;
    uint8_t coveredTurned = 0;
};
