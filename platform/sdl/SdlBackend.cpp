// SDL2 window, renderer, events and clock.
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/InstallPath.h"
#include "platform/Keys.h"
#include "platform/PictureFit.h"
#include "platform/PortraitView.h"
#include "platform/UserDir.h"

namespace {
const int32_t kLandscapeWidth = 320;
const int32_t kLandscapeHeight = 240;

// What the layout types, as the game's code; 0 for keys the game has no use for.
int32_t TypedKey(SDL_Keycode sym, uint16_t mod) {
    int32_t ctrl = (mod & KMOD_CTRL) ? kKeyCtrl : 0;
    switch (sym) {
    case SDLK_ESCAPE:
        return kKeyEscape | ctrl;
    case SDLK_BACKSPACE:
        return kKeyBackspace | ctrl;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return kKeyEnter | ctrl;
    case SDLK_F12:
        return kKeyF12 | ctrl;
    default:
        break;
    }
    if (sym >= SDLK_a && sym <= SDLK_z) {
        bool shifted = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
        return (shifted && !ctrl ? (int32_t)(sym - 'a' + 'A') : (int32_t)sym) | ctrl;
    }
    // Other printable keys as their unshifted character.
    if (sym >= ' ' && sym < 0x7F) return (int32_t)sym | ctrl;
    return 0;
}

KeyPosition PositionOf(SDL_Scancode scancode) {
    switch (scancode) {
    case SDL_SCANCODE_SPACE: return kPositionSpace;
    case SDL_SCANCODE_PERIOD: return kPositionPeriod;
    case SDL_SCANCODE_COMMA: return kPositionComma;
    case SDL_SCANCODE_0: return kPositionDigit0;
    case SDL_SCANCODE_1: return kPositionDigit1;
    case SDL_SCANCODE_2: return kPositionDigit2;
    case SDL_SCANCODE_3: return kPositionDigit3;
    case SDL_SCANCODE_4: return kPositionDigit4;
    case SDL_SCANCODE_LEFT: return kPositionLeft;
    case SDL_SCANCODE_RIGHT: return kPositionRight;
    case SDL_SCANCODE_HOME: return kPositionHome;
    default: return kPositionNone;
    }
}
}  // namespace

DeliveredKey SdlGameKey(int32_t sym, int32_t scancode, uint16_t mod, bool byPositionWanted) {
    return DeliverKey(PositionOf((SDL_Scancode)scancode), TypedKey((SDL_Keycode)sym, mod), (mod & KMOD_CTRL) != 0,
                      byPositionWanted);
}

SdlBackend::SdlBackend(const Settings& settings) : settings(settings) {
    player.Start(settings.script, settings.frames);
}

SdlBackend::~SdlBackend() {
    DestroyWindow(sdlWindow);
    std::free(landscape);
    if (videoStarted) SDL_Quit();
}

bool SdlBackend::Open(std::string* error) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool askedByName = asked && *asked;
    if (!askedByName && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        *error = "no display";
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        *error = SDL_GetError();
        return false;
    }
    videoStarted = true;
    // With no display SDL quietly falls back to an off-screen driver; only
    // take one of those when it was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !askedByName &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        *error = "no display";
        return false;
    }
    landscape = (uint16_t*)std::calloc((size_t)kLandscapeWidth * kLandscapeHeight, sizeof(uint16_t));
    if (!landscape) {
        *error = "out of memory";
        return false;
    }
    return true;
}

uint32_t SdlBackend::Ticks() { return SDL_GetTicks(); }

void SdlBackend::Sleep(uint32_t ms) { SDL_Delay(ms); }

