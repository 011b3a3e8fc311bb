// A stylus script on arbitrary bytes (up to the first NUL, as a text file
// reads): parsed whole or refused with one error line and no events.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "platform/Script.h"

int FuzzScript(const uint8_t* data, size_t size) {
    std::string text((const char*)data, size);
    Script script;
    std::string error;
    if (script.Parse(text.c_str(), &error)) {
        int32_t last = 0;
        for (const ScriptEvent& e : script.Events()) {
            FuzzCheck(e.frame >= last, "events are ordered by frame");
            last = e.frame;
            if (e.verb == kScriptDown || e.verb == kScriptMove || e.verb == kScriptUp)
                FuzzCheck(e.x >= 0 && e.x <= 319 && e.y >= 0 && e.y <= 239, "stylus points lie on the surface");
        }
        FuzzKeep((uint32_t)script.QuitFrame());
    } else {
        FuzzCheck(script.Events().empty() && !error.empty(), "a refused script has no events and says why");
    }
    return 0;
}
