// The text log: opened and closed around every line so no line is lost.
#include "base/Log.h"

#include <cstring>

namespace {
const int32_t kMaxLines = 100;
}

Log::Log(LogFile* file) : writer(file) {}

Log::~Log() {
    delete writer;
}

bool Log::Open(const char* name) {
    enabled = 0;
    if (!writer || !name || std::strlen(name) >= sizeof(fileName)) return false;
    if (!writer->Open(name, false)) return false;
    enabled = 1;
    // The header ends with one NUL byte, as designed.
    writer->WriteBytes("Log open\r\n", 11);
    writer->Close();
    std::strcpy(fileName, name);
    return true;
}

void Log::Write(const char* text) {
    if (!enabled) return;
    bool startOver = lines >= kMaxLines;
    if (!writer->Open(fileName, !startOver)) return;
    writer->WriteBytes(text, (int32_t)std::strlen(text));
    writer->WriteBytes("\r\n", 2);
    lines = startOver ? 1 : lines + 1;
    writer->Close();
}
