// Game file names to host paths.
#include "files/HostPath.h"

// Copies the name character by character, turning backslashes into forward slashes; a name too
// long for the buffer leaves hostPath empty.
bool ToHostPath(const char* gameName, char* hostPath, int32_t hostPathSize) {
    if (hostPathSize <= 0) return false;
    int32_t i = 0;
    for (; gameName[i] != 0; i++) {
        if (i >= hostPathSize - 1) {
            hostPath[0] = 0;
            return false;
        }
        hostPath[i] = gameName[i] == '\\' ? '/' : gameName[i];
    }
    hostPath[i] = 0;
    return true;
}
