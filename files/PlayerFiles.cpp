// Where the player's files live.
#include "files/PlayerFiles.h"

#include "files/Text.h"

bool PlayerFileName(const char* name, char* out, int32_t outSize) {
    if (!out || outSize <= 0) return false;
    out[0] = 0;
    if (!name || TextLength(name) >= outSize) return false;
    CopyText(out, name);
    return true;
}
