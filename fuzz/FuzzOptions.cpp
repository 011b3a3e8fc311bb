// options.dat on arbitrary bytes: loaded over the defaults, then used the
// way the start-up uses it (the volumes applied, the language's texts).
#include "files/Options.h"
#include "files/TextTable.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "game/Game.h"

int FuzzOptions(const uint8_t* data, size_t size) {
    QuietAudio quiet;
    Game* game = FuzzGame();
    char name[256];
    WriteFuzzFile("options.dat", data, size, name);
    HeapBalance balance;
    Options* kept = game->options;
    Options* options = new Options(game);
    FuzzCheck(options != nullptr, "the options are made");
    game->options = options;
    options->Load();
    game->ApplyVolumes();
    game->texts->LoadLanguage(options->language);
    game->texts->Clear();
    FuzzKeep((uint32_t)game->UpsideDown());
    game->options = kept;
    delete options;
    return 0;
}
