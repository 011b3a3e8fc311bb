// The framework's window, window procedure and message loop over the active backend.
#include "platform/Framework.h"

#include "platform/Backend.h"
#include "platform/SessionRecorder.h"

void GameFramework::ReleaseWindow() {
    if (window) {
        if (PlatformBackend* backend = ActivePlatformBackend()) backend->DestroyWindow(window);
        window = nullptr;
    }
}

bool GameFramework::CreateFrameworkWindow() {
    PlatformBackend* backend = ActivePlatformBackend();
    if (!backend || window) return false;
    window = backend->CreateWindow(applicationId, windowTitle ? windowTitle : "");
    inactive = 0;
    quitPosted = 0;
    return window != nullptr;
}

void GameFramework::DestroyFrameworkWindow() {
    if (!window) return;
    OnDestroy();
    quitPosted = 1;
    if (PlatformBackend* backend = ActivePlatformBackend()) backend->DestroyWindow(window);
    window = nullptr;
}

void GameFramework::HandleMessage(const PlatformMessage& m) {
    switch (m.kind) {
    case kMessageClose:
        DestroyFrameworkWindow();
        break;
    case kMessageActivate:
        inactive = 0;
        OnActivate();
        break;
    case kMessageDeactivate:
        inactive = 1;
        OnDeactivate();
        break;
    case kMessageKeyDown:
        // A held key repeats only where it came by its place (the arrows,
        // Home, the run keys); a typed character is taken once.
        if (!m.repeat || m.byPosition) OnKeyDown(m.key);
        break;
    case kMessageKeyUp:
        OnKeyUp(m.key);
        break;
    case kMessageWheel:
        if (m.y != 0) OnWheel(m.y);
        break;
    case kMessageStylusDown:
        OnStylusDown(m.x & 0xFFFF, m.y & 0xFFFF);
        break;
    case kMessageStylusMove:
        OnStylusMove(m.x & 0xFFFF, m.y & 0xFFFF);
        break;
    case kMessageStylusUp:
        OnStylusUp(m.x & 0xFFFF, m.y & 0xFFFF);
        break;
    case kMessageHover:
        OnHover(m.x & 0xFFFF, m.y & 0xFFFF);
        break;
    case kMessageHoverEnd:
        OnHoverEnd();
        break;
    default:
        break;
    }
}

bool GameFramework::NextMessage(PlatformMessage* out, bool wait) {
    if (quitPosted) {
        *out = PlatformMessage{};
        out->kind = kMessageQuit;
        return true;
    }
    PlatformBackend* backend = ActivePlatformBackend();
    if (!backend) {
        // Nothing can ever arrive: behave as if the quit message came.
        *out = PlatformMessage{};
        out->kind = kMessageQuit;
        return true;
    }
    if (wait) {
        if (backend->WaitMessage(out)) return true;
        // Nothing will ever wake the loop again: close as the system would.
        *out = PlatformMessage{};
        out->kind = kMessageClose;
        return true;
    }
    return backend->TakeMessage(out);
}

// What the loop hands the window procedure is what a recording replays: the
// same messages in the same order between the same frames.
void GameFramework::Record(const PlatformMessage& m) {
    if (SessionRecorder* recorder = ActiveSessionRecorder()) recorder->Message(m);
}

void GameFramework::Run() {
    PlatformMessage m;
    for (;;) {
        if (inactive) {
            NextMessage(&m, true);
            if (m.kind == kMessageQuit) return;
            Record(m);
            HandleMessage(m);
            continue;
        }
        if (NextMessage(&m, false)) {
            if (m.kind == kMessageQuit) return;
            Record(m);
            HandleMessage(m);
            continue;
        }
        bool goOn = OnFrame();
        if (PlatformBackend* backend = ActivePlatformBackend()) backend->FrameDone();
        if (SessionRecorder* recorder = ActiveSessionRecorder()) recorder->FrameDone();
        if (!goOn) {
            DestroyFrameworkWindow();
            return;
        }
    }
}
