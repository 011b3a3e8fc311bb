// The game framework: owns the window and the message loop, and calls the
// program back through its virtual slots. The active backend supplies the
// window and the messages.
#pragma once
#include <cstdint>

struct PlatformMessage;

class GameFramework {
public:
    // Every virtual is defined here, so there is no key function: test code
    // built with RTTI can derive from this class while the game builds without.
    GameFramework() {}
    virtual ~GameFramework() { ReleaseWindow(); }

    virtual bool OnStart() { return true; }
    virtual void OnDestroy() {}
    // One frame; false ends the program (the window is destroyed).
    virtual bool OnFrame() { return true; }
    virtual void OnDeactivate() {}
    virtual void OnActivate() {}
    virtual void OnKeyDown(int32_t key) { (void)key; }
    virtual void OnKeyUp(int32_t key) { (void)key; }
    // steps: +1 per notch up, -1 per notch down.
    virtual void OnWheel(int32_t steps) { (void)steps; }
    // Portrait window coordinates, each in the low 16 bits as the message carries them.
    virtual void OnStylusDown(int32_t x, int32_t y) { (void)x; (void)y; }
    virtual void OnStylusMove(int32_t x, int32_t y) { (void)x; (void)y; }
    virtual void OnStylusUp(int32_t x, int32_t y) { (void)x; (void)y; }
    // A mouse over the window with no button held, in the stylus's
    // coordinates; a touch screen never sends it. OnHoverEnd: it left.
    virtual void OnHover(int32_t x, int32_t y) { (void)x; (void)y; }
    virtual void OnHoverEnd() {}

    // Creates the one window of the run. Fails when no backend is active, when
    // no window can be made, or when another instance holds the install
    // directory (that instance keeps running; this one must end).
    bool CreateFrameworkWindow();
    // The message loop: returns after the quit message.
    void Run();
    // Sends the destroy notice (OnDestroy, then the quit message) and removes the window.
    void DestroyFrameworkWindow();
    // The window procedure: one message to its slot.
    void HandleMessage(const PlatformMessage& m);

    void* window = nullptr;
    uint8_t inactive = 0;
    uint32_t applicationId = 0;
    const char* windowTitle = nullptr;

private:
    // Destroys the window, if it still exists, without the destroy notice.
    void ReleaseWindow();
    bool NextMessage(PlatformMessage* out, bool wait);
    void Record(const PlatformMessage& m);

    uint8_t quitPosted = 0;
};
