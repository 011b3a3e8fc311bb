// The options screen: each volume beside a framed number with an arrow above
// and below it; a change is heard at once and written when the player leaves.
#include "screens/frontend/SoundOptionsScreen.h"

#include "files/Options.h"
#include "files/TextIds.h"
#include "graphics/Bitmap.h"
#include "graphics/Surface.h"
#include "screens/ScreenContext.h"
#include "screens/frontend/ScreenOptions.h"
#include "ui/ImageWidget.h"
#include "ui/NumberLabel.h"
#include "ui/Panel.h"
#include "ui/ScreenManager.h"
#include "ui/TextLabel.h"

namespace {
const int32_t kLargeOutlinedFont = 2;

const int32_t kEffectsUpId = 1;
const int32_t kEffectsDownId = 2;
const int32_t kMusicUpId = 3;
const int32_t kMusicDownId = 4;
const int32_t kDoneId = 5;

const int32_t kMaxVolume = 11;

const int32_t kRight = 2;
const int32_t kCentredHorizontally = 3;
const int32_t kCentred = 4;

// One step up or down within 0..11; false when the step would leave the range.
bool StepVolume(int32_t& volume, int32_t step) {
    // Only the sign of step matters; the volume moves by exactly one. From 10 a step up gives 11
    // and true; from 11 it changes nothing and gives false, so the caller skips the rebuild.
    if (step > 0 && volume <= kMaxVolume - 1) {
        volume++;
        return true;
    }
    // The lower end works the same way: 1 goes to 0, and 0 stays.
    if (step < 0 && volume > 0) {
        volume--;
        return true;
    }
    return false;
}
}  // namespace

SoundOptionsScreen::SoundOptionsScreen(ScreenContext* game) : MenuScreen(game) {
    Surface* surface = game ? game->BackSurface() : nullptr;
    // The three bitmaps are loaded once and kept for the screen's life, since BuildWidgets runs
    // again after each change and only refers to them.
    background = new Bitmap(surface);
    if (background) background->LoadFromFile(game, "FrontEnd\\MenuBackground.tga");
    upArrow = new Bitmap(surface);
    if (upArrow) upArrow->LoadFromFile(game, "FrontEnd\\Buttons\\FloatingUp.tga");
    downArrow = new Bitmap(surface);
    if (downArrow) downArrow->LoadFromFile(game, "FrontEnd\\Buttons\\FloatingDown.tga");
    // Last, because the image widgets take the bitmaps loaded above.
    BuildWidgets();
}

SoundOptionsScreen::~SoundOptionsScreen() {
    ClearWidgets();   // the image widgets go before their bitmaps
    delete background;
    background = nullptr;
    delete upArrow;
    upArrow = nullptr;
    delete downArrow;
    downArrow = nullptr;
}

void SoundOptionsScreen::BuildWidgets() {
    Surface* surface = game ? game->BackSurface() : nullptr;
    const int32_t W = surface ? surface->width : 0;
    const int32_t H = surface ? surface->height : 0;
    Font* font = game ? game->FontAt(kLargeOutlinedFont) : nullptr;
    Options* options = context ? context->Settings() : nullptr;
    // Without options both volumes show as 0. The up arrows then look enabled, but OnCommand
    // changes nothing without options.
    const int32_t effects = options ? options->effectsVolume : 0;
    const int32_t music = options ? options->musicVolume : 0;

    // Makes the method repeatable: it is called by the constructor and again after each change,
    // and would otherwise stack a second set of widgets on the first.
    ClearWidgets();
    AddCentredImage(background);
    AddWidget(new TextLabel(game, 0, font, 255, 255, 0, kTextSoundTitle, 160, 10, kCentredHorizontally));
    AddWidget(new TextLabel(game, kDoneId, font, 255, 255, 255, kTextSoundDone, W - 20, H - 20, kRight));

    AddWidget(new TextLabel(game, 0, font, 255, 255, 255, kTextEffectsVolume, 220, 56, kRight));
    AddWidget(new Panel(0, 234, 54, 26, 20, true));
    // The number's centre, 247 by 64, is the middle of the panel above: 234 + 26 / 2 and 54 + 20 /
    // 2. The music row repeats the layout 64 pixels lower.
    AddWidget(new NumberLabel(0, font, 255, 255, 255, effects, 247, 64, kCentred));
    // The last argument enables the arrow under the same limits StepVolume keeps: at 11 the up
    // arrow is disabled, at 0 the down arrow. The two must change together.
    AddWidget(new ImageWidget(kEffectsUpId, upArrow, 247, 45, kCentred, effects <= kMaxVolume - 1));
    AddWidget(new ImageWidget(kEffectsDownId, downArrow, 247, 83, kCentred, effects > 0));

    AddWidget(new TextLabel(game, 0, font, 255, 255, 255, kTextMusicVolume, 220, 120, kRight));
    AddWidget(new Panel(0, 234, 118, 26, 20, true));
    AddWidget(new NumberLabel(0, font, 255, 255, 255, music, 247, 128, kCentred));
    AddWidget(new ImageWidget(kMusicUpId, upArrow, 247, 109, kCentred, music <= kMaxVolume - 1));
    AddWidget(new ImageWidget(kMusicDownId, downArrow, 247, 147, kCentred, music > 0));
}

bool SoundOptionsScreen::OnBackKey() { return PressWidget(kDoneId); }

void SoundOptionsScreen::OnCommand(int32_t id, Widget*, int32_t, int32_t) {
    Options* options = context ? context->Settings() : nullptr;
    bool changed = false;
    switch (id) {
    case kEffectsUpId:
        changed = options && StepVolume(options->effectsVolume, +1);
        break;
    case kEffectsDownId:
        changed = options && StepVolume(options->effectsVolume, -1);
        break;
    case kMusicUpId:
        changed = options && StepVolume(options->musicVolume, +1);
        break;
    case kMusicDownId:
        changed = options && StepVolume(options->musicVolume, -1);
        break;
    case kDoneId:
        // Stored for HasFadedOut, which opens the main menu and saves only when it finds this id.
        command = kDoneId;
        FadeOut();
        return;
    // Other ids, among them the 0 of the captions and panels, leave everything as it is.
    default:
        return;
    }
    if (!changed) return;
    // Reached only with options present, and those come from context, so context is not null here.
    context->ApplyVolumes();
    // The sender is among the widgets deleted here; nothing of it is used after.
    BuildWidgets();
}

void SoundOptionsScreen::HasFadedOut() {
    // Copied before Close so that nothing after it reads this screen's members.
    ScreenContext* game = context;
    ScreenManager* screens = manager;
    int32_t chosen = command;
    Close();
    if (chosen != kDoneId) return;
    Options* options = game ? game->Settings() : nullptr;
    // The only save in this screen: the steps made in OnCommand change the options in memory, and
    // this writes them once. It comes before the main menu is opened.
    if (options) options->Save();
    if (screens) screens->Push(new ScreenOptions(game));
}
