// The intro screen: three pictures cross-fading along a diagonal under the
// title, ended by time or by the first tap.
#include "screens/frontend/IntroScreen.h"

#include "base/Random.h"
#include "files/Options.h"
#include "graphics/Bitmap.h"
#include "graphics/Blit.h"
#include "graphics/Surface.h"
#include "screens/ScreenContext.h"
#include "screens/frontend/LanguageScreen.h"
#include "screens/frontend/TitleScreen.h"
#include "ui/ScreenManager.h"

namespace {
const int32_t kPictureChoices = 5;
const int32_t kStep = 40;          // counter units between two pictures
const int32_t kEndStep = 4;        // the step at which the intro ends (counter 200)

Bitmap* LoadBitmap(ScreenContext* game, const char* name) {
    Bitmap* bitmap = new Bitmap(game ? game->BackSurface() : nullptr);
    if (bitmap) bitmap->LoadFromFile(game, name);
    return bitmap;
}

// Picture step m sits 60 pixels right and 40 down from step m - 1; step 1 is centred.
void DrawPicture(const Bitmap* picture, int32_t m, int32_t cx, int32_t cy, int32_t alpha) {
    if (!picture) return;
    BlitBlended(*picture, 60 * m - 60 + cx - (picture->width >> 1), 40 * m - 40 + cy - (picture->height >> 1), 0, 0,
                picture->width, picture->height, alpha);
}
}  // namespace

IntroScreen::IntroScreen(ScreenContext* game, bool picturesEnabled)
    : MenuScreen(game), picturesEnabled(picturesEnabled ? 1 : 0) {
    Random random;
    int32_t first = random.Range(0, 4);   // 0 to 3: Pic4 never opens the row
    if (picturesEnabled) {
        for (int32_t i = 0; i < kPictureCount; i++) {
            char name[] = "Intro\\Pic0.tga";
            name[9] = (char)('0' + (first + i) % kPictureChoices);
            pictures[i] = LoadBitmap(game, name);
        }
    }
    title = LoadBitmap(game, "Intro\\Title.tga");
    backdrop = LoadBitmap(game, "Intro\\Backdrop.tga");
    counter = 0;
    // Id 0 over the whole backdrop: any tap on it ends the intro.
    AddCentredImage(backdrop);
}

IntroScreen::~IntroScreen() {
    for (Bitmap*& picture : pictures) {
        delete picture;
        picture = nullptr;
    }
    delete title;
    title = nullptr;
    delete backdrop;
    backdrop = nullptr;
}

void IntroScreen::DrawContent() {
    Surface* surface = context ? context->BackSurface() : nullptr;
    if (!surface) return;
    int32_t cx = surface->width >> 1;
    int32_t cy = surface->height >> 1;
    int32_t l = counter;
    counter += 2;
    int32_t m = (l - 38) / kStep;
    if (picturesEnabled && l + 2 > kStep) {
        int32_t fade = ((l - kStep * m - 38) * 256) / 32;
        if (fade > 256) fade = 256;
        // Picture m fades in while picture m - 1 fades out.
        if (m >= 0 && m <= 2) DrawPicture(pictures[m], m, cx, cy, fade);
        if (m >= 1 && m <= 3) DrawPicture(pictures[m - 1], m - 1, cx, cy, 256 - fade);
    }
    if (title) Blit(*title, cx - (title->width >> 1), cy - (title->height >> 1), 0, 0, title->width, title->height);
}

void IntroScreen::Update() {
    if ((counter - kStep) / kStep == kEndStep) FadeOut();
}

void IntroScreen::OnCommand(int32_t, Widget*, int32_t, int32_t) { FadeOut(); }

void IntroScreen::HasFadedOut() {
    ScreenContext* game = context;
    ScreenManager* screens = manager;
    Close();
    if (!screens) return;
    Options* options = game ? game->Settings() : nullptr;
    if (options && options->firstStart) {
        screens->Push(new LanguageScreen(game, false));
    } else {
        screens->Push(new TitleScreen(game));
    }
}