void* SdlBackend::CreateWindow(uint32_t applicationId, const char* title) {
    if (sdlWindow || !videoStarted) return nullptr;
    char directory[4096];
    // One game per player directory; without one, one per install as before.
    if (PrepareUserDirectory() && std::strlen(UserDirectory()) < sizeof directory) {
        std::strcpy(directory, UserDirectory());
    } else if (!ReadInstallPath(directory, sizeof directory)) {
        std::strcpy(directory, ".");
    }
    if (!instanceLock.Acquire(directory, applicationId)) {
        std::fprintf(stderr, "beamset: another instance is already running in %s\n", directory);
        return nullptr;
    }
    int32_t w = settings.portrait ? kLandscapeHeight : kLandscapeWidth;
    int32_t h = settings.portrait ? kLandscapeWidth : kLandscapeHeight;
    uint32_t flags = SDL_WINDOW_RESIZABLE | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // The handheld's window has no title; a desktop window is easier to find with one.
    sdlWindow = SDL_CreateWindow(title && *title ? title : "Beamset", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 w * settings.scale, h * settings.scale, flags);
    if (sdlWindow) renderer = SDL_CreateRenderer(sdlWindow, -1, 0);
    if (renderer) texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture) {
        std::fprintf(stderr, "beamset: cannot open the window: %s\n", SDL_GetError());
        DestroyWindow(sdlWindow);
        return nullptr;
    }
    // Never smaller than the picture at scale 1; larger sizes get the
    // largest whole scale that fits, centred on black (see Present).
    SDL_SetWindowMinimumSize(sdlWindow, w, h);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    stylusHeld = false;
    hovering = false;
    minimised = false;
    return sdlWindow;
}

void SdlBackend::DestroyWindow(void* window) {
    if (!window || window != sdlWindow) return;
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(sdlWindow);
    texture = nullptr;
    renderer = nullptr;
    sdlWindow = nullptr;
    instanceLock.Release();
}

void SdlBackend::StylusMessage(PlatformMessageKind kind, int32_t wx, int32_t wy, PlatformMessage* out) {
    // Points arrive in window coordinates, the same in a window of any size
    // and in fullscreen; points on the black borders go to the nearest edge.
    *out = PlatformMessage{};
    out->kind = kind;
    int32_t pw = settings.portrait ? kLandscapeHeight : kLandscapeWidth;
    int32_t ph = settings.portrait ? kLandscapeWidth : kLandscapeHeight;
    int32_t ww = pw, wh = ph;
    if (sdlWindow) SDL_GetWindowSize(sdlWindow, &ww, &wh);
    int32_t px, py;
    AreaToPicturePoint(FitPicture(ww, wh, pw, ph), pw, ph, wx, wy, &px, &py);
    if (settings.portrait) {
        out->x = px;
        out->y = py;
    } else {
        LandscapeToPortraitPoint(px, py, &out->x, &out->y);
    }
}

bool SdlBackend::HoverMessage(int32_t wx, int32_t wy, PlatformMessage* out) {
    int32_t pw = settings.portrait ? kLandscapeHeight : kLandscapeWidth;
    int32_t ph = settings.portrait ? kLandscapeWidth : kLandscapeHeight;
    int32_t ww = pw, wh = ph;
    if (sdlWindow) SDL_GetWindowSize(sdlWindow, &ww, &wh);
    PictureFit fit = FitPicture(ww, wh, pw, ph);
    // Over the borders nothing of the picture is under the mouse, unlike a
    // stylus there, which goes to the nearest edge.
    if (wx < fit.x || wy < fit.y || wx >= fit.x + pw * fit.scale || wy >= fit.y + ph * fit.scale) {
        return HoverEndMessage(out);
    }
    StylusMessage(kMessageHover, wx, wy, out);
    if (hovering && out->x == hoverX && out->y == hoverY) return false;
    hovering = true;
    hoverX = out->x;
    hoverY = out->y;
    return true;
}

bool SdlBackend::HoverEndMessage(PlatformMessage* out) {
    if (!hovering) return false;
    hovering = false;
    *out = PlatformMessage{};
    out->kind = kMessageHoverEnd;
    return true;
}

