// The window backend over SDL2: a resizable landscape window showing the
// portrait frame buffer turned back, integer-scaled, with the left mouse
// button as the stylus. Game code includes this header, never SDL itself.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Backend.h"
#include "platform/KeyPositions.h"
#include "platform/Script.h"
#include "platform/SingleInstance.h"

// The game's key for an SDL key event, from its keycode, scancode and
// modifier bits as SDL gives them; key 0 for keys the game has no use for.
// The arrows and Home come by scancode, and so do the run keys while the game
// asks for keys by position; the rest by what the layout types.
DeliveredKey SdlGameKey(int32_t sym, int32_t scancode, uint16_t mod, bool byPositionWanted);

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class SdlBackend : public PlatformBackend {
public:
    struct Settings {
        int32_t scale = 3;
        bool portrait = false;     // show the raw portrait buffer
        bool fullscreen = false;
        int32_t frames = -1;       // close after this many frames; -1: never
        const Script* script = nullptr;
    };

    explicit SdlBackend(const Settings& settings);
    ~SdlBackend() override;

    // Starts SDL's video. False when there is no display to open a window on.
    bool Open(std::string* error);

    uint32_t Ticks() override;
    void Sleep(uint32_t ms) override;
    void* CreateWindow(uint32_t applicationId, const char* title) override;
    void DestroyWindow(void* window) override;
    bool TakeMessage(PlatformMessage* out) override;
    bool WaitMessage(PlatformMessage* out) override;
    void Present(const uint16_t* portrait, int32_t pitchBytes) override;
    void FrameDone() override;

private:
    // Turns one SDL event into a message; false for events the game ignores.
    bool Translate(const void* event, PlatformMessage* out);
    void StylusMessage(PlatformMessageKind kind, int32_t wx, int32_t wy, PlatformMessage* out);
    // A mouse moving with no button held: a hover at the picture point under
    // it, or the end of hovering over the black borders; false when it says
    // nothing new (the same picture pixel, or still off the picture).
    bool HoverMessage(int32_t wx, int32_t wy, PlatformMessage* out);
    bool HoverEndMessage(PlatformMessage* out);
    void ToggleFullscreen();

    Settings settings;
    ScriptPlayer player;
    SingleInstanceLock instanceLock;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    uint16_t* landscape = nullptr;   // the turned-back picture, 320 x 240
    bool stylusHeld = false;
    bool hovering = false;                 // the last hover message put the mouse on the picture
    int32_t hoverX = -1, hoverY = -1;     // its portrait point
    bool minimised = false;
    bool videoStarted = false;
};
