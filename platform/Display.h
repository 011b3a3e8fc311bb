// The display: a 240 x 320 RGB565 portrait frame buffer with rows 480 bytes
// apart, handed out between BeginFrame and Present. Present shows it through
// the active backend.
#pragma once
#include <cstdint>

struct DisplayParameters {
    int32_t width;        // 0 asks for the display's own size
    int32_t height;
    int32_t orientation;
    int32_t swapEffect;
};

struct DisplayBufferDescription {
    int32_t width;        // pixels
    int32_t height;
    int32_t pitch;        // bytes from one row to the next
    uint16_t* pixels;     // first pixel of the portrait frame buffer
};

class Display {
public:
    static const int32_t kWidth = 240;
    static const int32_t kHeight = 320;
    static const int32_t kPitch = kWidth * 2;

    // Returns nullptr when no window is given or memory is short; on success
    // the parameter record holds the values in force.
    static Display* Create(void* window, DisplayParameters* parameters);

    bool BeginFrame();
    // Valid after a successful BeginFrame.
    void GetBufferDescription(DisplayBufferDescription* out) const;
    bool Present(uint32_t flags);
    // Frees the display and its frame buffer; the pointer is dead afterwards.
    void Release();

    // Frames begun and presented so far.
    int32_t FramesBegun() const { return framesBegun; }
    int32_t FramesPresented() const { return framesPresented; }

private:
    Display() {}
    ~Display();

    uint16_t* frameBuffer = nullptr;
    uint8_t inFrame = 0;
    int32_t framesBegun = 0;
    int32_t framesPresented = 0;
};