void SdlBackend::ToggleFullscreen() {
    if (!sdlWindow) return;
    bool full = (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(sdlWindow, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlBackend::Translate(const void* raw, PlatformMessage* out) {
    const SDL_Event& e = *(const SDL_Event*)raw;
    *out = PlatformMessage{};
    switch (e.type) {
    case SDL_QUIT:
        out->kind = kMessageClose;
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            out->kind = kMessageClose;
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) return HoverEndMessage(out);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            out->kind = kMessageDeactivate;
            return true;
        }
        // A minimised window runs no frames, even where it keeps the focus.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            minimised = true;
            out->kind = kMessageDeactivate;
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
            if (!minimised) return false;
            minimised = false;
            out->kind = kMessageActivate;
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            if (minimised) return false;
            out->kind = kMessageActivate;
            return true;
        }
        return false;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return false;
        stylusHeld = true;
        // The game drops the lit look as a press starts.
        hovering = false;
        StylusMessage(kMessageStylusDown, e.button.x, e.button.y, out);
        return true;
    case SDL_MOUSEMOTION:
        // A stylus only moves while it touches the screen; a mouse with no
        // button held hovers, which a touch never does.
        if (!stylusHeld) {
            if (e.motion.state != 0 || e.motion.which == SDL_TOUCH_MOUSEID) return false;
            return HoverMessage(e.motion.x, e.motion.y, out);
        }
        StylusMessage(kMessageStylusMove, e.motion.x, e.motion.y, out);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !stylusHeld) return false;
        stylusHeld = false;
        StylusMessage(kMessageStylusUp, e.button.x, e.button.y, out);
        return true;
    case SDL_KEYDOWN: {
        if (e.key.keysym.sym == SDLK_F11) {
            if (!e.key.repeat) ToggleFullscreen();
            return false;
        }
        DeliveredKey k = SdlGameKey(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod, KeysByPosition());
        if (k.key == 0) return false;
        out->kind = kMessageKeyDown;
        out->key = k.key;
        out->byPosition = k.byPosition;
        out->repeat = e.key.repeat ? 1 : 0;
        return true;
    }
    case SDL_KEYUP: {
        if (e.key.keysym.sym == SDLK_F11) return false;
        DeliveredKey k = SdlGameKey(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod, KeysByPosition());
        if (k.key == 0) return false;
        out->kind = kMessageKeyUp;
        out->key = k.key;
        out->byPosition = k.byPosition;
        return true;
    }
    case SDL_MOUSEWHEEL: {
        int32_t y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (y == 0) return false;
        // One notch per event, however far a smooth wheel turned.
        out->kind = kMessageWheel;
        out->y = y > 0 ? 1 : -1;
        return true;
    }
    default:
        return false;
    }
}

bool SdlBackend::TakeMessage(PlatformMessage* out) {
    if (player.TakeMessage(out)) return true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (Translate(&e, out)) return true;
    }
    return false;
}

bool SdlBackend::WaitMessage(PlatformMessage* out) {
    if (TakeMessage(out)) return true;
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (Translate(&e, out)) return true;
    }
    return false;
}

void SdlBackend::Present(const uint16_t* portrait, int32_t pitchBytes) {
    player.ShootFrame(portrait, pitchBytes);
    if (!texture) return;
    if (settings.portrait) {
        SDL_UpdateTexture(texture, nullptr, portrait, pitchBytes);
    } else {
        PortraitToLandscape(portrait, pitchBytes, landscape);
        SDL_UpdateTexture(texture, nullptr, landscape, kLandscapeWidth * 2);
    }
    int32_t pw = settings.portrait ? kLandscapeHeight : kLandscapeWidth;
    int32_t ph = settings.portrait ? kLandscapeWidth : kLandscapeHeight;
    int32_t ow = pw, oh = ph;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    PictureFit fit = FitPicture(ow, oh, pw, ph);
    SDL_Rect target = {fit.x, fit.y, pw * fit.scale, ph * fit.scale};
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
}

void SdlBackend::FrameDone() {
    player.FrameDone();
}
