// Keys by their place on the keyboard.
#include "platform/KeyPositions.h"

#include "platform/Keys.h"

namespace {
bool gKeysByPosition = false;

// The key a US keyboard has at each place, in KeyPosition order.
const int32_t kPositionKeys[kPositionCount] = {
    0, kKeySpace, '.', ',', '0', '1', '2', '3', '4', kKeyLeft, kKeyRight, kKeyHome,
};
}  // namespace

DeliveredKey DeliverKey(KeyPosition position, int32_t typed, bool ctrl, bool byPositionWanted) {
    DeliveredKey out = {typed, 0};
    if (position == kPositionNone || position >= kPositionCount) {
        // While the run keys go by position, each comes from its own place
        // only: another key that types the same character gives nothing.
        if (byPositionWanted) {
            for (int32_t p = kPositionSpace; p <= kPositionDigit4; p++) {
                if ((typed & ~kKeyCtrl) == kPositionKeys[p]) out.key = 0;
            }
        }
        return out;
    }
    bool typesNothing = position == kPositionLeft || position == kPositionRight || position == kPositionHome;
    if (!typesNothing && !byPositionWanted) return out;
    out.key = kPositionKeys[position] | (ctrl ? kKeyCtrl : 0);
    out.byPosition = 1;
    return out;
}

void SetKeysByPosition(bool on) { gKeysByPosition = on; }

bool KeysByPosition() { return gKeysByPosition; }
