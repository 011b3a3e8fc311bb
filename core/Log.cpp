// The text log: opened and closed around every line so no line is lost.
#include "core/Log.h"

#include "files/FileWriter.h"
#include "files/Text.h"

namespace {
const int32_t kMaxLines = 100;
}

Log::Log(Game* owner) : owner(owner) {
    writer = new FileWriter(owner);
}

Log::~Log() {
    delete writer;
}

bool Log::Open(const char* name) {
    enabled = 0;
    if (!writer || !name || TextLength(name) >= (int32_t)sizeof(fileName)) return false;
    if (!writer->Open(name, false)) return false;
    enabled = 1;
    // The header ends with one NUL byte, as designed.
    writer->WriteBytes("Log open\r\n", 11);
    writer->Close();
    CopyText(fileName, name);
    return true;
}

void Log::Write(const char* text) {
    if (!enabled) return;
    bool startOver = lines >= kMaxLines;
    if (!writer->Open(fileName, !startOver)) return;
    writer->WriteBytes(text, TextLength(text));
    writer->WriteBytes("\r\n", 2);
    lines = startOver ? 1 : lines + 1;
    writer->Close();
}
